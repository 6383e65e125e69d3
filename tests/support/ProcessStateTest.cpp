// The reset of the process-wide state: each value a test changes is back as a fresh process has
// it, both when a test resets in the middle on purpose and between two tests of a program,
// where the shared main resets without the fixtures asking; what a fixture sets up itself stays.

#include "tests/support/ProcessState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "common/Globals.h"
#include "common/Translation.h"
#include "config/KontoArten.h"
#include "config/SystemConfig.h"
#include "db/DataModules.h"
#include "db/DbSeams.h"
#include "db/SqlLayerInternal.h"
#include "forms/InputModes.h"
#include "forms/Rights.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/sqlclient/SqlClient.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/text/FormatSettings.h"
#include "terminal/TermLeseFilter.h"
#include "tests/support/TempDir.h"

namespace {

// Whether one statement runs on a new embedded database: not while the SQL faults are armed.
bool StatementRuns() {
  CTempDir dir;
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = dir.File("reset.db");
  params.bCreateDatabase = true;
  try {
    CreateSqlConnection(params)->Execute("create table T (ID INTEGER)");
    return true;
  } catch (const Exception&) {
    return false;
  }
}

int g_iSleeps = 0;

// A value of each group, changed as a test would, and whether it is as a fresh process has it.
struct TStateCase {
  const char* pszName;
  std::function<void()> fnChange;
  std::function<bool()> fnFresh;
};

const TStateCase STATE_CASES[] = {
    {"FormatSettings", [] { FormatSettings().DecimalSeparator = ','; },
     [] { return FormatSettings().DecimalSeparator == '.'; }},
    {"SetClock", [] { SetClock([] { return EncodeDate(1999, 12, 31); }); },
     [] { return Date() > EncodeDate(2020, 1, 1); }},
    {"SetTickClock", [] { SetTickClock([] { return int64_t{-5}; }); },
     [] { return TickCountMs() != -5; }},
    {"SetSleep", [] { SetSleep([](int) { ++g_iSleeps; }); },
     [] {
       const int iBefore = g_iSleeps;
       SleepMs(0);
       return g_iSleeps == iBefore;
     }},
    {"SetSqlFailAfter", [] { SetSqlFailAfter(0); }, StatementRuns},
    {"g_Qalmo", [] { g_Qalmo.client = "sqlite"; },
     [] { return g_Qalmo.client == TQalmoSettings().client; }},
    {"g_sStartDir", [] { g_sStartDir = "/nowhere"; }, [] { return g_sStartDir.empty(); }},
    {"g_sComputerName", [] { g_sComputerName = "HOST"; }, [] { return g_sComputerName.empty(); }},
    {"g_dCurrentBnr", [] { g_dCurrentBnr = 7; }, [] { return g_dCurrentBnr == 0; }},
    {"g_slTranslation", [] { g_slTranslation.Add("Ja=Yes"); },
     [] { return g_slTranslation.Count() == 0; }},
    {"g_iSprache", [] { g_iSprache = 2; }, [] { return g_iSprache == 0; }},
    {"GlobalMessageBox", [] { GCreateGlobalMessageBox().m_iBoxFlags = MSGBOX_LOGONLY; },
     [] { return GlobalMessageBox == nullptr || GlobalMessageBox->m_iBoxFlags == 0; }},
    {"g_pfnAlarmInsert", [] { g_pfnAlarmInsert = [](const TAlarmRequest&) {}; },
     [] { return !g_pfnAlarmInsert; }},
    {"data modules", [] { GCreateDataModules(); },
     [] { return QalmoDS == nullptr && GlobalDS == nullptr && SysTermLadenDS == nullptr; }},
    {"g_iTransactionDepth", [] { g_iTransactionDepth = 2; },
     [] { return g_iTransactionDepth == 0; }},
    {"g_pfnDbProcessEnd", [] { g_pfnDbProcessEnd = [](int) {}; },
     [] { return !g_pfnDbProcessEnd; }},
    {"g_pTermLeseFilter", [] { g_pTermLeseFilter = std::make_unique<CTermLeseFilter>(false); },
     [] { return g_pTermLeseFilter == nullptr; }},
    {"g_SysConfig", [] { g_SysConfig.FEIERTAGEGESETZ = true; },
     [] { return !g_SysConfig.FEIERTAGEGESETZ; }},
    {"g_KontoArten", [] { g_KontoArten.URLAUB = 4; }, [] { return g_KontoArten.URLAUB == 0; }},
    {"g_bRightsOff", [] { g_bRightsOff = true; }, [] { return !g_bRightsOff; }},
    {"g_iHourSecondsMode", [] { g_iHourSecondsMode = 1; }, [] { return g_iHourSecondsMode == 0; }},
};

TEST(ProcessStateReset, PutsBackEveryValueATestChanged) {
  for (const TStateCase& c : STATE_CASES) {
    ASSERT_TRUE(c.fnFresh()) << c.pszName << " is not fresh before the test changes it";
    c.fnChange();
    EXPECT_FALSE(c.fnFresh()) << c.pszName << " did not change";
  }
  GResetProcessState();
  for (const TStateCase& c : STATE_CASES) EXPECT_TRUE(c.fnFresh()) << c.pszName;
}

// Run only in a child started by the test below: the first test changes everything, the second
// (GoogleTest keeps their order) must find it fresh, apart from what its fixture set.
const char* const CHILD_VARIABLE = "VELQOR_RESET_CHILD";

class CResetBetweenTestsChild : public ::testing::Test {
protected:
  CResetBetweenTestsChild() { g_sProgramTitle = "made"; }
  void SetUp() override {
    if (std::getenv(CHILD_VARIABLE) == nullptr)
      GTEST_SKIP() << "runs only in the child of ProcessStateReset.RunsBetweenTheTestsOfAProgram";
    g_sDbName = "set up";
  }
};

TEST_F(CResetBetweenTestsChild, ChangesEverything) {
  for (const TStateCase& c : STATE_CASES) c.fnChange();
}

TEST_F(CResetBetweenTestsChild, FindsItFreshButForItsFixture) {
  for (const TStateCase& c : STATE_CASES) EXPECT_TRUE(c.fnFresh()) << c.pszName;
  EXPECT_EQ(g_sProgramTitle, "made");
  EXPECT_EQ(g_sDbName, "set up");
}

TEST(ProcessStateReset, RunsBetweenTheTestsOfAProgram) {
  if (std::getenv(CHILD_VARIABLE) != nullptr) GTEST_SKIP() << "this is the child";
  char aSelf[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", aSelf, sizeof aSelf - 1), 0);
  const std::string sCommand =
      std::string(CHILD_VARIABLE) + "=1 '" + aSelf + "' --gtest_filter='CResetBetweenTestsChild.*'";
  EXPECT_EQ(std::system(sCommand.c_str()), 0) << sCommand;
}

}  // namespace
