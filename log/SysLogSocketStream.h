#pragma once
// A blocking write stream over a connected TTcpClient, the form in which a log mirrors its
// lines when the caller hands it a stream slot. The stream does not own the client.

#include <string_view>

class TTcpClient;

class TWinSocketStream {
public:
  explicit TWinSocketStream(TTcpClient& socket) : m_Socket(socket) {}
  // Sends all of sData; EOSError when the connection fails (the client is then closed).
  void Write(std::string_view sData);

private:
  TTcpClient& m_Socket;
};
