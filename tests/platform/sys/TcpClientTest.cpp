// The log mirror's TCP client against a real listener on loopback.

#include "platform/sys/TcpClient.h"

#include "platform/errors/Errors.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// A listening socket on 127.0.0.1 with a port chosen by the system.
class CListener {
public:
  CListener() {
    m_iFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_iFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_iFd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(m_iFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_iPort = ntohs(addr.sin_port);
  }
  ~CListener() { Close(); }
  void Close() {
    if (m_iFd >= 0) ::close(m_iFd);
    m_iFd = -1;
  }
  int Port() const { return m_iPort; }
  int Accept() const { return ::accept(m_iFd, nullptr, nullptr); }

private:
  int m_iFd = -1;
  int m_iPort = 0;
};

TEST(TcpClient, SendsEverythingToTheListener) {
  CListener listener;
  std::string sReceived;
  std::thread server([&] {
    const int iFd = listener.Accept();
    char buf[4096];
    ssize_t n;
    while ((n = ::read(iFd, buf, sizeof buf)) > 0) sReceived.append(buf, static_cast<size_t>(n));
    ::close(iFd);
  });
  std::string sBig(300000, 'x');
  {
    TTcpClient client;
    client.Connect("127.0.0.1", listener.Port(), 2000);
    EXPECT_TRUE(client.Active());
    EXPECT_EQ("127.0.0.1", client.Host());
    EXPECT_EQ(listener.Port(), client.Port());
    client.SendAll(" 05.03.2024 14:07:09:045 Start\r\n");
    client.SendAll(sBig);
    TTcpClient moved = std::move(client);
    EXPECT_FALSE(client.Active());
    EXPECT_TRUE(moved.Active());
  }   // the moved-to client closes the connection, which ends the server's read
  server.join();
  EXPECT_EQ(" 05.03.2024 14:07:09:045 Start\r\n" + sBig, sReceived);
}

TEST(TcpClient, FailuresNameTheTarget) {
  int iPort;
  {
    CListener closed;
    iPort = closed.Port();
  }
  TTcpClient client;
  try {
    client.Connect("127.0.0.1", iPort, 2000);
    FAIL();
  } catch (const EOSError& e) {
    EXPECT_EQ("Verbindung zu 127.0.0.1:" + std::to_string(iPort) + ": Connection refused", e.Message());
  }
  EXPECT_FALSE(client.Active());
  EXPECT_THROW(client.SendAll("x"), EOSError);
  EXPECT_THROW(client.Connect("host.invalid", 80, 2000), EOSError);
  EXPECT_THROW(client.Connect("127.0.0.1", 0, 2000), EOSError);
}

TEST(TcpClient, APeerThatWentAwayIsAFailureNotASignal) {
  CListener listener;
  TTcpClient client;
  client.Connect("localhost", listener.Port(), 2000);
  ::close(listener.Accept());
  listener.Close();
  const std::string sChunk(65536, 'y');
  bool bFailed = false;
  for (int i = 0; i < 1000 && !bFailed; ++i) {
    try {
      client.SendAll(sChunk);
    } catch (const EOSError&) {
      bFailed = true;
    }
  }
  EXPECT_TRUE(bFailed);
  EXPECT_FALSE(client.Active());
}

}  // namespace
