// Keys and lines from the terminal or a pipe, and what the standard streams are.

#include "platform/sys/Terminal.h"

#include "platform/text/Text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <deque>

namespace {

// ---- terminal modes restored on every way out, signals included ---------------------------

// What a signal handler needs to put the terminal back: plain data, set before the handlers
// are installed.
int g_iModeFd = -1;
termios g_SavedMode;
constexpr int GUARDED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_OldActions[4];

void RestoreAndReraise(int iSignal) {
  if (g_iModeFd >= 0) ::tcsetattr(g_iModeFd, TCSANOW, &g_SavedMode);
  for (size_t i = 0; i < 4; ++i)
    if (GUARDED_SIGNALS[i] == iSignal) ::sigaction(iSignal, &g_OldActions[i], nullptr);
  ::raise(iSignal);  // delivered with the previous disposition once this handler returns
}

// Changes the terminal mode of iFd for its lifetime; does nothing when iFd is no terminal.
class CTerminalMode {
public:
  enum TKind { Raw, NoEcho };

  CTerminalMode(int iFd, TKind kind) {
    termios mode;
    if (!::isatty(iFd) || ::tcgetattr(iFd, &mode) != 0) return;
    g_SavedMode = mode;
    g_iModeFd = iFd;
    struct sigaction sa {};
    sa.sa_handler = RestoreAndReraise;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < 4; ++i) ::sigaction(GUARDED_SIGNALS[i], &sa, &g_OldActions[i]);
    if (kind == Raw) {
      mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
      mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
      mode.c_cc[VMIN] = 1;
      mode.c_cc[VTIME] = 0;
    } else {
      mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    }
    // TCSANOW keeps keys typed ahead
    ::tcsetattr(iFd, TCSANOW, &mode);
    m_bActive = true;
  }
  ~CTerminalMode() { Restore(); }
  CTerminalMode(const CTerminalMode&) = delete;
  CTerminalMode& operator=(const CTerminalMode&) = delete;

  void Restore() {
    if (!m_bActive) return;
    m_bActive = false;
    ::tcsetattr(g_iModeFd, TCSANOW, &g_SavedMode);
    for (size_t i = 0; i < 4; ++i) ::sigaction(GUARDED_SIGNALS[i], &g_OldActions[i], nullptr);
    g_iModeFd = -1;
  }
  bool Active() const { return m_bActive; }

private:
  bool m_bActive = false;
};

// ---- bytes with look-ahead ----------------------------------------------------------------

// Bytes read ahead while telling Escape from a sequence, kept for the next read of the same
// descriptor.
struct TPushback {
  int iFd = -1;
  std::deque<unsigned char> bytes;
};
TPushback g_Pushback;

void PushBack(int iFd, unsigned char b) {
  if (g_Pushback.iFd != iFd) {
    g_Pushback.bytes.clear();
    g_Pushback.iFd = iFd;
  }
  g_Pushback.bytes.push_back(b);
}

