#include "console/ConsoleReport.h"

#include "log/SysLog.h"
#include "platform/errors/Errors.h"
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
