/*
 * Reports OS errors and failed file copies through GMessageBox, so the user sees both the failing
 * step and the OS's own text for it.
 */
#include "log/HostServices.h"

#include "common/Translation.h"
#include "log/MessageBox.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"

std::string GWindowsErrorText(bool bReport) { return GWindowsErrorText(bReport, LastOsError()); }

std::string GWindowsErrorText(bool bReport, int iCode) {
  const std::string sText = OsErrorText(iCode);
  if (bReport) GMessageBox(GTranslate("Windows-Fehlermeldung:") + " " + sText, MB_ICONINFORMATION);
  return sText;
}

int GCopyFile(const std::string& sSource, const std::string& sTarget) {
  if (sSource == sTarget) return 1;
  if (CopyFile(sSource, sTarget, false)) return 1;
  // Saved before GMessageBox runs, so the reported text belongs to the failed copy and not to
  // anything the report itself did.
  const int iError = LastOsError();
  GMessageBox(GTranslate("CopyFile fehlgeschlagen: ") + sSource + " nach " + sTarget,
              MB_ICONINFORMATION);
  GWindowsErrorText(true, iError);
  return 0;
}