// One byte; -1 at the end of input or on an error. iTimeoutMs < 0 waits for ever; when the
// time runs out -2 is returned and nothing is consumed.
int ReadByte(int iFd, int iTimeoutMs = -1) {
  if (g_Pushback.iFd == iFd && !g_Pushback.bytes.empty()) {
    const int b = g_Pushback.bytes.front();
    g_Pushback.bytes.pop_front();
    return b;
  }
  if (iTimeoutMs >= 0) {
    pollfd pfd{iFd, POLLIN, 0};
    int r;
    do r = ::poll(&pfd, 1, iTimeoutMs);
    while (r < 0 && errno == EINTR);
    if (r == 0) return -2;
  }
  unsigned char b;
  for (;;) {
    const ssize_t n = ::read(iFd, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

int SequenceWaitMs(int iFd) { return ::isatty(iFd) ? 50 : 0; }

// The rest of an escape sequence after ESC: "[" or "O", parameters, one final byte.
int ReadEscape(int iFd) {
  const int iWait = SequenceWaitMs(iFd);
  const int b1 = ReadByte(iFd, iWait);
  if (b1 < 0) return KEY_ESCAPE;
  if (b1 != '[' && b1 != 'O') {
    PushBack(iFd, static_cast<unsigned char>(b1));
    return KEY_ESCAPE;
  }
  std::string sParams;
  for (int i = 0; i < 16; ++i) {
    const int b = ReadByte(iFd, iWait);
    if (b < 0) return KEY_UNKNOWN;
    if (b >= 0x40 && b <= 0x7e) {
      switch (b) {
        case 'A': return KEY_UP;
        case 'B': return KEY_DOWN;
        case 'C': return KEY_RIGHT;
        case 'D': return KEY_LEFT;
        case 'H': return KEY_HOME;
        case 'F': return KEY_END;
        case '~':
          if (sParams == "1" || sParams == "7") return KEY_HOME;
          if (sParams == "4" || sParams == "8") return KEY_END;
          if (sParams == "3") return KEY_DELETE;
          return KEY_UNKNOWN;
        default: return KEY_UNKNOWN;
      }
    }
    sParams += static_cast<char>(b);
  }
  return KEY_UNKNOWN;
}

// A UTF-8 character whose lead byte was read: its Windows-1252 byte, or the lead byte itself
// when the bytes that follow do not complete a character.
int ReadUtf8(int iFd, int iLead) {
  const int iLength = iLead >= 0xF0 ? 4 : iLead >= 0xE0 ? 3 : 2;
  std::string s(1, static_cast<char>(iLead));
  for (int i = 1; i < iLength; ++i) {
    const int b = ReadByte(iFd, SequenceWaitMs(iFd) + 50);
    if (b < 0) break;
    if ((b & 0xC0) != 0x80) {
      PushBack(iFd, static_cast<unsigned char>(b));
      break;
    }
    s += static_cast<char>(b);
  }
  if (static_cast<int>(s.size()) < iLength) {
    for (size_t i = 1; i < s.size(); ++i) PushBack(iFd, static_cast<unsigned char>(s[i]));
    return iLead;
  }
  const std::string s1252 = Cp1252(s);
  return s1252.size() == 1 ? static_cast<unsigned char>(s1252[0]) : iLead;
}

}  // namespace

int ReadKeyFromWithin(int iFd, int iTimeoutMs) {
  CTerminalMode mode(iFd, CTerminalMode::Raw);
  const int b = ReadByte(iFd, iTimeoutMs);
  switch (b) {
    case -1: return KEY_EOF;
    case -2: return KEY_TIMEOUT;
    case 0x0d: {
      // CR LF from a pipe or a file is one Enter
      const int next = ReadByte(iFd, 0);
      if (next >= 0 && next != 0x0a) PushBack(iFd, static_cast<unsigned char>(next));
      return KEY_ENTER;
    }
    case 0x0a: return KEY_ENTER;
    case 0x08:
    case 0x7f: return KEY_BACKSPACE;
    case 0x1b: return ReadEscape(iFd);
    case 0x03:
      if (mode.Active()) {
        // Ctrl+C in raw mode arrives as a byte: end the process as the terminal would have
        mode.Restore();
        ::raise(SIGINT);
      }
      return b;
    default: return b >= 0xC2 && b <= 0xF4 ? ReadUtf8(iFd, b) : b;
  }
}

int ReadKeyFrom(int iFd) { return ReadKeyFromWithin(iFd, -1); }

int ReadKey() { return ReadKeyFrom(STDIN_FILENO); }

int ReadKeyWithin(int iTimeoutMs) { return ReadKeyFromWithin(STDIN_FILENO, iTimeoutMs); }

bool ReadLineFrom(int iFd, std::string& sLine, bool bEcho) {
  sLine.clear();
  std::string sUtf8;
  bool bAny = false;
  {
    CTerminalMode mode(iFd, bEcho ? CTerminalMode::Raw : CTerminalMode::NoEcho);
    if (bEcho) mode.Restore();  // a line with echo needs the terminal as it is
    for (;;) {
      const int b = ReadByte(iFd);
      if (b < 0) break;
      bAny = true;
      if (b == '\n') break;
      if (b == '\r') {
        const int next = ReadByte(iFd, 0);
        if (next >= 0 && next != '\n') PushBack(iFd, static_cast<unsigned char>(next));
        break;
      }
      sUtf8 += static_cast<char>(b);
    }
    if (!bEcho && mode.Active()) {
      mode.Restore();
      // the Enter that ended the line was not echoed either
      WriteStderrUtf8("\n");
    }
  }
  sLine = Cp1252(sUtf8);
  return bAny;
}

bool ReadTerminalLine(std::string& sLine, bool bEcho) {
  return ReadLineFrom(STDIN_FILENO, sLine, bEcho);
}

bool StdinIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

int TerminalWidth() {
  for (int iFd : {STDERR_FILENO, STDOUT_FILENO}) {
    winsize ws{};
    if (::isatty(iFd) && ::ioctl(iFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  }
  return 80;
}

namespace {

int g_iStdoutError = 0;
int g_iStderrError = 0;

void WriteStream(std::FILE* pStream, const std::string& sUtf8, int& iFirstError) {
  errno = 0;
  const bool bWritten = std::fwrite(sUtf8.data(), 1, sUtf8.size(), pStream) == sUtf8.size();
  // fflush reports what the buffer could not write; a stream with its error flag set stays
  // failed, and the flag is cleared so that each later write is tried (and judged) anew.
  if ((std::fflush(pStream) != 0 || !bWritten || std::ferror(pStream)) && iFirstError == 0)
    iFirstError = errno != 0 ? errno : EIO;
  std::clearerr(pStream);
}

}  // namespace

void WriteStderr(const std::string& s1252) { WriteStderrUtf8(ToUtf8(s1252)); }

void WriteStdout(const std::string& s1252) { WriteStream(stdout, ToUtf8(s1252), g_iStdoutError); }

void WriteStderrUtf8(const std::string& sUtf8) { WriteStream(stderr, sUtf8, g_iStderrError); }

int StdoutWriteError() { return g_iStdoutError; }
int StderrWriteError() { return g_iStderrError; }

bool HoldStandardStreams() {
  bool bHeld = true;
  for (int iFd = STDIN_FILENO; iFd <= STDERR_FILENO; ++iFd) {
    if (::fcntl(iFd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is iFd itself: the lower ones are open by now.
    const int iNull = ::open("/dev/null", iFd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (iNull != iFd) {
      bHeld = false;
      if (iNull >= 0) ::close(iNull);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  return bHeld;
}
