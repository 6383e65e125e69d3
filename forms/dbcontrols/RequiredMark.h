#pragma once
// The mandatory-field marking shared by the data-aware controls: a mandatory field that is
// still empty (or, with RequiredGtZero, holds no integer above 0) is painted in the signal
// colour; otherwise the control keeps the colour it had right after construction.

#include <QColor>
#include <QString>
#include <string_view>

class QLabel;
class QWidget;

// The signal colour: Windows' "gradient active caption" system colour in its default scheme.
inline const QColor DBCONTROLS_SIGNAL_COLOUR(185, 209, 234);

// Whether a control showing sText must be marked. Blanks and control characters around the
// text do not count; with bRequiredGtZero a text that is no integer counts as 0.
bool GRequiredSignal(std::string_view sText, bool bRequiredField, bool bRequiredGtZero);

// The properties and the colour handling, as each control carries them.
class TRequiredMark {
public:
  bool RequiredField = false;
  bool RequiredGtZero = false;
  QLabel* EditLabel = nullptr;  // names the field on the form; the control does not use it

  // The colour a control has when it is not marked: its base colour right after construction.
  const QColor& NormalColour() const { return m_clNormal; }

protected:
  explicit TRequiredMark(const QWidget* pControl);
  // The mandatory check for the control's current text.
  void CheckRequired(QWidget& control, const QString& sText);
  void Highlight(QWidget& control, bool bOn);

private:
  QColor m_clNormal;
};
