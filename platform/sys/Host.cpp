// The host's name and the process.

#include "platform/sys/Host.h"

#include "platform/sys/OsError.h"

#include <unistd.h>
#include <cerrno>
#include <cstdlib>

std::string GetHostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0)
    RaiseOsError(TOsErrorKind::OS, errno, "Konnte den Namen des Computers nicht finden");
  return buf;
}

int GetProcessId() { return static_cast<int>(::getpid()); }

std::string GetEnvironmentVariable(const std::string& sName, const std::string& sDefault) {
  const char* p = std::getenv(sName.c_str());
  return p ? std::string(p) : sDefault;
}
