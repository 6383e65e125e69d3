/*
 * Points standard input at /dev/null or at a pty slave whose master already holds the typed bytes,
 * keeping a dup of the original to put back in the destructor. The master stays open until then,
 * so the slave is not hung up.
 */
#include "tests/support/StdinReplacement.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <stdexcept>

CStdinReplacement::CStdinReplacement() : m_iSavedStdin(dup(STDIN_FILENO)) {
  const int iNull = open("/dev/null", O_RDONLY);
  dup2(iNull, STDIN_FILENO);
  close(iNull);
}

CStdinReplacement::CStdinReplacement(const std::string& sTyped) : m_iSavedStdin(dup(STDIN_FILENO)) {
  int iSlave = -1;
  if (openpty(&m_iMaster, &iSlave, nullptr, nullptr, nullptr) != 0) {
    close(m_iSavedStdin);
    throw std::runtime_error("openpty failed");
  }
  dup2(iSlave, STDIN_FILENO);
  close(iSlave);
  if (write(m_iMaster, sTyped.data(), sTyped.size()) != static_cast<ssize_t>(sTyped.size())) {
    dup2(m_iSavedStdin, STDIN_FILENO);
    close(m_iSavedStdin);
    close(m_iMaster);
    throw std::runtime_error("typing into the pty failed");
  }
}

CStdinReplacement::~CStdinReplacement() {
  dup2(m_iSavedStdin, STDIN_FILENO);
  close(m_iSavedStdin);
  if (m_iMaster >= 0) close(m_iMaster);
}
