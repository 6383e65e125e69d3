#include "log/SysLog.h"

#include "common/Globals.h"
#include "common/Translation.h"
#include "log/HostServices.h"
#include "log/LogPolicy.h"
#include "log/MessageBox.h"
#include "log/MessageBoxView.h"
#include "log/SysLogSocketStream.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"
#include "platform/sys/TcpClient.h"
#include "platform/text/Text.h"

std::mutex g_csSysLog;
std::function<void()> g_fnSysLogBeforeCreateDir;

namespace {

constexpr int OPEN_ATTEMPTS = 10;
constexpr int OPEN_WAIT_MS = 10;

// Reporting an OS error goes through GMessageBox, which writes the messages log, whose own
// failure would report again: when the messages log itself is the file that cannot be opened,
// that recursion would never end. A failure raised while one is being reported on the same
// thread therefore goes to the error file only.
thread_local bool t_bReporting = false;

class CReportGuard {
public:
  CReportGuard() : m_bOuter(!t_bReporting) { t_bReporting = true; }
  ~CReportGuard() {
    if (m_bOuter) t_bReporting = false;
  }
  bool Outer() const { return m_bOuter; }

private:
  bool m_bOuter;
};

std::string ResolveLogFileName(const std::string& sName) {
  if (sName.empty()) return sName;
  if (HasDirectory(sName)) return ToLinuxPath(sName);
  const std::string sDir = SysLogDirectory(g_sStartDir);
  if (IsLinkOfOtherUser(sDir.substr(0, sDir.size() - 1))) {
    // Planted by that user so that this process (root) writes where only it may: not followed,
    // and no other place is guessed; the program runs on without file logs.
    GMessageBoxView().ShowPlainMessage(
        "Das Verzeichnis '" + sDir +
        "' ist ein symbolischer Link eines anderen Benutzers und wird nicht benutzt; die Logdatei " +
        sName + " wird nicht geschrieben.");
    return "";
  }
  if (DirectoryExists(sDir)) return sDir + sName;
  if (g_fnSysLogBeforeCreateDir) g_fnSysLogBeforeCreateDir();
  if (CreateDir(sDir)) {
    // The Logs directory is new: gather the logs that earlier versions left beside it, in the
    // start directory (the current one when it is not known yet). Only from there: a program
    // whose current directory is another one must not carry that directory's files away.
    // A file that cannot be moved stays where it is.
    const std::string sBase = sDir.substr(0, sDir.size() - std::string_view("Logs/").size());
    for (const std::string& sOld : FindFiles(sBase + "*.log*"))
      MoveFileNoReplace(sBase + sOld, sDir + sOld);
    return sDir + sName;
  }
  // Another process that starts at the same time may have created it since we looked; then it
  // gathers the old logs and this one simply uses the directory.
  if (DirectoryExists(sDir)) return sDir + sName;
  // The plain dialog, not translated and not logged: the messages log may be the very log
  // being created.
  GMessageBoxView().ShowPlainMessage(
      Cp1252("Das Verzeichnis 'Logs' konnte nicht angelegt werden!"));
  return sName;
}

std::string OpenFailureText(const std::string& sFileName, const std::string& sLine) {
  return "Die Logdatei " + sFileName + " konnte mit der Mitteilung " + sLine +
         Cp1252(" nicht göffnet werden, wiederhole...");
}

// The line is kept in the text, as in the open-failure text: it is written nowhere else.
std::string ForeignLinkText(const std::string& sFileName, const std::string& sLine) {
  return "Die Logdatei " + sFileName +
         " ist ein symbolischer Link eines anderen Benutzers und wird nicht benutzt, Mitteilung: " +
         sLine;
}

}  // namespace

CSysLog::CSysLog(const std::string& sFileName, const std::string& sPrefix, int iKeepFew,
                 TTcpClient* pSocket, std::unique_ptr<TWinSocketStream>* ppSocketStream)
    : m_sFileName([&] {
        std::lock_guard<std::mutex> guard(g_csSysLog);
        // Resolved once: the name is looked at again on every write.
        return ResolveFileName(ResolveLogFileName(sFileName));
      }()),
      m_sPrefix(sPrefix),
      m_bKeepFew(iKeepFew),
      m_pSocket(pSocket),
      m_ppSocketStream(ppSocketStream),
      m_iMaxSize(SYSLOG_MAX_SIZE),
      m_File(m_sFileName) {}

std::string CSysLog::Write(const std::string& sMessage, bool bSkipFile) {
  const std::string sLine = SysLogLine(m_sPrefix, Now(), sMessage);
  if (!m_sFileName.empty() && !bSkipFile && !g_Qalmo.nologfiles) AppendLine(sLine);
  Mirror(sLine);
  return sLine;
}

void CSysLog::WriteError(const std::string& sText) {
  // Without a log name there is no error file either (not a ".error" in the current directory).
  if (m_sFileName.empty()) return;
  try {
    AppendToFile(m_sFileName + ".error", sText + "\r\n");
  } catch (const std::exception&) {
    // The error file is the last resort; there is nowhere left to report to.
  }
}

