#include "platform/sqlclient/sqlite/SqliteFaults.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/text/Text.h"

namespace {

std::atomic<int64_t> g_iFailAfter{-1};   // -1: off
std::atomic<int64_t> g_iStatements{0};
std::once_flag g_EnvironmentRead;

}  // namespace

void SetSqliteFailAfter(int64_t iStatements) {
  // Taking the environment's turn away keeps a later first connection from re-arming it.
  std::call_once(g_EnvironmentRead, [] {});
  g_iStatements = 0;
  g_iFailAfter = iStatements < 0 ? -1 : iStatements;
}

bool SqliteFaultDue(bool bStatement) {
  const int64_t iLimit = g_iFailAfter.load();
  if (iLimit < 0) return false;
  if (bStatement) return g_iStatements.fetch_add(1) >= iLimit;
  return g_iStatements.load() > iLimit;
}

void SqliteFaultsFromEnvironment() {
  std::call_once(g_EnvironmentRead, [] {
    const char* pValue = std::getenv("VELQOR_SQLITE_FAIL_AFTER");
    if (pValue == nullptr || *pValue == '\0') return;
    int iValue = 0;
    if (TryStrToInt(pValue, iValue) && iValue >= 0) {
      g_iStatements = 0;
      g_iFailAfter = iValue;
    }
  });
}
