/*
 * Reads until end of file or an error, retrying reads a signal interrupted, then closes the
 * descriptor.
 */
#include "tests/support/ReadToEnd.h"

#include <unistd.h>

#include <cerrno>

std::string ReadToEnd(int iFd) {
  std::string sData;
  char acBuf[4096];
  for (;;) {
    const ssize_t n = read(iFd, acBuf, sizeof acBuf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sData.append(acBuf, static_cast<size_t>(n));
  }
  close(iFd);
  return sData;
}
