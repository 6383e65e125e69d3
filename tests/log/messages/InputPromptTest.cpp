// GInputText and GInputDate in their terminal form, through a pty and at the end of input.

#include <gtest/gtest.h>

#include "log/InputPrompt.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PipedChild.h"
#include "tests/support/PtyChild.h"

namespace {

struct TTextCase {
  std::string sDefault;
  std::string sPasswordChar;
  std::string sTyped;
  std::string sAnswer;
};

TEST(InputPrompt, TextOnATerminal) {
  const std::vector<TTextCase> cases = {
      {"abc", "", "\r", "abc"},
      {"abc", "", "xyz\r", "xyz"},
      {"", "", "Müller\r", Cp1252("Müller")},
      {"alt", "*", "geheim\r", "geheim"},
  };
  for (const TTextCase& c : cases) {
    CPtyChild child([c] {
      WriteChildResult(GInputText("Name eingeben", c.sDefault, c.sPasswordChar));
      return 0;
    });
    const std::string sPrompt = child.ReadUntil("]: ");
    if (c.sPasswordChar.empty())
      EXPECT_NE(sPrompt.find("Name eingeben [" + c.sDefault + "]: "), std::string::npos) << sPrompt;
    else
      EXPECT_NE(sPrompt.find("Name eingeben [***]: "), std::string::npos) << sPrompt;
    // The prompt is written before the terminal stops echoing; a password typed ahead in that
    // moment would be echoed by the terminal itself. A user types after reading the prompt;
    // the test types once the echo is off. A line with echo needs no such wait: the terminal
    // keeps keys typed ahead for the read.
    if (!c.sPasswordChar.empty()) {
      ASSERT_TRUE(child.WaitForMode(true)) << "echo stays on";
    }
    child.Send(c.sTyped);
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(child.Result(), c.sAnswer) << c.sTyped;
    if (!c.sPasswordChar.empty()) {
      EXPECT_EQ((sPrompt + child.Rest()).find("geheim"), std::string::npos)
          << "no echo of a password";
    }
  }
}

TEST(InputPrompt, EndOfInputKeepsTheDefaultAndCancelsADate) {
  const TRunResult text = RunPiped(
      [] {
        WriteChildResult(GInputText("Host", "localhost", ""));
        return 0;
      },
      "");
  EXPECT_EQ(text.iExitCode, 0);
  EXPECT_EQ(text.sResult, "localhost");
  EXPECT_NE(text.sStderr.find("Host [localhost]: "), std::string::npos) << text.sStderr;

  const TRunResult date =
      RunPiped([] { return GInputDate("Ab wann?", EncodeDate(2024, 3, 5)) == 0 ? 0 : 1; }, "");
  EXPECT_EQ(date.iExitCode, 0) << "cancelled gives 0";
  EXPECT_NE(date.sStderr.find("Ab wann? [05.03.2024]: "), std::string::npos) << date.sStderr;
}

TEST(InputPrompt, DateIsCompletedAndAskedAgainWhenItIsNoDate) {
  struct TCase {
    std::string sTyped;
    std::string sExpected;  // dd.mm.yyyy of the result; "today" and "year" are filled in
  };
  const TDateTime dtToday = Date();
  const std::string sYear = FormatDateTime("yyyy", dtToday);
  const std::vector<TCase> cases = {
      {"\r", "05.03.2024"},
      {"h\r", DateToStr(dtToday)},
      {"5.3\r", "05.03." + sYear},
      {"31.02.2024\r1.1.2024\r", "01.01.2024"},
  };
  for (const TCase& c : cases) {
    CPtyChild child([] {
      const TDateTime dt =
          GInputDate(Cp1252("Änderung im Feld: \r\nName\r\n ab:"), EncodeDate(2024, 3, 5));
      WriteChildResult(dt == 0 ? "0" : FormatDateTime("dd.mm.yyyy hh:nn", dt));
      return 0;
    });
    const std::string sPrompt = child.ReadUntil("]: ");
    EXPECT_NE(sPrompt.find("Änderung im Feld: "), std::string::npos) << sPrompt;
    EXPECT_NE(sPrompt.find(" ab: [05.03.2024]: "), std::string::npos) << sPrompt;
    // One line at a time: the second answer is typed after the question was asked again.
    size_t iStart = 0, iEnd;
    while ((iEnd = c.sTyped.find('\r', iStart)) != std::string::npos) {
      if (iStart > 0) {
        EXPECT_NE(child.ReadUntil("]: ").find("Datum"), std::string::npos);
      }
      child.Send(c.sTyped.substr(iStart, iEnd + 1 - iStart));
      iStart = iEnd + 1;
    }
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(child.Result(), c.sExpected + " 00:00") << c.sTyped;
  }
}

}  // namespace

namespace {

std::string InstalledText(const std::string& sPrompt, const std::string& sDefault,
                          const std::string& sPasswordChar) {
  return "window:" + sPrompt + "|" + sDefault + "|" + sPasswordChar;
}

TDateTime InstalledDate(const std::string&, TDateTime dtDefault) { return dtDefault + 1; }

TEST(InputPrompt, InstalledDialogsTakeOverAndNullRestoresTheTerminal) {
  GSetInputDialogs(InstalledText, InstalledDate);
  EXPECT_EQ(GInputText("Host:", "alt", "*"), "window:Host:|alt|*");
  EXPECT_EQ(GInputDate("ab:", 100), 101);
  GSetInputDialogs(nullptr, nullptr);
  // Back at the terminal prompt, which keeps the default at the end of input.
  const TRunResult run = RunPiped(
      [] {
        WriteChildResult(GInputText("Host:", "alt", ""));
        return 0;
      },
      "");
  EXPECT_EQ(run.iExitCode, 0);
  EXPECT_NE(run.sStderr.find("Host: [alt]: "), std::string::npos) << run.sStderr;
  EXPECT_EQ(run.sResult, "alt");
}

}  // namespace
