// GMessageBox end to end with a real messages log in a temporary directory and a recording
// view: what is logged, what is shown, what is returned, and when an alarm record is written.

#include <gtest/gtest.h>

#include <regex>

#include "common/Translation.h"
#include "log/SysLog.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/log/messages/MessageTestSupport.h"

namespace {

// A log line is a blank, the date, the time with milliseconds and the text with every break as a
// bar; the shown text drops the milliseconds and puts the stamp on its own line above the text
// with its breaks restored.
TEST_F(CMessageReportingTest, LineBreaksAreLoggedAsBarsAndShownAsLines) {
  Open(MSGBOX_MODELESS);
  // A fixed clock makes the stamp known; it is reset right after so later tests read the real
  // time.
  SetClock([] { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45); });
  EXPECT_EQ(GMessageBox("Erste Zeile\r\nZweite Zeile|Dritte", 0x40), 1);
  SetClock({});

  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], " 05.03.2024 14:07:09:045 Erste Zeile|Zweite Zeile|Dritte");
  // The log lies in a Logs directory and is named after the program, here Test, followed by
  // Messages.log.
  EXPECT_NE(LogFile().find("/Logs/TestMessages.log"), std::string::npos) << LogFile();

  ASSERT_EQ(m_Shown.aShown.size(), 1u);
  EXPECT_EQ(m_Shown.aShown[0].sKind, "modeless");
  EXPECT_EQ(m_Shown.aShown[0].sText,
            "05.03.2024 14:07:09\r\nErste Zeile\r\nZweite Zeile\r\nDritte");
  EXPECT_EQ(m_Shown.aShown[0].sCaption, "Test");
}

TEST_F(CMessageReportingTest, TextIsTranslatedBeforeItIsLoggedAndShown) {
  Open(MSGBOX_MODELESS);
  g_slTranslation.Add("Fehler=Error");
  // Translation is applied before logging, so the log holds Error rather than Fehler.
  GMessageBox("Fehler:", 0x40);
  g_slTranslation.Clear();
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_TRUE(LogLines()[0].ends_with(" Error:")) << LogLines()[0];
}

TEST_F(CMessageReportingTest, NewMessageIsCountedAfterTheLoggedOnes) {
  Open(MSGBOX_MODELESS);
  // The counter of the new message is the number of logged lines including it, and with a log to
  // browse the arrows appear.
  for (const char* psz : {"eins", "zwei", "drei"}) GMessageBox(psz, 0x40);
  GMessageBox("vier", 0x40);
  EXPECT_EQ(LogLines().size(), 4u);
  EXPECT_EQ(GlobalMessageBox->m_iMsgCnt, 4);
  EXPECT_EQ(GlobalMessageBox->m_iMsgAll, 4);
  EXPECT_TRUE(GlobalMessageBox->m_bArrowsVisible);
}

// An empty text logs nothing and shows the last logged line, with the translated log name added to
// the caption after a dash.
TEST_F(CMessageReportingTest, EmptyTextBrowsesTheLastLoggedLine) {
  Open(MSGBOX_MODELESS);
  g_slTranslation.Add("Mitteilungsprotokoll=Message log");
  for (const char* psz : {"eins", "zwei"}) GMessageBox(psz, 0x40);
  m_Shown.iDefaultAnswer = 1;
  EXPECT_EQ(GMessageBox("", 0x40), 1);
  g_slTranslation.Clear();
  ASSERT_EQ(m_Shown.aShown.size(), 3u);
  EXPECT_EQ(m_Shown.aShown[2].sCaption, "Test - Message log");
  EXPECT_TRUE(m_Shown.aShown[2].sText.ends_with(" zwei")) << m_Shown.aShown[2].sText;
  EXPECT_EQ(LogLines().size(), 2u) << "a browse call logs nothing";
}

