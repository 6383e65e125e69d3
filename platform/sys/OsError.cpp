// errno to text and to the platform's exceptions.

#include "platform/sys/OsError.h"

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <cstring>

int LastOsError() { return errno; }

std::string OsErrorText(int iCode) {
  if (iCode == OS_ERROR_NOT_REGULAR)
    return Cp1252("keine gewöhnliche Datei (FIFO, Gerät, Socket oder Verzeichnis)");
  if (iCode == OS_ERROR_FOREIGN_LINK) return "symbolischer Link eines anderen Benutzers";
  char buf[256];
  // the GNU strerror_r returns a pointer that may or may not be buf
  const char* p = strerror_r(iCode, buf, sizeof buf);
  if (p == nullptr || *p == '\0') return "Fehler " + std::to_string(iCode);
  return p;
}

std::string LastOsErrorText() { return OsErrorText(errno); }

void RaiseOsError(TOsErrorKind kind, std::string_view sContext, std::string_view sReason) {
  std::string sMessage(sContext);
  if (!sMessage.empty()) sMessage += ": ";
  sMessage += sReason;
  if (kind == TOsErrorKind::InOut) throw EInOutError(sMessage);
  throw EOSError(sMessage);
}

void RaiseOsError(TOsErrorKind kind, int iCode, std::string_view sContext) {
  RaiseOsError(kind, sContext, OsErrorText(iCode));
}
