// The console's message box: drawn on a real terminal (pty) and answered with single keys, and
// answered as closed at once when standard input is at its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <unistd.h>

#include "common/Globals.h"
#include "common/Translation.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/MessageBoxView.h"
#include "log/TerminalMessageView.h"
#include "platform/datetime/DateTime.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"
#include "tests/log/messages/MessageTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PipedChild.h"
#include "tests/support/PtyChild.h"
#include "tests/support/TempDir.h"

namespace {

// Code points of a UTF-8 line: its width on the terminal for the characters drawn here.
size_t Columns(const std::string& sUtf8) {
  size_t n = 0;
  for (unsigned char c : sUtf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  size_t iStart = 0, iEnd;
  while ((iEnd = s.find('\n', iStart)) != std::string::npos) {
    lines.push_back(s.substr(iStart, iEnd - iStart));
    iStart = iEnd + 1;
  }
  return lines;
}

TEST(TerminalView, RendersAnEvenFrameWithCaptionCountersTextAndButtons) {
  g_slTranslation.Clear();
  TGlobalMessageBox box;
  box.m_sProgramName = "DeduDor";
  box.Prepare(Cp1252("05.03.2024 14:07:09\r\nSoll die Größe wirklich geändert werden? ") +
                  std::string(80, 'x') + "\x1b[2J",
              0x24, "", "");
  box.m_bArrowsVisible = true;
  box.m_iMsgCnt = 3;
  box.m_iMsgAll = 4;
  const std::string sOut = GRenderMessageBox(box, 60, true);
  const std::vector<std::string> lines = Lines(sOut);
  ASSERT_GE(lines.size(), 7u) << sOut;
  for (const std::string& sLine : lines) EXPECT_EQ(Columns(sLine), 60u) << sLine;
  EXPECT_EQ(lines.front().find("┌─ (?) DeduDor "), 0u) << lines.front();
  EXPECT_NE(lines.front().find(" Mitteilung 3 von 4 ─┐"), std::string::npos) << lines.front();
  EXPECT_EQ(lines[1], "│ 05.03.2024 14:07:09" + std::string(56 - 19, ' ') + " │");
  EXPECT_NE(sOut.find("Größe wirklich"), std::string::npos) << "UTF-8 out";
  EXPECT_NE(sOut.find("[J]a    [N]ein"), std::string::npos);
  EXPECT_EQ(sOut.find('\x1b'), std::string::npos) << "control bytes of a text are not sent";
  EXPECT_NE(lines.back().find("Enter = Ja, Esc = Abbruch"), std::string::npos) << lines.back();
}

TEST(TerminalView, FrameStaysEvenForLongCaptionsNamedButtonsAndNarrowWidths) {
  g_slTranslation.Clear();
  TGlobalMessageBox box;
  box.m_sProgramName = std::string(150, 'C');
  box.Prepare(std::string(300, 'w') + "|" + std::string(5, ' '), 0x40,
              "Erster Knopf|Zweiter Knopf|Dritter Knopf|Vierter Knopf", "");
  box.m_bArrowsVisible = true;
  for (int iColumns : {1, 24, 40, 100}) {
    for (bool bButtons : {false, true}) {
      const std::string sOut = GRenderMessageBox(box, iColumns, bButtons);
      const size_t nExpected = static_cast<size_t>(std::max(iColumns, 24));
      for (const std::string& sLine : Lines(sOut)) EXPECT_EQ(Columns(sLine), nExpected) << sLine;
    }
    for (const std::string& sLine : Lines(GRenderPlainMessage("a|b", iColumns)))
      EXPECT_EQ(Columns(sLine), static_cast<size_t>(std::max(iColumns, 24))) << sLine;
  }
}

TEST(TerminalView, KeysChooseButtonsTable) {
  g_slTranslation.Clear();
  struct TCase {
    int iFlags;
    std::string sButtons;
    int iKey;
    int iResult;
  };
  const std::vector<TCase> cases = {
      {0x24, "", 'j', 6},
      {0x24, "", 'J', 6},
      {0x24, "", 'n', 7},
      {0x24, "", KEY_ENTER, 6},
      {0x24, "", KEY_ESCAPE, 2},
      {0x24, "", KEY_EOF, 2},
      {0x24, "", 'x', 0},
      {0x24, "", '2', 7},
      {0x24, "", '3', 0},
      {0x23, "", 'a', 2},
      {0x12, "", 'w', 4},
      {0x12, "", 'i', 5},
      {0x41, "", 'o', 1},
      {0x40, "Senden|Speichern", 's', -1},
      {0x40, "Senden|Speichern", '2', -2},
      {0x40, "Senden|Speichern", KEY_ENTER, -1},
      {0x24, "", 0xE4, 0},
      {0x24, "", KEY_UNKNOWN, 0},
  };
  for (const TCase& c : cases) {
    TGlobalMessageBox box;
    box.Prepare("Frage", c.iFlags, c.sButtons, "");
    EXPECT_EQ(GMessageBoxKeyResult(box, c.iKey), c.iResult)
        << "flags " << c.iFlags << " buttons " << c.sButtons << " key " << c.iKey;
  }
}

TEST(TerminalView, ArrowKeysBrowseWhenTheLogIsThere) {
  TGlobalMessageBox box;
  for (const char* psz : {"eins", "zwei"}) box.m_slLog.Add(psz);
  box.m_iLogIndex = 1;
  box.m_bArrowsVisible = true;
  EXPECT_EQ(GMessageBoxKeyResult(box, KEY_DOWN), 0);
  EXPECT_EQ(box.m_iLogIndex, 0);
  EXPECT_EQ(GMessageBoxKeyResult(box, KEY_UP), 0);
  EXPECT_EQ(box.m_iLogIndex, 1);
  box.m_bArrowsVisible = false;
  EXPECT_EQ(GMessageBoxKeyResult(box, KEY_DOWN), 0);
  EXPECT_EQ(box.m_iLogIndex, 1);
}

// The poll beat of the tests that watch it on a real terminal: long enough for a loaded
// machine to tell the beats apart, short enough that waiting for three costs nothing.
constexpr int POLL_TEST_INTERVAL_MS = 100;

class CTerminalViewProcessTest : public ::testing::Test {
protected:
  void SetUp() override { GSetMessageBoxView(nullptr); }
  // The console's set-up in the child: message reporting for "DeduDor", modeless box flags.
  std::function<int()> Console(std::function<int()> fnBody) {
    const std::string sDir = m_dir.Path();
    return [sDir, fnBody] {
      g_sStartDir = sDir;
      GMessageLogOpen(MSGBOX_MODELESS, "DeduDor");
      return fnBody();
    };
  }
  CTempDir m_dir;
};

TEST_F(CTerminalViewProcessTest, QuestionIsAnsweredWithOneKeyOnATerminal) {
  struct TCase {
    std::string sKeys;
    int iResult;
    std::string sAnswer;
  };
  const std::vector<TCase> cases = {
      {"n", 7, "→ Nein"}, {"J", 6, "→ Ja"}, {"\r", 6, "→ Ja"}, {"\x1b", 2, "→ geschlossen"}};
  for (const TCase& c : cases) {
    CPtyChild child(
        Console([] { return GMessageBox("Soll eine Oracledatenbank benutzt werden?", 0x24); }));
    const std::string sShown = child.ReadUntil("[N]ein");
    EXPECT_NE(sShown.find("Soll eine Oracledatenbank benutzt werden?"), std::string::npos);
    EXPECT_NE(sShown.find("┌─ (?) DeduDor"), std::string::npos) << sShown;
    child.Send(c.sKeys);
    EXPECT_EQ(child.Wait(), c.iResult) << "keys " << c.sKeys;
    EXPECT_NE(child.Rest().find(c.sAnswer), std::string::npos) << child.Rest();
  }
}

TEST_F(CTerminalViewProcessTest, NoticeDoesNotWait) {
  CPtyChild child(Console([] {
    const int iFirst = GMessageBox("Erster Hinweis", 0x40);
    const int iSecond = GMessageBox("Zweiter Hinweis", 0x40);
    return iFirst * 10 + iSecond;
  }));
  EXPECT_EQ(child.Wait(), 11);
  EXPECT_NE(child.Rest().find("Erster Hinweis"), std::string::npos);
  EXPECT_NE(child.Rest().find("Mitteilung 2 von 2"), std::string::npos) << child.Rest();
}

TEST_F(CTerminalViewProcessTest, QuestionAtEndOfInputAnswersClosed) {
  const TRunResult run = RunPiped(Console([] { return GMessageBox("Weiter?", 0x24); }), "");
  const std::string& sErr = run.sStderr;
  EXPECT_EQ(run.iExitCode, 2);
  EXPECT_NE(sErr.find("Weiter?"), std::string::npos) << sErr;
  EXPECT_NE(sErr.find("→ geschlossen"), std::string::npos) << sErr;
  EXPECT_EQ(Columns(Lines(sErr).front()), 72u) << "no terminal: 72 columns";
}

// The poll routine of a waiting question runs before the wait and then on the view's beat
// (2000 ms in the programs, shortened here) until the key comes; the key still answers at once.
TEST_F(CTerminalViewProcessTest, PollRoutineRunsOnTheTimerWhileAQuestionWaits) {
  CPtyChild child(Console([] {
    GSetMessageBoxView(std::make_unique<TTerminalMessageView>(TTerminalMessageView::TKeyReader{},
                                                              POLL_TEST_INTERVAL_MS));
    int iPolls = 0;
    const int iResult = GMessageBox("Weiter?", 0x24, "", "", 0, 0, [&iPolls](TGlobalMessageBox&) {
      WriteStderr("poll " + IntToStr(++iPolls) + "\n");
    });
    WriteChildResult(IntToStr(iPolls));
    return iResult;
  }));
  const std::string sShown = child.ReadUntil("poll 3");
  EXPECT_NE(sShown.find("poll 3"), std::string::npos) << sShown;
  child.Send("J");
  EXPECT_EQ(child.Wait(), 6) << child.Rest();
  EXPECT_GE(LeadingInt(child.Result()), 3);
}

// Keys at set times of a tick clock that only they move: a read with a time limit jumps the
// clock to the next key, or by the whole limit when no key comes within it. So a wait of
// seconds takes none.
class CScriptedKeys {
public:
  explicit CScriptedKeys(std::vector<std::pair<int64_t, int>> keys) : m_Keys(std::move(keys)) {}
  int Read(int iTimeoutMs) {
    if (m_iNext < m_Keys.size() && m_Keys[m_iNext].first <= m_iNow + iTimeoutMs) {
      m_iNow = std::max(m_iNow, m_Keys[m_iNext].first);
      return m_Keys[m_iNext++].second;
    }
    m_iNow += iTimeoutMs;
    return KEY_TIMEOUT;
  }
  int64_t m_iNow = 0;

private:
  std::vector<std::pair<int64_t, int>> m_Keys;
  size_t m_iNext = 0;
};

// The poll routine keeps the box's beat of 2000 ms from the start of the wait, whatever keys
// come in between: keys that answer nothing (a letter of no button, an arrow without a log, an
// unknown sequence) must not push it back.
TEST_F(CTerminalViewProcessTest, PollRoutineKeepsItsBeatWhateverKeysCome) {
  struct TCase {
    const char* pszName;
    std::vector<std::pair<int64_t, int>> keys;  // the last one answers
    int iPollMs;                                // how long the poll routine itself takes
    std::string sTicks;                         // when the poll routine ran
  };
  std::vector<std::pair<int64_t, int>> busyKeys;
  for (int64_t iAt = 500; iAt < 9000; iAt += 500)
    busyKeys.push_back({iAt, iAt % 1000 == 0 ? KEY_UNKNOWN : 'x'});
  busyKeys.push_back({9000, 'j'});
  const std::vector<TCase> cases = {
      {"no key until the answer", {{9000, 'j'}}, 0, "0 2000 4000 6000 8000"},
      {"a key every 500 ms", busyKeys, 0, "0 2000 4000 6000 8000"},
      {"arrows at the ends of the log",
       {{1900, KEY_UP}, {3900, KEY_DOWN}, {4100, 'n'}},
       0,
       "0 2000 4000"},
      // A routine longer than the interval: no calls piled up to catch up on.
      {"a slow poll routine", {{12000, 'j'}}, 2500, "0 4500 9000"},
  };
  for (const TCase& c : cases) {
    const TRunResult run = RunPiped(
        Console([&c] {
          auto pKeys = std::make_shared<CScriptedKeys>(c.keys);
          SetTickClock([pKeys] { return pKeys->m_iNow; });
          GSetMessageBoxView(std::make_unique<TTerminalMessageView>(
              [pKeys](int iTimeoutMs) { return pKeys->Read(iTimeoutMs); }));
          std::string sTicks;
          const int iResult = GMessageBox("Weiter?", 0x24, "", "", 0, 0, [&](TGlobalMessageBox&) {
            sTicks += (sTicks.empty() ? "" : " ") + std::to_string(pKeys->m_iNow);
            pKeys->m_iNow += c.iPollMs;
          });
          WriteChildResult(sTicks);
          return iResult;
        }),
        "");
    EXPECT_EQ(run.sResult, c.sTicks) << c.pszName;
    EXPECT_EQ(run.iExitCode, c.keys.back().second == 'n' ? 7 : 6) << c.pszName << run.sStderr;
  }
}

// A key read with a time limit: nothing consumed when the time runs out, the key afterwards.
TEST(TerminalKeys, ReadWithATimeLimit) {
  int aPipe[2];
  ASSERT_EQ(::pipe(aPipe), 0);
  EXPECT_EQ(ReadKeyFromWithin(aPipe[0], 0), KEY_TIMEOUT);
  EXPECT_EQ(::write(aPipe[1], "x", 1), 1);
  EXPECT_EQ(ReadKeyFromWithin(aPipe[0], 0), 'x');
  ::close(aPipe[1]);
  EXPECT_EQ(ReadKeyFromWithin(aPipe[0], 0), KEY_EOF);
  ::close(aPipe[0]);
}

}  // namespace
