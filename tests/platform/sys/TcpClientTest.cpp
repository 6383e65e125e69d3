// The log mirror's TCP client against a real listener on loopback.

#include "platform/sys/TcpClient.h"

#include "platform/errors/Errors.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/LoopbackListener.h"

namespace {

TEST(TcpClient, SendsEverythingToTheListener) {
  CLoopbackListener listener;
  std::string sReceived;
  std::thread server([&] {
    listener.Accept();
    sReceived = listener.ReceiveToEnd();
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
  }  // the moved-to client closes the connection, which ends the server's read
  server.join();
  EXPECT_EQ(" 05.03.2024 14:07:09:045 Start\r\n" + sBig, sReceived);
}

TEST(TcpClient, FailuresNameTheTarget) {
  const int iPort = FreeLoopbackPort();
  TTcpClient client;
  try {
    client.Connect("127.0.0.1", iPort, 2000);
    FAIL();
  } catch (const EOSError& e) {
    EXPECT_EQ("Verbindung zu 127.0.0.1:" + std::to_string(iPort) + ": Connection refused",
              e.Message());
  }
  EXPECT_FALSE(client.Active());
  EXPECT_THROW(client.SendAll("x"), EOSError);
  EXPECT_THROW(client.Connect("host.invalid", 80, 2000), EOSError);
  EXPECT_THROW(client.Connect("127.0.0.1", 0, 2000), EOSError);
}

TEST(TcpClient, APeerThatWentAwayIsAFailureNotASignal) {
  CLoopbackListener listener;
  TTcpClient client;
  client.Connect("localhost", listener.Port(), 2000);
  listener.Accept();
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
