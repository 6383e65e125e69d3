#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct TRun {
  int iExit = -1;
  std::string sOut, sErr;
};

class CHolidaysToolTest : public ::testing::Test {
protected:
  static std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  // Runs the built program with the arguments as given to a shell (single-quoted by the caller).
  TRun Run(const std::string& sArgs) {
    const fs::path out = m_Dir / "out", err = m_Dir / "err";
    const std::string sCmd = "'" + std::string(VELQOR_BIN_DIR) + "/holidays' " + sArgs + " >'" +
                             out.string() + "' 2>'" + err.string() + "'";
    const int iStatus = std::system(sCmd.c_str());
    TRun run;
    run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    run.sOut = Slurp(out);
    run.sErr = Slurp(err);
    return run;
  }

  CTempDir m_TempDir;
  fs::path m_Dir{m_TempDir.Path()};
};

TEST_F(CHolidaysToolTest, Bavaria2024InRuleOrder) {
  const TRun run = Run("2024 BA");
  EXPECT_EQ(run.iExit, 0);
  EXPECT_EQ(run.sErr, "");
  EXPECT_EQ(run.sOut,
            "2024-01-01;BA;F001;Neujahr\n"
            "2024-01-06;BA;F001;Hl. Drei Könige\n"
            "2024-03-29;BA;F001;Karfreitag\n"
            "2024-03-31;BA;F002;Ostersonntag\n"
            "2024-04-01;BA;F001;Ostermontag\n"
            "2024-05-01;BA;F001;Tag der Arbeit\n"
            "2024-05-09;BA;F001;Himmelfahrt\n"
            "2024-05-19;BA;F002;Pfingstsonntag\n"
            "2024-05-20;BA;F001;Pfingstmontag\n"
            "2024-05-30;BA;F001;Fronleichnam\n"
            "2024-10-03;BA;F001;Tag der deutschen Einheit\n"
            "2024-11-01;BA;F001;Allerheiligen\n"
            "2024-12-24;BA;F003;Heiligabend\n"
            "2024-12-25;BA;F001;1. Weihnachtsfeiertag\n"
            "2024-12-26;BA;F001;2. Weihnachtsfeiertag\n"
            "2024-12-31;BA;F003;Silvester\n");
}

// By the law of the year: in date order, with Berlin's Frauentag (a Sunday in 2026).
TEST_F(CHolidaysToolTest, LawOfTheYearForBerlin2026) {
  const TRun run = Run("--law 2026 B");
  EXPECT_EQ(run.iExit, 0);
  EXPECT_EQ(run.sErr, "");
  EXPECT_EQ(run.sOut,
            "2026-01-01;B;F001;Neujahr\n"
            "2026-03-08;B;F002;Internationaler Frauentag\n"
            "2026-04-03;B;F001;Karfreitag\n"
            "2026-04-05;B;F002;Ostersonntag\n"
            "2026-04-06;B;F001;Ostermontag\n"
            "2026-05-01;B;F001;Tag der Arbeit\n"
            "2026-05-14;B;F001;Himmelfahrt\n"
            "2026-05-24;B;F002;Pfingstsonntag\n"
            "2026-05-25;B;F001;Pfingstmontag\n"
            "2026-10-03;B;F001;Tag der deutschen Einheit\n"
            "2026-12-24;B;F003;Heiligabend\n"
            "2026-12-25;B;F001;1. Weihnachtsfeiertag\n"
            "2026-12-26;B;F001;2. Weihnachtsfeiertag\n"
            "2026-12-31;B;F003;Silvester\n");
  // Without the option, the rule book: no Frauentag.
  EXPECT_EQ(Run("2026 B").sOut.find("03-08"), std::string::npos);
}

TEST_F(CHolidaysToolTest, LawKnowsSchleswigHolstein) {
  const TRun law = Run("--law 2018 SH");
  EXPECT_EQ(law.iExit, 0);
  EXPECT_EQ(law.sErr, "");
  EXPECT_NE(law.sOut.find("2018-10-31;SH;F001;Reformationstag\n"), std::string::npos);
  const TRun book = Run("2018 SH");
  EXPECT_NE(book.sErr.find("'SH'"), std::string::npos);
  EXPECT_EQ(book.sOut.find("Reformationstag"), std::string::npos);
}

