// The TCP client of the log mirror.

#include "platform/sys/TcpClient.h"

#include "platform/sys/OsError.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include <cstring>
#include <memory>

namespace {

struct CAddrInfoFree {
  void operator()(addrinfo* p) const { freeaddrinfo(p); }
};

// Connects one socket to one address, waiting at most iTimeoutMs. The connected socket, or none
// with errno set.
CFd ConnectOne(const addrinfo* ai, int iTimeoutMs) {
  CFd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol));
  if (!fd.Valid()) return fd;
  const int iFd = fd.Get();
  int iErr = 0;
  if (::connect(iFd, ai->ai_addr, ai->ai_addrlen) != 0) {
    iErr = errno;
    if (iErr == EINPROGRESS) {
      pollfd pfd{iFd, POLLOUT, 0};
      int r;
      do r = ::poll(&pfd, 1, iTimeoutMs < 0 ? -1 : iTimeoutMs);
      while (r < 0 && errno == EINTR);
      if (r == 0)
        iErr = ETIMEDOUT;
      else if (r < 0)
        iErr = errno;
      else {
        socklen_t len = sizeof iErr;
        if (::getsockopt(iFd, SOL_SOCKET, SO_ERROR, &iErr, &len) != 0) iErr = errno;
      }
    }
  }
  if (iErr != 0) {
    errno = iErr;
    return CFd();
  }
  // sends block from here on, as the mirror expects
  const int iFlags = ::fcntl(iFd, F_GETFL);
  ::fcntl(iFd, F_SETFL, iFlags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void TTcpClient::Connect(const std::string& sHost, int iPort, int iTimeoutMs) {
  Close();
  m_sHost = sHost;
  m_iPort = iPort;
  const std::string sWhere = "Verbindung zu " + sHost + ":" + std::to_string(iPort);
  if (iPort <= 0 || iPort > 65535) RaiseOsError(TOsErrorKind::OS, EINVAL, sWhere);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* pList = nullptr;
  const int rc = ::getaddrinfo(sHost.c_str(), std::to_string(iPort).c_str(), &hints, &pList);
  if (rc != 0) RaiseOsError(TOsErrorKind::OS, sWhere, gai_strerror(rc));
  std::unique_ptr<addrinfo, CAddrInfoFree> list(pList);
  int iErr = ECONNREFUSED;
  for (const addrinfo* ai = list.get(); ai != nullptr; ai = ai->ai_next) {
    CFd fd = ConnectOne(ai, iTimeoutMs);
    if (fd.Valid()) {
      m_Fd = std::move(fd);
      return;
    }
    iErr = errno;
  }
  RaiseOsError(TOsErrorKind::OS, iErr, sWhere);
}

void TTcpClient::SendAll(std::string_view sData) {
  const std::string sWhere = "Senden an " + m_sHost + ":" + std::to_string(m_iPort);
  if (!m_Fd.Valid()) RaiseOsError(TOsErrorKind::OS, ENOTCONN, sWhere);
  while (!sData.empty()) {
    const ssize_t n = ::send(m_Fd.Get(), sData.data(), sData.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int iErr = errno;
      Close();
      RaiseOsError(TOsErrorKind::OS, iErr, sWhere);
    }
    sData.remove_prefix(static_cast<size_t>(n));
  }
}

void TTcpClient::Close() noexcept { m_Fd.Close(); }
