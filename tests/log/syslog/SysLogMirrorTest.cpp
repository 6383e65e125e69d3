// The mirror of every line to a TCP listener on loopback, in the plain and the stream form.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/Globals.h"
#include "log/SysLog.h"
#include "log/SysLogSocketStream.h"
#include "platform/sys/TcpClient.h"
#include "tests/log/syslog/SysLogTestSupport.h"

namespace {

// A listening socket on 127.0.0.1 with one accepted connection.
class TLoopbackListener {
public:
  TLoopbackListener() {
    m_iListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_iListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(m_iListen, 1);
    socklen_t iLen = sizeof addr;
    getsockname(m_iListen, reinterpret_cast<sockaddr*>(&addr), &iLen);
    m_iPort = ntohs(addr.sin_port);
  }
  ~TLoopbackListener() {
    CloseConnection();
    close(m_iListen);
  }
  int Port() const { return m_iPort; }
  void Accept() { m_iConn = accept(m_iListen, nullptr, nullptr); }
  void CloseConnection() {
    if (m_iConn >= 0) close(m_iConn);
    m_iConn = -1;
  }
  // Exactly iBytes bytes from the connection (fewer when it ends first).
  std::string Receive(size_t iBytes) {
    std::string s(iBytes, '\0');
    size_t iHave = 0;
    while (iHave < iBytes) {
      const ssize_t n = read(m_iConn, s.data() + iHave, iBytes - iHave);
      if (n <= 0) break;
      iHave += size_t(n);
    }
    s.resize(iHave);
    return s;
  }

private:
  int m_iListen = -1;
  int m_iConn = -1;
  int m_iPort = 0;
};

class SysLogMirror : public TLogDirTest {
protected:
  void SetUp() override {
    TLogDirTest::SetUp();
    m_Client.Connect("127.0.0.1", m_Listener.Port(), 2000);
    m_Listener.Accept();
  }
  TLoopbackListener m_Listener;
  TTcpClient m_Client;
};

}  // namespace

TEST_F(SysLogMirror, PlainAndStreamForm) {
  struct TCase { bool bStream, bNoLogFiles; std::string sEnd; };
  for (const TCase& c : std::vector<TCase>{{false, false, "\r\n"}, {false, true, "\r\n"},
                                           {true, false, std::string("\r\n\0", 3)}}) {
    fs::remove_all(m_Dir / "Logs");
    g_Qalmo.nologfiles = c.bNoLogFiles;
    std::unique_ptr<TWinSocketStream> pStream = std::make_unique<TWinSocketStream>(m_Client);
    CSysLog log("m.log", "P", 0, &m_Client, c.bStream ? &pStream : nullptr);
    const std::string sLine = log.Write("eins");
    EXPECT_EQ(m_Listener.Receive(sLine.size() + c.sEnd.size()), sLine + c.sEnd);
    EXPECT_EQ(fs::exists(m_Dir / "Logs/m.log"), !c.bNoLogFiles);
  }
}

TEST_F(SysLogMirror, EmptyStreamSlotOrInactiveSocketSendsNothing) {
  std::unique_ptr<TWinSocketStream> pEmpty;
  CSysLog empty("m.log", "P", 0, &m_Client, &pEmpty);
  empty.Write("nicht gesendet");
  TTcpClient inactive;
  CSysLog idle("m.log", "P", 0, &inactive);
  idle.Write("auch nicht");
  CSysLog plain("m.log", "P", 0, &m_Client);
  const std::string sLine = plain.Write("gesendet");
  // The first bytes to arrive are those of the only line sent.
  EXPECT_EQ(m_Listener.Receive(sLine.size() + 2), sLine + "\r\n");
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/m.log.error"));
}

TEST_F(SysLogMirror, FailedSendClosesSocketAndWritesErrorFile) {
  for (bool bStream : {false, true}) {
    if (!m_Client.Active()) {
      m_Client.Connect("127.0.0.1", m_Listener.Port(), 2000);
      m_Listener.Accept();
    }
    fs::remove_all(m_Dir / "Logs");
    std::unique_ptr<TWinSocketStream> pStream = std::make_unique<TWinSocketStream>(m_Client);
    CSysLog log("m.log", "P", 0, &m_Client, bStream ? &pStream : nullptr);
    m_Listener.CloseConnection();
    // The first send after the peer left may still be accepted by the system; a later one fails.
    for (int i = 0; i < 100 && m_Client.Active(); ++i) log.Write("Zeile");
    EXPECT_FALSE(m_Client.Active());
    EXPECT_EQ(pStream == nullptr, bStream) << "the log empties the caller's slot";
    const std::string sError = ReadAll(m_Dir / "Logs/m.log.error");
    EXPECT_EQ(sError.rfind("CSysLog, ", 0), 0u) << sError;
    EXPECT_NE(sError.find(" Fehler beim Schreiben auf 127.0.0.1:" +
                          std::to_string(m_Listener.Port()) + "\r\n"), std::string::npos)
        << sError;
    EXPECT_EQ(Count(sError, "\r\n"), 1);
    // The file itself kept every line.
    EXPECT_GT(fs::file_size(m_Dir / "Logs/m.log"), 0u);
  }
}
