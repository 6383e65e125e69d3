#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/tool/HolidaysTool.h"
#include "tests/support/PipedChild.h"

namespace {

struct TRun {
  int iExit = -1;
  std::string sOut, sErr;
};

using TArgs = std::vector<std::string>;

// The tool's entry, called as the program's main calls it.
TRun RunEntry(const TArgs& asArgs) {
  std::ostringstream out, err;
  TRun run;
  run.iExit = HolidaysRun(asArgs, out, err);
  run.sOut = out.str();
  run.sErr = err.str();
  return run;
}

// The built program, started directly with exactly these arguments.
TRun RunProgram(const TArgs& asArgs) {
  const std::string sProgram = std::string(VELQOR_BIN_DIR) + "/holidays";
  const TRunResult result = RunPiped(
      [&]() -> int {
        std::vector<char*> argv{const_cast<char*>(sProgram.c_str())};
        for (const std::string& s : asArgs) argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        execv(sProgram.c_str(), argv.data());
        _exit(127);
      },
      "", true);
  return {result.iExitCode, result.sStdout, result.sStderr};
}

std::string Shown(const TArgs& asArgs) {
  std::string s;
  for (const std::string& sArg : asArgs) s += "'" + sArg + "' ";
  return s;
}

// The program is the entry with the process around it: a listing, a usage error and a refused
// year come out of it byte for byte as out of the entry, with the same exit code.
TEST(HolidaysProgram, AnswersAsItsEntryDoes) {
  for (const TArgs& asArgs : {TArgs{"2024", "BA"}, TArgs{"2024"}, TArgs{"--law", "1990", "B"}}) {
    const TRun program = RunProgram(asArgs);
    const TRun entry = RunEntry(asArgs);
    EXPECT_EQ(program.iExit, entry.iExit) << Shown(asArgs);
    EXPECT_EQ(program.sOut, entry.sOut) << Shown(asArgs);
    EXPECT_EQ(program.sErr, entry.sErr) << Shown(asArgs);
  }
}

TEST(HolidaysTool, Bavaria2024InRuleOrder) {
  const TRun run = RunEntry({"2024", "BA"});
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
TEST(HolidaysTool, LawOfTheYearForBerlin2026) {
  const TRun run = RunEntry({"--law", "2026", "B"});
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
  EXPECT_EQ(RunEntry({"2026", "B"}).sOut.find("03-08"), std::string::npos);
}

TEST(HolidaysTool, LawKnowsSchleswigHolstein) {
  const TRun law = RunEntry({"--law", "2018", "SH"});
  EXPECT_EQ(law.iExit, 0);
  EXPECT_EQ(law.sErr, "");
  EXPECT_NE(law.sOut.find("2018-10-31;SH;F001;Reformationstag\n"), std::string::npos);
  const TRun book = RunEntry({"2018", "SH"});
  EXPECT_NE(book.sErr.find("'SH'"), std::string::npos);
  EXPECT_EQ(book.sOut.find("Reformationstag"), std::string::npos);
}

TEST(HolidaysTool, RegionAfterRegion) {
  const TRun run = RunEntry({"2025", "CH", "AT"});
  EXPECT_EQ(run.iExit, 0);
  const std::string& s = run.sOut;
  EXPECT_EQ(s.rfind("2025-01-01;CH;F001;Neujahr\n", 0), 0u);
  EXPECT_NE(s.find("2025-05-29;CH;F001;Auffahrt\n"), std::string::npos);
  EXPECT_NE(s.find("2025-10-26;AT;F002;Nationalfeiertag\n"), std::string::npos);
  EXPECT_LT(s.find(";CH;F001;Stefanstag"), s.find(";AT;"));
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 12 + 17);
}

TEST(HolidaysTool, UnknownCodeGetsBaseSetWithANote) {
  const TRun run = RunEntry({"2024", "ba"});
  EXPECT_EQ(run.iExit, 0);
  EXPECT_EQ(std::count(run.sOut.begin(), run.sOut.end(), '\n'), 13);
  EXPECT_NE(run.sErr.find("'ba'"), std::string::npos);
}

TEST(HolidaysTool, BadArgumentsGiveUsageAndExitCode2) {
  for (const TArgs& asArgs :
       {TArgs{}, TArgs{"2024"}, TArgs{"0", "BA"}, TArgs{"10000", "BA"}, TArgs{"abc", "BA"},
        TArgs{"2024x", "BA"}, TArgs{"-1", "BA"}, TArgs{"", "BA"}, TArgs{"2024", ""},
        TArgs{"2024", "B;A"}, TArgs{"2024", "BA", "x;y"}, TArgs{"--law"}, TArgs{"--law", "2026"},
        TArgs{"2026", "--law", "B"}, TArgs{"--law", "--law", "2026", "B"},
        TArgs{"--LAW", "2026", "B"}}) {
    const TRun run = RunEntry(asArgs);
    EXPECT_EQ(run.iExit, 2) << Shown(asArgs);
    EXPECT_EQ(run.sOut, "") << Shown(asArgs);
    EXPECT_NE(run.sErr.find("usage: holidays YEAR REGION"), std::string::npos) << Shown(asArgs);
  }
}

// The law set claims the years from 1991 on: an earlier year is refused with --law, not
// guessed, while the rule book still answers it.
TEST(HolidaysTool, LawRefusesYearsBeforeItsFirst) {
  struct TCase {
    TArgs asArgs;
    int iExit;
    const char* pszOutHas;  // nullptr: nothing on standard output
    const char* pszErrHas;  // nullptr: nothing on standard error
  };
  const TCase aCases[] = {
      {{"--law", "1990", "B"},
       2,
       nullptr,
       "holidays: the law set begins with 1991; 1990 is before it"},
      {{"--law", "0990", "B"}, 2, nullptr, "; 990 is before it"},
      {{"--law", "1", "SH"}, 2, nullptr, "; 1 is before it"},
      {{"1990", "B"}, 0, "1990-10-03;B;F001;Tag der deutschen Einheit\n", nullptr},
      {{"--law", "1991", "B"}, 0, "1991-11-20;B;F001;Buss- und Bettag\n", nullptr},
  };
  for (const TCase& c : aCases) {
    const TRun run = RunEntry(c.asArgs);
    EXPECT_EQ(run.iExit, c.iExit) << Shown(c.asArgs);
    if (c.pszOutHas)
      EXPECT_NE(run.sOut.find(c.pszOutHas), std::string::npos) << Shown(c.asArgs) << "\n"
                                                               << run.sOut;
    else
      EXPECT_EQ(run.sOut, "") << Shown(c.asArgs);
    if (c.pszErrHas)
      EXPECT_NE(run.sErr.find(c.pszErrHas), std::string::npos) << Shown(c.asArgs) << "\n"
                                                               << run.sErr;
    else
      EXPECT_EQ(run.sErr, "") << Shown(c.asArgs);
  }
}

// Rejected arguments are echoed with their control characters as blanks, so an escape
// sequence in them cannot act on the terminal.
TEST(HolidaysTool, RejectedArgumentsAreEchoedWithoutControlCharacters) {
  const TRun region = RunEntry({"2024",
                                "B\x1b[2J\x07"
                                "A"});
  EXPECT_EQ(region.iExit, 2);
  EXPECT_NE(region.sErr.find("bad REGION 'B [2J A'"), std::string::npos) << region.sErr;
  const TRun year =
      RunEntry({"20\x1b"
                "24",
                "BA"});
  EXPECT_NE(year.sErr.find("bad YEAR '20 24'"), std::string::npos) << year.sErr;
  for (const TRun* pRun : {&region, &year})
    EXPECT_TRUE(std::none_of(pRun->sErr.begin(), pRun->sErr.end(),
                             [](char c) { return c == '\x1b' || c == '\x07'; }));
}

}  // namespace
