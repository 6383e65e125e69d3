#include "db/ProcessEnd.h"

#include <chrono>
#include <cstdlib>
#include <thread>

std::function<void(int)> g_pfnDbProcessEnd;
std::function<void(int)> g_pfnDbWait;

void GDbEndProcess(int iExitCode) {
  if (g_pfnDbProcessEnd) g_pfnDbProcessEnd(iExitCode);
  std::exit(iExitCode);
}

void GDbWait(int iMilliseconds) {
  if (g_pfnDbWait) {
    g_pfnDbWait(iMilliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(iMilliseconds));
}
