#pragma once
// A plain TCP client for mirroring log lines: connect, send, close. Blocking sends; SIGPIPE is
// never raised (a peer that went away is a failure of SendAll). Move-only; the destructor
// closes the connection and never throws.

#include <string>
#include <string_view>

#include "platform/sys/Fd.h"

class TTcpClient {
public:
  TTcpClient() = default;
  TTcpClient(TTcpClient&& other) noexcept = default;
  TTcpClient& operator=(TTcpClient&& other) noexcept = default;
  TTcpClient(const TTcpClient&) = delete;
  TTcpClient& operator=(const TTcpClient&) = delete;

  // Resolves sHost (name or address, IPv4 or IPv6) and connects to the first address that
  // answers within iTimeoutMs. EOSError naming host and port and the system's reason on
  // failure; the client is then inactive. A client that is active is closed first.
  void Connect(const std::string& sHost, int iPort, int iTimeoutMs);
  // Sends every byte or raises EOSError (and closes the connection).
  void SendAll(std::string_view sData);
  void Close() noexcept;

  bool Active() const { return m_Fd.Valid(); }
  const std::string& Host() const { return m_sHost; }
  int Port() const { return m_iPort; }

private:
  CFd m_Fd;
  std::string m_sHost;
  int m_iPort = 0;
};
