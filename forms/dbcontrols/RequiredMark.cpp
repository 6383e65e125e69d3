#include "forms/dbcontrols/RequiredMark.h"

#include <QPalette>
#include <QWidget>

#include "forms/QtText.h"
#include "platform/text/Text.h"

bool GRequiredSignal(std::string_view sText, bool bRequiredField, bool bRequiredGtZero) {
  if (!bRequiredField) return false;
  if (Trim(sText).empty()) return true;
  if (bRequiredGtZero) return StrToIntDef(sText, 0) <= 0;
  return false;
}

TRequiredMark::TRequiredMark(const QWidget* pControl)
    : m_clNormal(pControl->palette().color(QPalette::Base)) {}

void TRequiredMark::CheckRequired(QWidget& control, const QString& sText) {
  Highlight(control, GRequiredSignal(GFromQString(sText), RequiredField, RequiredGtZero));
}

void TRequiredMark::Highlight(QWidget& control, bool bOn) {
  const QColor clWanted = bOn ? DBCONTROLS_SIGNAL_COLOUR : m_clNormal;
  if (control.palette().color(QPalette::Base) == clWanted) return;
  QPalette palette = control.palette();
  palette.setColor(QPalette::Base, clWanted);
  control.setPalette(palette);
}
