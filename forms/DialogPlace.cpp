// TDialog's place on the screen: read, applied and saved (see forms/Dialog.h).

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "common/Globals.h"
#include "config/ConfigTable.h"
#include "db/DbConnect.h"
#include "forms/Dialog.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

// The frames of the last fixed and sizeable dialog the window manager framed: it frames the
// next dialog of the same kind alike.
QMargins g_aLastFrame[2];

TWindowRect ToWindowRect(const QRect& rc) { return {rc.left(), rc.top(), rc.width(), rc.height()}; }

}  // namespace

void TDialog::LoadWindowPos() {
  TSavedWindowPos saved;
  if (GDbConnected()) {
    const int iBnr = static_cast<int>(g_dCurrentBnr);
    saved.sX = GConfigRead(WPOS_X + m_sDesignCaption, iBnr, false, 0);
    saved.sY = GConfigRead(WPOS_Y + m_sDesignCaption, iBnr, false, 0);
    if (m_bSizeable) {
      saved.sW = GConfigRead(WPOS_W + m_sDesignCaption, iBnr, false, 0);
      saved.sH = GConfigRead(WPOS_H + m_sDesignCaption, iBnr, false, 0);
    }
  }
  m_SavedPos = saved;
  m_szUnplaced = size();
  m_bPlacePending = !m_bFramed;
  PlaceWindow(ExpectedFrame());
}

QMargins TDialog::ExpectedFrame() const {
  if (m_bFramed && windowHandle() != nullptr) return windowHandle()->frameMargins();
  return g_aLastFrame[m_bSizeable ? 1 : 0];
}

void TDialog::FrameShown(QEvent* pEvent) {
  if (pEvent->type() != QEvent::Expose || !windowHandle()->isExposed()) return;
  const QMargins frame = windowHandle()->frameMargins();
  g_aLastFrame[m_bSizeable ? 1 : 0] = frame;
  m_bFramed = true;
  if (!m_bPlacePending) return;
  m_bPlacePending = false;
  PlaceWindow(frame);
}

void TDialog::PlaceWindow(const QMargins& frame) {
  const QScreen* pScreen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (pScreen == nullptr) return;
  const QSize szFrame(frame.left() + frame.right(), frame.top() + frame.bottom());
  const TWindowRect rc =
      GPlaceWindow(m_SavedPos, ToWindowRect(QRect(QPoint(), m_szUnplaced + szFrame)),
                   ToWindowRect(pScreen->availableGeometry()), pScreen->geometry().width(),
                   pScreen->geometry().height());
  // The window's own size is what lies inside the frame.
  if (m_bSizeable) resize(QSize(rc.iWidth, rc.iHeight) - szFrame);
  if (m_bFramed && windowHandle() != nullptr)
    windowHandle()->setFramePosition({rc.iLeft, rc.iTop});
  else
    move(rc.iLeft, rc.iTop);  // before the window exists: the frame's place, as Qt has it
}

void TDialog::SaveWindowPos() {
  // Without a connection there is nowhere to save to; the next show centres the dialog.
  if (!GDbConnected() || !m_bShown) return;
  const QRect rcFrame = isVisible() || m_rcLeft.isNull() ? frameGeometry() : m_rcLeft;
  const int iBnr = static_cast<int>(g_dCurrentBnr);
  const TDateTime dtFrom = EncodeDate(2000, 1, 1);
  GConfigWrite(WPOS_X + m_sDesignCaption, IntToStr(rcFrame.x()), iBnr, nullptr, "", dtFrom);
  GConfigWrite(WPOS_Y + m_sDesignCaption, IntToStr(rcFrame.y()), iBnr, nullptr, "", dtFrom);
  if (m_bSizeable) {
    GConfigWrite(WPOS_W + m_sDesignCaption, IntToStr(rcFrame.width()), iBnr, nullptr, "", dtFrom);
    GConfigWrite(WPOS_H + m_sDesignCaption, IntToStr(rcFrame.height()), iBnr, nullptr, "", dtFrom);
  }
}
