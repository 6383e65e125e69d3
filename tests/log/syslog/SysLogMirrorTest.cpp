// The mirror of every line to a TCP listener on loopback, in the plain and the stream form.

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "log/SysLog.h"
#include "log/SysLogSocketStream.h"
#include "platform/sys/TcpClient.h"
#include "tests/log/syslog/SysLogTestSupport.h"
#include "tests/support/LoopbackListener.h"

namespace {

// Each test starts with a TTcpClient already connected to a loopback listener, so whatever a
// CSysLog mirrors through that client arrives at m_Listener. Tests build a log with the client
// and, for the stream form, the address of a stream slot. They write lines and compare the bytes
// the listener receives with the returned line plus the expected ending. They also check whether
// the log file and the error file exist.
class CSysLogMirrorTest : public TLogDirTest {
protected:
  void SetUp() override {
    TLogDirTest::SetUp();
    // Connect runs first so that Accept on the listener has a connection to take.
    m_Client.Connect("127.0.0.1", m_Listener.Port(), 2000);
    m_Listener.Accept();
  }
  CLoopbackListener m_Listener;
  TTcpClient m_Client;
};

}  // namespace

TEST_F(CSysLogMirrorTest, PlainAndStreamForm) {
  struct TCase {
    bool bStream, bNoLogFiles;
    std::string sEnd;
  };
  // The plain form ends a mirrored line with CR LF whether or not log files are off. The stream
  // form adds a NUL after it, built with an explicit length because a literal would stop at the
  // NUL.
  for (const TCase& c : std::vector<TCase>{{false, false, "\r\n"},
                                           {false, true, "\r\n"},
                                           {true, false, std::string("\r\n\0", 3)}}) {
    // Removing Logs makes the existence check below see only this case's file.
    fs::remove_all(m_Dir / "Logs");
    g_Qalmo.nologfiles = c.bNoLogFiles;
    // The stream is made in every case, but the log gets the address of its slot only in the
    // stream case.
    std::unique_ptr<TWinSocketStream> pStream = std::make_unique<TWinSocketStream>(m_Client);
    CSysLog log("m.log", "P", 0, &m_Client, c.bStream ? &pStream : nullptr);
    const std::string sLine = log.Write("eins");
    // Receive asks for exactly the line plus its ending, e.g. sLine.size() + 3 for the stream
    // form, so the ending must follow the line directly.
    EXPECT_EQ(m_Listener.Receive(sLine.size() + c.sEnd.size()), sLine + c.sEnd);
    EXPECT_EQ(fs::exists(m_Dir / "Logs/m.log"), !c.bNoLogFiles);
  }
}

TEST_F(CSysLogMirrorTest, EmptyStreamSlotOrInactiveSocketSendsNothing) {
  std::unique_ptr<TWinSocketStream> pEmpty;
  // An empty slot and a client that never connected both lead to nothing on the wire.
  CSysLog empty("m.log", "P", 0, &m_Client, &pEmpty);
  empty.Write("nicht gesendet");
  TTcpClient inactive;
  CSysLog idle("m.log", "P", 0, &inactive);
  idle.Write("auch nicht");
  CSysLog plain("m.log", "P", 0, &m_Client);
  const std::string sLine = plain.Write("gesendet");
  // The first bytes to arrive are those of the only line sent.
  EXPECT_EQ(m_Listener.Receive(sLine.size() + 2), sLine + "\r\n");
  // Neither skipped send counts as a failure, so no error file is made.
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/m.log.error"));
}

TEST_F(CSysLogMirrorTest, FailedSendClosesSocketAndWritesErrorFile) {
  for (bool bStream : {false, true}) {
    // A failed send in the previous iteration leaves the client closed, so it is connected again.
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
    // In the stream form the log resets the caller's pointer; in the plain form the slot was never
    // handed over and stays set.
    EXPECT_EQ(pStream == nullptr, bStream) << "the log empties the caller's slot";
    const std::string sError = ReadAll(m_Dir / "Logs/m.log.error");
    EXPECT_EQ(sError.rfind("CSysLog, ", 0), 0u) << sError;
    EXPECT_NE(sError.find(" Fehler beim Schreiben auf 127.0.0.1:" +
                          std::to_string(m_Listener.Port()) + "\r\n"),
              std::string::npos)
        << sError;
    // However many writes it took to fail, the error file holds one report.
    EXPECT_EQ(Count(sError, "\r\n"), 1);
    // The file itself kept every line.
    EXPECT_GT(fs::file_size(m_Dir / "Logs/m.log"), 0u);
  }
}
