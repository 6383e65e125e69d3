#include "forms/ElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// What the label keeps when it is squeezed: enough to tell one text from another.
constexpr int MIN_SHOWN_CHARS = 4;

}  // namespace

// Eliding measures in fractions of a pixel: a width rounded down would cut the text it was
// measured for.
int TElidedLabel::TextWidth(const QString& sText) const {
  return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(sText)));
}

TElidedLabel::TElidedLabel(QWidget* pParent) : TElidedLabel(QString(), pParent) {}

TElidedLabel::TElidedLabel(const QString& sText, QWidget* pParent) : QFrame(pParent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  SetText(sText);
}

void TElidedLabel::SetText(const QString& sText) {
  if (sText == m_sText && !m_sShown.isNull()) return;
  m_sText = sText;
  Elide();
  updateGeometry();
}

void TElidedLabel::SetAlignment(Qt::Alignment alignment) {
  m_Alignment = alignment;
  update();
}

QSize TElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {TextWidth(m_sText) + m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

QSize TElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  const int iSqueezed = fontMetrics().averageCharWidth() * MIN_SHOWN_CHARS +
                        fontMetrics().horizontalAdvance(QChar(0x2026));
  return {std::min(TextWidth(m_sText), iSqueezed) + m.left() + m.right(),
          fontMetrics().height() + m.top() + m.bottom()};
}

void TElidedLabel::Elide() {
  m_sShown = fontMetrics().elidedText(m_sText, Qt::ElideRight, contentsRect().width());
  // The whole text when it could not be shown; none otherwise, as a QLabel has none.
  setToolTip(Elided() ? m_sText : QString());
  update();
}

void TElidedLabel::resizeEvent(QResizeEvent* pEvent) {
  QFrame::resizeEvent(pEvent);
  Elide();
}

void TElidedLabel::changeEvent(QEvent* pEvent) {
  QFrame::changeEvent(pEvent);
  if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) {
    Elide();
    updateGeometry();
  }
}

void TElidedLabel::paintEvent(QPaintEvent* pEvent) {
  QFrame::paintEvent(pEvent);
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(m_Alignment), palette(),
                        isEnabled(), m_sShown, QPalette::WindowText);
}
