#pragma once
// The process log: a text file to which a program appends one time-stamped line per call,
// with a companion error file, rotation above 2 MiB, clean-up of old rotated copies and an
// optional mirror of every line to a TCP connection.
//
// Every write takes the file with an exclusive lock, appends and lets it go again, retrying 10
// times 10 ms apart while another writer holds it, so several objects, threads and processes can
// share one file; a writer that cannot get the file within the attempts loses its line (and says
// so in the error file). Only attempts that find the lock held count: while it is merely busy -
// the file grows or is rotated between two looks, so other writers have their turns, or the
// writer holding it is at work (running, or waiting for the CPU of a loaded machine) - the
// writer waits on, 10 ms apart, and the count starts again (up to SYSLOG_BUSY_ATTEMPTS waits).
// So many writers at once lose no line to one another, and a lock held for 100 ms by a holder
// that gets nowhere (stopped, hung, or another program keeping the file) still costs the line. The descriptor is kept between writes and the name opened again only
// when it no longer points at the kept file (another writer rotated it, or it was removed).
// Nothing is buffered. The size is examined on every write, under the lock; above 2 MiB the log
// is renamed to its rotated copy and the line goes to a new file. The log never follows a
// symbolic link of another user (it says so in the error file and drops the line).
//
// Files of a log named N: N itself; N + ".error" (plain lines, never rotated); N + 14 digits
// "yyyymmddhhnnss" for each rotated copy.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/sys/Files.h"

// Waits of one write for a lock that is only busy, 10 ms each (10 s): a bound, so that a writer
// that never gets its turn among endless others still ends.
constexpr int SYSLOG_BUSY_ATTEMPTS = 1000;

class TTcpClient;
class TWinSocketStream;

// Held while a constructor resolves its file name, so that two threads creating the first logs
// do not both create the Logs directory and move files into it.
extern std::mutex g_csSysLog;

// Called when a constructor has found the Logs directory missing, right before it creates it:
// tests let another program create it just then. Empty outside tests.
extern std::function<void()> g_fnSysLogBeforeCreateDir;

class CSysLog {
public:
  // sFileName: a name without directory lies in SysLogDirectory(g_sStartDir) ("Logs" below the
  // start directory); when that directory is missing it is created (one level) and every
  // "*.log*" entry of the current directory is moved into it, without replacing anything. If it
  // cannot be created (and no other process has created it meanwhile), "Das Verzeichnis 'Logs'
  // konnte nicht angelegt werden!" goes to standard error and the bare name is used. A name
  // with a directory part ('/', or '\' from a Windows name) is used as it stands. An empty
  // name disables all file output, and so does a Logs directory that is a symbolic link of
  // another user (said on standard error with the directory's and the log's name).
  // iKeepFew: the clean-up after a rotation keeps 2 files (error file and rotated copies) when
  // non-zero, else 10.
  // pSocket: mirror target, owned by the caller; lines are sent while it is active.
  // ppSocketStream: the caller's slot for a blocking stream on pSocket; when given, lines go
  // through the stream in the slot (with a terminating zero byte) instead. After a failed
  // stream write the log destroys the stream and empties the slot.
  CSysLog(const std::string& sFileName, const std::string& sPrefix, int iKeepFew = 0,
          TTcpClient* pSocket = nullptr,
          std::unique_ptr<TWinSocketStream>* ppSocketStream = nullptr);
  CSysLog(const CSysLog&) = delete;
  CSysLog& operator=(const CSysLog&) = delete;

  // Composes "prefix dd.mm.yyyy hh:nn:ss:zzz message", appends it with CR LF to the file
  // (unless bSkipFile, an empty name or g_Qalmo.nologfiles), mirrors it, and returns it without
  // the line end. Never raises: failures go to the error file (and, for OS errors, to
  // GMessageBox with the file's name). One object must not be written from two threads at once.
  std::string Write(const std::string& sMessage, bool bSkipFile = false);

  // Appends sText and CR LF to N + ".error"; dropped silently when that cannot be opened (also
  // when it is a symbolic link of another user).
  void WriteError(const std::string& sText);

  const std::string& FileName() const { return m_sFileName; }
  const std::string& Prefix() const { return m_sPrefix; }

  // Replaces the rotation size of 2 MiB, so that tests see many rotations after a few lines.
  void SetRotationSize(int64_t iBytes) { m_iMaxSize = iBytes; }

private:
  bool BeginTurn(const std::string& sLine);
  void Rotate();
  void AppendLine(const std::string& sLine);
  void Mirror(const std::string& sLine);
  void ReportOsError(int iCode);

  std::string m_sFileName;
  std::string m_sPrefix;
  int m_bKeepFew;
  TTcpClient* m_pSocket;
  std::unique_ptr<TWinSocketStream>* m_ppSocketStream;
  // Writes still to pass before the size is examined again: 0 but after a failed rotation.
  int32_t m_iWriteCount = 0;
  int64_t m_iMaxSize;
  TSharedFile m_File;
  std::string m_sBuffer;
};

// --- status text ---------------------------------------------------------------------------

// A status bar that a GUI host program registers in g_pStatusBar (the console registers none).
class TStatusBar {
public:
  virtual ~TStatusBar() = default;
  virtual void SetSimpleText(const std::string& sText) = 0;
  // Lets the application process its pending window messages, so the text shows at once.
  virtual void ProcessMessages() = 0;
};

// Both slots are empty unless a host program fills them; neither is owned here.
extern TStatusBar* g_pStatusBar;
extern CSysLog* g_pStatusLog;

// Shows sText on g_pStatusBar and writes it to g_pStatusLog, each when set.
void GStatusText(const std::string& sText);