TEST_F(CMessageReportingTest, WithoutReadableLogTheArrowsHideAndCountersStay) {
  // Log-only flags with no caller log, then box flags 0, so the message is shown with no log
  // behind it.
  Open(MSGBOX_LOGONLY, nullptr);
  GlobalMessageBox->m_iBoxFlags = 0;  // shown, but there is no log to read
  m_Shown.iDefaultAnswer = 1;
  GMessageBox("Hinweis", 0x40);
  // Nothing to browse, so the arrows stay hidden, while the counter still reads 1.
  EXPECT_FALSE(GlobalMessageBox->m_bArrowsVisible);
  EXPECT_EQ(GlobalMessageBox->m_iMsgCnt, 1);
  ASSERT_EQ(m_Shown.aShown.size(), 1u);
  EXPECT_EQ(m_Shown.aShown[0].sText, "Hinweis") << "no log, no time stamp";
}

TEST_F(CMessageReportingTest, QuestionWaitsAndReturnsTheAnswer) {
  Open(MSGBOX_MODELESS);
  int iPolls = 0;
  m_Shown.iDefaultAnswer = 7;
  // Flags 4 ask Ja/Nein, which waits modally and returns the view's answer of 7.
  EXPECT_EQ(GMessageBox("Soll eine Oracledatenbank benutzt werden?", 4, "", "", 0, 0,
                        [&](TGlobalMessageBox&) { ++iPolls; }),
            7);
  EXPECT_EQ(iPolls, 1) << "the poll routine runs once before the wait";
  EXPECT_FALSE(GlobalMessageBox->m_pfnPoll) << "and is forgotten afterwards";
  ASSERT_EQ(m_Shown.aShown.size(), 1u);
  EXPECT_EQ(m_Shown.aShown[0].sKind, "modal");
  EXPECT_EQ(m_Shown.aShown[0].iButtonCount, 2);
}

// Under modeless box flags one button is shown modeless and returns 1 at once, while two or more
// wait modally for the view's answer; under box flags 1 a message waits unless MSG_MODELESS is set
// and it has one button; log-only by box or message flags shows nothing and returns 1; in every
// case the box ends hidden.
TEST_F(CMessageReportingTest, DisplayDecisionTable) {
  struct TCase {
    int iBoxFlags;
    int iFlags;
    std::string sButtons;
    std::string sKind;  // what the view was asked; "" = nothing shown
    int iResult;
  };
  const std::vector<TCase> cases = {
      {MSGBOX_MODELESS, 0x40, "", "modeless", 1},
      {MSGBOX_MODELESS, 0, "", "modeless", 1},
      {MSGBOX_MODELESS, 0x41, "", "modal", 5},
      {MSGBOX_MODELESS, 0x40, "Eins", "modeless", 1},
      {MSGBOX_MODELESS, 0x40, "Eins|Zwei", "modal", 5},
      {1, 0x40, "", "modal", 5},
      {1, 0x40 | MSG_MODELESS, "", "modeless", 1},
      {1, 0x24 | MSG_MODELESS, "", "modal", 5},
      {1, 0x40 | MSG_LOGONLY, "", "", 1},
      {MSGBOX_LOGONLY, 0x24, "", "", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.iBoxFlags) + " flags " + std::to_string(c.iFlags) +
                 " buttons " + c.sButtons);
    m_Shown.aShown.clear();
    // Each case opens reporting with its own caller log in the temporary directory.
    CSysLog log(m_dir.File("caller.log"), "");
    Open(c.iBoxFlags, &log);
    m_Shown.iDefaultAnswer = 5;
    EXPECT_EQ(GMessageBox("Text", c.iFlags, c.sButtons), c.iResult);
    if (c.sKind.empty()) {
      EXPECT_TRUE(m_Shown.aShown.empty());
    } else {
      ASSERT_EQ(m_Shown.aShown.size(), 1u);
      EXPECT_EQ(m_Shown.aShown[0].sKind, c.sKind);
    }
    EXPECT_FALSE(GlobalMessageBox->m_bVisible);
  }
}

