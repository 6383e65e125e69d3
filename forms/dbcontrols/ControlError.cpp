#include "forms/dbcontrols/ControlError.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "log/MessageBox.h"
#include "platform/dataset/DataLink.h"
#include "platform/errors/Errors.h"

namespace {
constexpr int MB_ICONSTOP = 0x10;
}

bool GIsEditingKey(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut)) return true;
  if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) return true;
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString sText = event.text();
  return !sText.isEmpty() && sText.at(0).unicode() > 31 && sText.at(0).unicode() != 127;
}

bool GDataControlExit(QWidget& control, TDataLink& link) {
  try {
    link.UpdateRecord();
    return true;
  } catch (const EAbort&) {
    control.setFocus();
  } catch (const Exception& e) {
    control.setFocus();
    GShowControlError(control, e.Message());
  }
  return false;
}

void GShowControlError(QWidget& control, const std::string& sText) {
  if (sText.empty()) return;
  // A message box opened inside a focus change would run its own event loop there.
  QTimer::singleShot(0, &control, [sText] { GMessageBox(sText, MB_ICONSTOP); });
}
