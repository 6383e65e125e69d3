#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"

bool RunningAsRoot() { return geteuid() == 0; }

bool GiveToOtherUser(const std::string& sPath) {
  return lchown(sPath.c_str(), OTHER_UID, OTHER_GID) == 0;
}

std::string OwnerOf(const std::string& sPath) {
  struct stat st {};
  if (lstat(sPath.c_str(), &st) != 0) return "";
  return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
}

int RunInChild(const std::function<int()>& fnBody, bool bAsOtherUser, int iTimeLimitSeconds) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (bAsOtherUser &&
        (setgroups(0, nullptr) != 0 || setgid(OTHER_GID) != 0 || setuid(OTHER_UID) != 0))
      _exit(123);
    RunChildBody(fnBody, -1);
  }
  return WaitExitCode(pid, iTimeLimitSeconds);
}