// While the box is up, a second message goes to the plain dialog: it returns 1 even for Ja/Nein,
// leaves the box's caption alone and is still logged.
TEST_F(CMessageReportingTest, MessageWhileTheBoxIsUpGoesToThePlainDialog) {
  Open(MSGBOX_MODELESS);
  GMessageBox("Erste", 0x24, "", "", 0, 0, [](TGlobalMessageBox&) {});
  GlobalMessageBox->m_bVisible = true;  // as while a question waits
  GlobalMessageBox->m_sCaption = "unchanged";
  m_Shown.aShown.clear();
  EXPECT_EQ(GMessageBox("Zweite|Zeile", 0x24), 1);
  ASSERT_EQ(m_Shown.aShown.size(), 1u);
  EXPECT_EQ(m_Shown.aShown[0].sKind, "plain");
  EXPECT_TRUE(m_Shown.aShown[0].sText.ends_with("\r\nZweite\r\nZeile")) << m_Shown.aShown[0].sText;
  EXPECT_EQ(GlobalMessageBox->m_sCaption, "unchanged");
  EXPECT_EQ(LogLines().size(), 2u) << "it is logged all the same";
}

TEST_F(CMessageReportingTest, LostConnectionSilencesEverythingUnlessUnattended) {
  Open(MSGBOX_MODELESS);
  // With the connection lost a message returns 0 and neither shows nor logs anything; once
  // unattended, it logs and returns the view's answer.
  g_bDbConnectionLost = true;
  m_Shown.iDefaultAnswer = 6;
  EXPECT_EQ(GMessageBox("Frage?", 0x24), 0);
  EXPECT_TRUE(m_Shown.aShown.empty());
  EXPECT_TRUE(LogLines().empty());
  g_bUnattended = true;
  EXPECT_EQ(GMessageBox("Frage?", 0x24), 6);
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(CMessageReportingTest, FirstMessageCreatesTheBoxWithoutLogWhenNothingWasOpened) {
  // The box exists from earlier tests; reopen it the way the first message does.
  GMessageLogOpen(1, "", nullptr);
  // Box flags 1 and no program name give the bare name Messages.log.
  EXPECT_EQ(GlobalMessageBox->m_iBoxFlags, 1);
  EXPECT_EQ(GlobalMessageBox->m_sLogFileName, "Messages.log");
}

// An alarm case: box flags, message flags, alarm group and level, and whether exactly one alarm
// record is expected.
struct TAlarmCase {
  int iBoxFlags;
  int iFlags;
  int iGroup;
  int iLevel;
  bool bAlarm;
};

TEST_F(CMessageReportingTest, AlarmDecisionTable) {
  // An alarm is written only for a log-only message with MSG_ALARM, without MSG_NOALARM, and with
  // nonzero group and level; a shown message writes none.
  const std::vector<TAlarmCase> cases = {
      {1, MSG_LOGONLY | MSG_ALARM, 3, 2, true},
      {MSGBOX_LOGONLY, MSG_ALARM, 3, 2, true},
      {1, MSG_LOGONLY | MSG_ALARM | MSG_NOALARM, 3, 2, false},
      {1, MSG_LOGONLY, 3, 2, false},
      {1, MSG_LOGONLY | MSG_ALARM, 0, 2, false},
      {1, MSG_LOGONLY | MSG_ALARM, 3, 0, false},
      {MSGBOX_MODELESS, MSG_ALARM, 3, 2, false},  // shown messages write no alarm
  };
  std::vector<TAlarmRequest> requests;
  for (const TAlarmCase& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.iBoxFlags) + " flags " + std::to_string(c.iFlags) +
                 " group " + std::to_string(c.iGroup) + " level " + std::to_string(c.iLevel));
    CSysLog log(m_dir.File("caller.log"), "");
    Open(c.iBoxFlags, &log);
    // The program name becomes the sender of the record.
    GlobalMessageBox->m_sProgramName = "Sender";
    requests.clear();
    // Records are captured instead of inserted and cleared per case, so each case counts only its
    // own.
    g_pfnAlarmInsert = [&](const TAlarmRequest& r) { requests.push_back(r); };
    // The current Bnr is copied into the record, then reset so it does not reach later tests.
    g_dCurrentBnr = 42;
    SetClock([] { return EncodeDate(2024, 3, 5) + EncodeTime(8, 0, 0, 0); });
    // Every case returns 1, being either log-only or a single OK button.
    EXPECT_EQ(GMessageBox(Cp1252("Tür offen"), c.iFlags, "", "", c.iGroup, c.iLevel), 1);
    SetClock({});
    g_dCurrentBnr = 0;
    // The two predicates are checked against the table as well as the record itself.
    EXPECT_EQ(GWantsAlarm(c.iFlags, c.iGroup, c.iLevel) && GIsLogOnly(c.iBoxFlags, c.iFlags),
              c.bAlarm);
    ASSERT_EQ(requests.size(), c.bAlarm ? 1u : 0u);
    if (!c.bAlarm) continue;
    const TAlarmRequest& r = requests[0];
    // Type 1 and a second group of 0 are fixed, group and level come from the call, and the info
    // text is the stamp without milliseconds, a CRLF and the text as passed.
    EXPECT_EQ(r.iAlarmTyp, 1);
    EXPECT_EQ(r.iAlarmGruppe, c.iGroup);
    EXPECT_EQ(r.iAlarmGruppe2, 0);
    EXPECT_EQ(r.iAlarmStufe, c.iLevel);
    EXPECT_DOUBLE_EQ(r.dtDatzeit, EncodeDate(2024, 3, 5) + EncodeTime(8, 0, 0, 0));
    EXPECT_DOUBLE_EQ(r.dBnr, 42);
    EXPECT_EQ(r.sSender, "Sender");
    EXPECT_EQ(r.sInfoText, "05.03.2024 08:00:00\r\n" + Cp1252("Tür offen"));
    // The remaining numbers are checked together through their sum.
    EXPECT_EQ(r.iTnr + r.iTuerNr + r.iAuswNr + r.iCode + r.iAlNr, 0);
    EXPECT_FALSE(r.bAussen);
  }
}

