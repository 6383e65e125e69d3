#include "platform/sys/Fd.h"

#include <unistd.h>
#include <cerrno>

CFd& CFd::operator=(CFd&& other) noexcept {
  if (this != &other) {
    Close();
    m_iFd = other.Release();
  }
  return *this;
}

void CFd::Close() noexcept {
  const int iErr = errno;
  Reset();
  errno = iErr;
}

bool CFd::Reset() noexcept {
  if (m_iFd < 0) return true;
  // Not retried after EINTR: Linux has released the descriptor already, and a retry could close
  // one that another thread has opened meanwhile.
  const int r = ::close(m_iFd);
  m_iFd = -1;
  return r == 0;
}
