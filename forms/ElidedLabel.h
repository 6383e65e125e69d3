#pragma once
// TElidedLabel: one line of text that may be longer than the room the window gives it, such
// as a name typed by a user. It never widens its window: it asks for the whole text's width
// but makes do with a few characters, shows what fits with "…" at the end, and then offers
// the whole text as its tool tip (no tool tip while everything fits). Text and colours come
// from the label's font and palette (QPalette::WindowText), so a bold title or a red status
// line look as a QLabel would. Main (GUI) thread only.

#include <QFrame>
#include <QString>

class TElidedLabel : public QFrame {
  Q_OBJECT

public:
  explicit TElidedLabel(QWidget* pParent = nullptr);
  explicit TElidedLabel(const QString& sText, QWidget* pParent = nullptr);

  // The whole text; what is shown follows from the width the label gets.
  void SetText(const QString& sText);
  const QString& Text() const { return m_sText; }
  // The text as shown at the present width ("…" at the end when cut).
  const QString& ShownText() const { return m_sShown; }
  bool Elided() const { return m_sShown != m_sText; }

  void SetAlignment(Qt::Alignment alignment);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* pEvent) override;
  void resizeEvent(QResizeEvent* pEvent) override;
  void changeEvent(QEvent* pEvent) override;

private:
  void Elide();
  int TextWidth(const QString& sText) const;

  QString m_sText;
  QString m_sShown;
  Qt::Alignment m_Alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