// Takes the file for one line; on failure says so as the open failures are said and returns
// false (the line is lost).
bool CSysLog::BeginTurn(const std::string& sLine) {
  TRetryPolicy policy;
  policy.iAttempts = OPEN_ATTEMPTS;
  policy.iWaitMs = OPEN_WAIT_MS;
  policy.iBusyAttempts = SYSLOG_BUSY_ATTEMPTS;
  policy.fnOnFailure = [&](int, int iError) {
    if (!g_Qalmo.diagnosemodus) return;
    ReportOsError(iError);
    WriteError(OpenFailureText(m_sFileName, sLine));
  };
  int iLastError = 0;
  bool bForeignLink = false;
  if (m_File.Lock(policy, &iLastError, &bForeignLink)) return true;
  if (bForeignLink) {
    WriteError(ForeignLinkText(m_sFileName, sLine));
    return false;
  }
  ReportOsError(iLastError);
  WriteError(OpenFailureText(m_sFileName, sLine));
  return false;
}

// During a turn, with the file above the rotation size. The rename happens under the lock, so
// of several writers that find the file too big only the first rotates it; the others find the
// name pointing at the new file when they get their turn. A successful rename ends the turn.
void CSysLog::Rotate() {
  const std::string sRotated = SysLogRotatedName(m_sFileName, Now());
  if (EntryExists(sRotated)) {
    // Two rotations within one second: keep appending to N for a while.
    m_iWriteCount = SYSLOG_RETRY_ROTATION_AFTER;
    WriteError("CSysLog: access auf " + m_sFileName +
               " fehlgeschlagen! errno:" + IntToStr(LastOsError()));
    return;
  }
  if (!m_File.MoveTo(sRotated)) {
    const int iError = LastOsError();
    m_iWriteCount = SYSLOG_RETRY_ROTATION_AFTER;
    WriteError("CSysLog: rename von " + m_sFileName + " auf " + sRotated +
               " fehlgeschlagen! errno:" + IntToStr(iError));
  }
  const std::string sDir = ExtractFilePath(m_sFileName);
  for (const std::string& sOld : SysLogNamesToDelete(FindFiles(m_sFileName + "*"),
                                                     ExtractFileName(m_sFileName), m_bKeepFew != 0))
    DeleteFile(sDir + sOld);
}

void CSysLog::AppendLine(const std::string& sLine) {
  try {
    if (!BeginTurn(sLine)) return;
    if (SysLogCountWrite(m_iWriteCount) && SysLogNeedsRotation(m_File.Size(), m_iMaxSize)) {
      Rotate();
      // the line goes to the new file
      if (!m_File.IsLocked() && !BeginTurn(sLine)) return;
    }
    try {
      // one buffer for all lines of the object: no allocation per line
      m_sBuffer.assign(sLine).append("\r\n");
      m_File.Append(m_sBuffer);
      m_File.Unlock();
    } catch (const EInOutError&) {
      const int iError = LastOsError();
      m_File.Close();
      ReportOsError(iError);
    }
  } catch (const std::exception& e) {
    // Anything else (memory, a failing report) loses the line; the file must not stay locked.
    m_File.Close();
    const auto* pException = dynamic_cast<const Exception*>(&e);
    WriteError("Fehler beim Schreiben in Datei:" + m_sFileName + ", Exception " +
               (pException ? pException->ClassName() : "std::exception") + ", " + e.what());
  }
}

// As GWindowsErrorText reports it, with the file's name: "Permission denied" alone does not
// tell the user which directory to look at.
void CSysLog::ReportOsError(int iCode) {
  CReportGuard guard;
  if (guard.Outer())
    GMessageBox(GTranslate("Windows-Fehlermeldung:") + " " + GWindowsErrorText(false, iCode) +
                    ", Datei: " + m_sFileName,
                MB_ICONINFORMATION);
}

void CSysLog::Mirror(const std::string& sLine) {
  if (m_pSocket == nullptr || !m_pSocket->Active()) return;
  if (m_ppSocketStream != nullptr && !*m_ppSocketStream) return;
  const std::string sHost = m_pSocket->Host();
  const int iPort = m_pSocket->Port();
  try {
    if (m_ppSocketStream == nullptr) {
      m_pSocket->SendAll(sLine + "\r\n");
    } else {
      std::string sData = sLine + "\r\n";
      sData.push_back('\0');
      try {
        (*m_ppSocketStream)->Write(sData);
      } catch (const std::exception&) {
        m_ppSocketStream->reset();
        throw;
      }
    }
  } catch (const std::exception& e) {
    m_pSocket->Close();
    WriteError("CSysLog, " + std::string(e.what()) + " Fehler beim Schreiben auf " + sHost + ":" +
               IntToStr(iPort));
  }
}
