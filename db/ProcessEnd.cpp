#include "db/ProcessEnd.h"

#include <cstdlib>

#include "db/DbSeams.h"

std::function<void(int)> g_pfnDbProcessEnd;

void GDbEndProcess(int iExitCode) {
  if (g_pfnDbProcessEnd) g_pfnDbProcessEnd(iExitCode);
  std::exit(iExitCode);
}
