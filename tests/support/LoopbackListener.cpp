#include "tests/support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/ReadToEnd.h"

namespace {

// A socket bound to 127.0.0.1 at a port of the system's choice, and that port.
int BindLoopback(int& iPort) {
  const int iSocket = socket(AF_INET, SOCK_STREAM, 0);
  if (iSocket < 0) throw std::runtime_error("socket() failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t iLength = sizeof addr;
  if (bind(iSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(iSocket, reinterpret_cast<sockaddr*>(&addr), &iLength) != 0) {
    close(iSocket);
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  iPort = ntohs(addr.sin_port);
  return iSocket;
}

}  // namespace

int FreeLoopbackPort() {
  int iPort = 0;
  close(BindLoopback(iPort));
  return iPort;
}

CLoopbackListener::CLoopbackListener() {
  m_iListen = BindLoopback(m_iPort);
  if (listen(m_iListen, 8) != 0) {
    close(m_iListen);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
}

CLoopbackListener::~CLoopbackListener() { Close(); }

void CLoopbackListener::Accept() {
  CloseConnection();
  m_iConnection = accept(m_iListen, nullptr, nullptr);
}

std::string CLoopbackListener::Receive(size_t iBytes) {
  std::string s(iBytes, '\0');
  size_t iHave = 0;
  while (iHave < iBytes) {
    const ssize_t n = read(m_iConnection, s.data() + iHave, iBytes - iHave);
    if (n <= 0) break;
    iHave += static_cast<size_t>(n);
  }
  s.resize(iHave);
  return s;
}

std::string CLoopbackListener::ReceiveToEnd() {
  const std::string s = ReadToEnd(m_iConnection);
  m_iConnection = -1;
  return s;
}

void CLoopbackListener::CloseConnection() {
  if (m_iConnection >= 0) close(m_iConnection);
  m_iConnection = -1;
}

void CLoopbackListener::Close() {
  CloseConnection();
  if (m_iListen >= 0) close(m_iListen);
  m_iListen = -1;
}
