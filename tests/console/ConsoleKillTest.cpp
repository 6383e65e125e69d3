// The console killed in the middle of the holiday check: whatever the moment, the next
// normal run must leave the calendar exactly as an uninterrupted run does.

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/console/ConsoleFixture.h"

namespace {

using TClock = std::chrono::steady_clock;
constexpr int KILLS = 10;
const char* const CHECK_STARTED = "Feiertagskalender wird ueberprueft";

class CConsoleKillTest : public CConsoleTest {
protected:
  // Every row of the calendar, in one order.
  std::string Calendar() const {
    auto pDb = Db();
    auto pResult = pDb->Open(
        "select DATUM, BUNDESLAND, TAGESART, BEZ from PZKALEND "
        "order by BUNDESLAND, DATUM");
    std::string sRows;
    while (pResult->Next())
      for (int i = 0; i < 4; ++i) sRows += pResult->Value(i).AsString() + (i == 3 ? "\n" : ";");
    return sRows;
  }
  // The demo database as dbinit made it, before any run.
  void RestoreFreshDatabase() const {
    for (const char* pszSuffix : {"-wal", "-shm"})
      std::filesystem::remove(Path("demo.db") + pszSuffix);
    std::filesystem::copy_file(Path("fresh.db"), Path("demo.db"),
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(CConsoleKillTest, KilledAtAnyMomentOfKeyFTheNextRunCompletesTheSameCalendar) {
  std::filesystem::copy_file(Path("demo.db"), Path("fresh.db"));

  // The uninterrupted run, and how long its check takes.
  TClock::duration check{};
  {
    CPtyChild console = AtTerminal(BinPath("dedudor"), m_pDir->Path());
    ASSERT_TRUE(console.WaitFor("alle anderen = Abbruch")) << console.Output();
    console.Send("f");
    ASSERT_TRUE(console.WaitFor(CHECK_STARTED)) << console.Output();
    const auto started = TClock::now();
    ASSERT_TRUE(console.WaitFor("Bitte druecken")) << console.Output();
    check = TClock::now() - started;
    console.Send("q");
    ASSERT_EQ(console.Wait(), 0) << console.Output();
  }
  const std::string sReference = Calendar();
  ASSERT_FALSE(sReference.empty());

  int iKilled = 0;
  for (int i = 0; i < KILLS; ++i) {
    RestoreFreshDatabase();
    {
      CPtyChild console = AtTerminal(BinPath("dedudor"), m_pDir->Path());
      ASSERT_TRUE(console.WaitFor("alle anderen = Abbruch")) << console.Output();
      console.Send("f");
      ASSERT_TRUE(console.WaitFor(CHECK_STARTED)) << console.Output();
      // Spread over the whole check: 5 %, 15 %, ... 95 % of its uninterrupted time.
      std::this_thread::sleep_for(check * (2 * i + 1) / (2 * KILLS));
      if (console.Kill()) ++iKilled;
    }
    const std::string sAfterKill = Calendar();
    const TRunResult next = RunConsole("f");
    EXPECT_EQ(next.iExitCode, 0) << "kill " << i << ": " << next.sStderr;
    EXPECT_EQ(Calendar(), sReference)
        << "kill " << i
        << ", rows left by the kill: " << std::count(sAfterKill.begin(), sAfterKill.end(), '\n');
  }
  // The check's time varies with the machine's load; most kills must still hit it.
  EXPECT_GE(iKilled, KILLS * 7 / 10);
}

}  // namespace
