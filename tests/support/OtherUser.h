#pragma once
// Another user, for tests of what a process does with the files, links and directories of
// someone else (a run as root in the service user's directory, links planted by another user).
// Giving files away and running as someone else need root; such tests skip elsewhere
// (SkipUnlessRoot).

#include <sys/types.h>

#include <functional>
#include <string>

// nobody/nogroup on Debian; any id other than root's serves.
constexpr uid_t OTHER_UID = 65534;
constexpr gid_t OTHER_GID = 65534;

bool RunningAsRoot();
// Gives the entry (the link itself, for a symbolic link) to OTHER_UID:OTHER_GID; false when
// that is not possible (not root).
bool GiveToOtherUser(const std::string& sPath);
// Owner and group of the entry itself ("uid:gid", links not followed), "" when missing.
std::string OwnerOf(const std::string& sPath);

// Runs fnBody in a forked child, as OTHER_UID:OTHER_GID (without supplementary groups) when
// bAsOtherUser, and returns the child's exit code: fnBody's result, 124 after an exception,
// 123 when the user could not be changed, -1 when it did not end within the time limit (it is
// killed then; so a body that hangs fails its test instead of blocking the suite).
int RunInChild(const std::function<int()>& fnBody, bool bAsOtherUser = false,
               int iTimeLimitSeconds = 60);
