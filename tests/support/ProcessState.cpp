#include "tests/support/ProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/datetime/DateTime.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/text/FormatSettings.h"

namespace {

#define PLATFORM_STATE VELQOR_STATE_ROW
const TStateRow PLATFORM_ROWS[] = {
#include "tests/support/ProcessStateList.h"
};

struct TGroupRows {
  TStateGroup group;
  std::span<const TStateRow> rows;
};

// Filled while the program starts, before main: a function's own static is made on first use,
// whichever part of the support adds its rows first.
std::vector<TGroupRows>& Groups() {
  static std::vector<TGroupRows> aGroups;
  return aGroups;
}

class CProcessStateReset : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override { GResetProcessState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { GResetProcessState(); }
};

void ResetRows(std::span<const TStateRow> rows) {
  for (const TStateRow& row : rows) row.pfnReset();
}

}  // namespace

bool GAddProcessStateRows(TStateGroup group, std::span<const TStateRow> rows) {
  std::vector<TGroupRows>& aGroups = Groups();
  aGroups.push_back({group, rows});
  std::stable_sort(aGroups.begin(), aGroups.end(),
                   [](const TGroupRows& a, const TGroupRows& b) { return a.group > b.group; });
  return true;
}

void GResetProcessState() {
  for (const TGroupRows& g : Groups()) ResetRows(g.rows);
  ResetRows(PLATFORM_ROWS);
}

void GInstallProcessStateReset() {
  static bool bInstalled = false;
  if (bInstalled) return;
  bInstalled = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new CProcessStateReset);
}