TEST_F(CHolidaysToolTest, RegionAfterRegion) {
  const TRun run = Run("2025 CH AT");
  EXPECT_EQ(run.iExit, 0);
  const std::string& s = run.sOut;
  EXPECT_EQ(s.rfind("2025-01-01;CH;F001;Neujahr\n", 0), 0u);
  EXPECT_NE(s.find("2025-05-29;CH;F001;Auffahrt\n"), std::string::npos);
  EXPECT_NE(s.find("2025-10-26;AT;F002;Nationalfeiertag\n"), std::string::npos);
  EXPECT_LT(s.find(";CH;F001;Stefanstag"), s.find(";AT;"));
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 12 + 17);
}

TEST_F(CHolidaysToolTest, UnknownCodeGetsBaseSetWithANote) {
  const TRun run = Run("2024 ba");
  EXPECT_EQ(run.iExit, 0);
  EXPECT_EQ(std::count(run.sOut.begin(), run.sOut.end(), '\n'), 13);
  EXPECT_NE(run.sErr.find("'ba'"), std::string::npos);
}

TEST_F(CHolidaysToolTest, BadArgumentsGiveUsageAndExitCode2) {
  for (const char* pszArgs : {"", "2024", "0 BA", "10000 BA", "abc BA", "2024x BA", "-1 BA",
                              "'' BA", "2024 ''", "2024 'B;A'", "2024 BA 'x;y'", "--law",
                              "--law 2026", "2026 --law B", "--law --law 2026 B", "--LAW 2026 B"}) {
    const TRun run = Run(pszArgs);
    EXPECT_EQ(run.iExit, 2) << pszArgs;
    EXPECT_EQ(run.sOut, "") << pszArgs;
    EXPECT_NE(run.sErr.find("usage: holidays YEAR REGION"), std::string::npos) << pszArgs;
  }
}

// The law set claims the years from 1991 on: an earlier year is refused with --law, not
// guessed, while the rule book still answers it.
TEST_F(CHolidaysToolTest, LawRefusesYearsBeforeItsFirst) {
  struct TCase {
    const char* pszArgs;
    int iExit;
    const char* pszOutHas;  // nullptr: nothing on standard output
    const char* pszErrHas;  // nullptr: nothing on standard error
  };
  const TCase aCases[] = {
      {"--law 1990 B", 2, nullptr, "holidays: the law set begins with 1991; 1990 is before it"},
      {"--law 0990 B", 2, nullptr, "; 990 is before it"},
      {"--law 1 SH", 2, nullptr, "; 1 is before it"},
      {"1990 B", 0, "1990-10-03;B;F001;Tag der deutschen Einheit\n", nullptr},
      {"--law 1991 B", 0, "1991-11-20;B;F001;Buss- und Bettag\n", nullptr},
  };
  for (const TCase& c : aCases) {
    const TRun run = Run(c.pszArgs);
    EXPECT_EQ(run.iExit, c.iExit) << c.pszArgs;
    if (c.pszOutHas)
      EXPECT_NE(run.sOut.find(c.pszOutHas), std::string::npos) << c.pszArgs << "\n" << run.sOut;
    else
      EXPECT_EQ(run.sOut, "") << c.pszArgs;
    if (c.pszErrHas)
      EXPECT_NE(run.sErr.find(c.pszErrHas), std::string::npos) << c.pszArgs << "\n" << run.sErr;
    else
      EXPECT_EQ(run.sErr, "") << c.pszArgs;
  }
}

// Rejected arguments are echoed with their control characters as blanks, so an escape
// sequence in them cannot act on the terminal.
TEST_F(CHolidaysToolTest, RejectedArgumentsAreEchoedWithoutControlCharacters) {
  const TRun region = Run("2024 \"$(printf 'B\\033[2J\\007A')\"");
  EXPECT_EQ(region.iExit, 2);
  EXPECT_NE(region.sErr.find("bad REGION 'B [2J A'"), std::string::npos) << region.sErr;
  const TRun year = Run("\"$(printf '20\\03324')\" BA");
  EXPECT_NE(year.sErr.find("bad YEAR '20 24'"), std::string::npos) << year.sErr;
  for (const TRun* pRun : {&region, &year})
    EXPECT_TRUE(std::none_of(pRun->sErr.begin(), pRun->sErr.end(),
                             [](char c) { return c == '\x1b' || c == '\x07'; }));
}

}  // namespace