TEST_F(CMessageReportingTest, LogOnlyWithoutSuppliedLogWritesNothingAndReturns1) {
  // Log-only with no caller log: no messages log is opened, nothing is shown and the result is 1.
  Open(MSGBOX_LOGONLY, nullptr);
  EXPECT_EQ(GMessageBox("Text", 0x24), 1);
  EXPECT_TRUE(m_Shown.aShown.empty());
  EXPECT_EQ(GlobalMessageBox->m_pMessageLog, nullptr);
}

// Recreating resets the box in place and keeps only what the view set: screen height, pixels per
// inch and the text width function.
TEST_F(CMessageReportingTest, RecreatedBoxStartsAfreshButKeepsWhatTheViewSetUp) {
  Open(MSGBOX_MODELESS);
  for (const char* psz : {"eins", "zwei"}) GMessageBox(psz, 0x40);
  GlobalMessageBox->m_iScreenHeight = 600;
  GlobalMessageBox->m_iPixelsPerInch = 120;
  GlobalMessageBox->m_pfnTextWidth = [](const std::string& s) {
    return static_cast<int>(s.size()) * 9;
  };

  TGlobalMessageBox& box = GRecreateGlobalMessageBox();
  EXPECT_EQ(&box, GlobalMessageBox.get());
  EXPECT_EQ(box.m_pMessageLog, nullptr);
  EXPECT_EQ(box.m_iBoxFlags, 0);
  EXPECT_EQ(box.m_sProgramName, "");
  EXPECT_EQ(box.m_slLog.Count(), 0);
  EXPECT_EQ(box.m_iScreenHeight, 600);
  EXPECT_EQ(box.m_iPixelsPerInch, 120);
  EXPECT_EQ(box.m_pfnTextWidth("abc"), 27);

  // Opened again, it reads the same log on.
  Open(MSGBOX_MODELESS);
  GMessageBox("drei", 0x40);
  // Reopening continues the same log file, so the counter goes on to 3.
  EXPECT_EQ(LogLines().size(), 3u);
  EXPECT_EQ(GlobalMessageBox->m_iMsgCnt, 3);

  const TGlobalMessageBox defaults;  // the next tests lay out with the model's own measures
  // The box is global and outlives this test, so the model's own measures are put back.
  GlobalMessageBox->m_iScreenHeight = defaults.m_iScreenHeight;
  GlobalMessageBox->m_iPixelsPerInch = defaults.m_iPixelsPerInch;
  GlobalMessageBox->m_pfnTextWidth = defaults.m_pfnTextWidth;
}

}  // namespace
