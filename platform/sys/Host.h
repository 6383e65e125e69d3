#pragma once
// The host: its name and the running process.

#include <string>

// The machine's host name (gethostname). EOSError with the system's reason when it cannot be
// read.
std::string GetHostName();
// The process id, for unique temporary names.
int GetProcessId();
// The value of an environment variable; sDefault when it is not set.
std::string GetEnvironmentVariable(const std::string& sName, const std::string& sDefault = {});
