#include "console/ConsoleReport.h"

#include "common/Host.h"
#include "console/DeduDor.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/SysLog.h"
#include "platform/errors/Errors.h"
#include "platform/sys/OsError.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"

void GConsoleWrite(const std::string& sText) { WriteStdout(sText); }

std::string GConsoleErrorLine(const std::string& sLeading, const Exception& e, int iStep,
                              TDateTime dtNow) {
  return DateToStr(dtNow) + " " + TimeToStr(dtNow) + " " + sLeading + e.ClassName() + ", " +
         e.Message() + " in Bereich " + IntToStr(iStep);
}

void GConsoleReportError(const std::string& sLeading, const Exception& e, int iStep) {
  try {
    const std::string sLine = GConsoleErrorLine(sLeading, e, iStep, Now());
    // An exception's message may quote a file or a setting; no control character goes out.
    GConsoleWrite(ControlsToBlanks(sLine) + "<br");
    CSysLog log(CONSOLE_ERROR_LOG, "", 0, nullptr, nullptr);
    log.Write(sLine, false);
  } catch (...) {
    // The handler reports an error already; a second one must not replace it or escape.
  }
}

namespace {

std::string LostOutputText(const char* pszStream, int iError) {
  return std::string("DeduDor: Die Ausgabe auf ") + pszStream +
         " konnte nicht geschrieben werden (" + OsErrorText(iError) +
         "); die Arbeit des Programms ist davon nicht betroffen.";
}

}  // namespace

int GConsoleOutputVerdict(int iExitCode) {
  const int iStdout = StdoutWriteError();
  const int iStderr = StderrWriteError();
  if (iStdout == 0 && iStderr == 0) return iExitCode;
  try {
    std::string sText;
    if (iStdout != 0) sText = LostOutputText("die Standardausgabe", iStdout);
    if (iStderr != 0)
      sText += (sText.empty() ? "" : "|") + LostOutputText("die Standardfehlerausgabe", iStderr);
    if (GlobalMessageBox && GlobalMessageBox->m_pMessageLog)
      GMessageBox(sText, 0x30);
    else
      WriteStderr(GStrReplace(sText, "|", "\n") + "\n");
  } catch (...) {
    // The exit code below still tells the caller; a failing report must not replace it.
  }
  return iExitCode == CONSOLE_EXIT_OK ? CONSOLE_EXIT_OUTPUT_LOST : iExitCode;
}

bool GConsoleClockUsable() {
  const int64_t iSeconds = SystemClockSeconds();
  if (iSeconds >= SYSTEM_CLOCK_FIRST && iSeconds <= SYSTEM_CLOCK_LAST) return true;
  std::string sReading;
  try {
    sReading = FormatDateTime("dd.mm.yyyy hh:nn:ss", Now());
  } catch (const Exception&) {
    // Beyond the year 9999 no date can show it.
    sReading = std::to_string(iSeconds) + " s nach dem 01.01.1970";
  }
  const std::string sText = "DeduDor: Die Uhr des Systems steht auf " + sReading +
                            ", ausserhalb der Zeit, mit der das Programm rechnen kann (01.01.1970 "
                            "bis 11.04.2262). Bitte die Uhr des Rechners stellen; die Datenbank "
                            "wurde nicht geoeffnet.";
  WriteStderr(sText + "\n");
  try {
    // Stamped with the clock's own reading, which is what the line is about.
    CSysLog(CONSOLE_ERROR_LOG, "", 0, nullptr, nullptr).Write(sText, false);
  } catch (...) {
    // Standard error has it; a log that cannot take it changes nothing about the exit.
  }
  return false;
}
