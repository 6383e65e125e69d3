#pragma once
// A TCP listener on 127.0.0.1 at a port the system chose, for clients under test. The kernel
// completes the handshake of a connecting client whether or not the test accepts it.

#include <cstddef>
#include <string>

class CLoopbackListener {
public:
  CLoopbackListener();  // std::runtime_error when it cannot listen
  ~CLoopbackListener();
  CLoopbackListener(const CLoopbackListener&) = delete;
  CLoopbackListener& operator=(const CLoopbackListener&) = delete;

  int Port() const { return m_iPort; }
  // Waits for the next connection and keeps it; an earlier one is closed.
  void Accept();
  // Exactly iBytes bytes from the connection (fewer when it ends first).
  std::string Receive(size_t iBytes);
  // Everything until the client closes the connection; closes it then.
  std::string ReceiveToEnd();
  void CloseConnection();
  // Stops listening (and closes the connection).
  void Close();

private:
  int m_iListen = -1;
  int m_iConnection = -1;
  int m_iPort = 0;
};

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();
