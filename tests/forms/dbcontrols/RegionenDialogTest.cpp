// The regions' maintenance window on a demo database (dbinit --demo), driven offscreen by keys
// and clicks; what it saved is read back through a separate connection.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <string>

#include "common/Globals.h"
#include "config/ConfigTable.h"
#include "db/DataModules.h"
#include "db/DeltaHandler.h"
#include "dialogs/regionen/HolidayCalendarView.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "forms/Rights.h"
#include "forms/dbcontrols/DBValComboBox.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "schema/DbInit.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/OtherProgram.h"
#include "tests/forms/dbcontrols/QtTestApp.h"
#include "tests/support/RecordedMessages.h"

namespace {

class CRegionenDialogTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    TDbInitOptions options = GDbInitDefaults();
    options.sFile = m_sDbFile;
    options.bDemo = true;
    options.bForce = true;
    GDbInitCreate(options);
    ConnectEmbedded();
    g_sAdminName = "ADMIN";
    g_sPasswordKey = options.sPasswordKey;
    LogIn(options.sAdminName, options.sAdminPassword);
  }
  void TearDown() override {
    LogIn("", "");
    g_sAdminName.clear();
    g_sPasswordKey.clear();
    CDbTest::TearDown();
  }
  static void LogIn(const std::string& sUser, const std::string& sPassword) {
    g_sCurrentUser = sUser;
    g_sCurrentPassword = sPassword;
  }
  static void TypeInto(QLineEdit& edit, const char* pszText) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, pszText);
  }
  std::string RegionRow(const char* pszCode) const {
    return Scalar("select BEZ || '|' || KALENDER from PZBUNDES where BUNDESLAND = '" +
                  std::string(pszCode) + "'");
  }
  std::string AuditRows() const {
    return Scalar(
        "select group_concat(FUNKTION || ' ' || NR || ' ' || FELD || ' ' || INFO, '; ') from "
        "(select * from GLLOG where TABELLE = 'PZBUNDES' order by rowid)");
  }

  CRecordedMessages m_Messages;
};

TEST_F(CRegionenDialogTest, SavesTheEditedRegionWithItsAuditRows) {
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.MaySave());
  ASSERT_TRUE(dialog.SelectRegion("BA"));
  EXPECT_EQ(dialog.NameEdit().text(), "Bayern");
  EXPECT_EQ(dialog.CalendarBox().currentText(), "Ja");

  TypeInto(dialog.NameEdit(), "Freistaat Bayern");
  dialog.CalendarBox().setFocus();
  QTest::keyClick(&dialog.CalendarBox(), Qt::Key_Down);
  EXPECT_EQ(dialog.CalendarBox().currentText(), "Nein");
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  ProcessEvents();

  EXPECT_EQ(dialog.StatusText(), "Gespeichert.") << dialog.StatusText().toStdString();
  EXPECT_EQ(RegionRow("BA"), "Freistaat Bayern|0");
  EXPECT_EQ(AuditRows(), Cp1252("32 BA; BUNDESLAND BA -> Keine Änderung; "
                                "32 BA; BEZ Bayern -> Freistaat Bayern; 32 BA; KALENDER 1 -> 0"));
  EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION <> 2 and BNR is not null"), "3");
  EXPECT_FALSE(dialog.Regions().Modified());
  const int iRow = dialog.Regions().RecNo() - 1;
  EXPECT_EQ(dialog.RegionList().item(iRow, 1)->text(), "Freistaat Bayern");
  EXPECT_EQ(dialog.RegionList().item(iRow, 2)->text(), "Nein");
  EXPECT_TRUE(m_Messages.Texts().empty());
}

TEST_F(CRegionenDialogTest, AFailedSaveLeavesTheDatabaseAsItWasAndTheEditsPending) {
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectRegion("HH"));
  TypeInto(dialog.NameEdit(), "Hansestadt Hamburg");
  dialog.CodeEdit().setFocus();
  dialog.CodeEdit().selectAll();
  QTest::keyClick(&dialog.CodeEdit(), Qt::Key_Delete);  // the code is NOT NULL in PZBUNDES
  EXPECT_EQ(dialog.CodeEdit().palette().color(QPalette::Base), DBCONTROLS_SIGNAL_COLOUR);
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  ProcessEvents();

  EXPECT_EQ(RegionRow("HH"), "Hamburg|1");
  EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION <> 2"), "0");  // 2: the opening
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES where BUNDESLAND is null or BEZ like 'Hanse%'"),
            "0");
  EXPECT_TRUE(dialog.StatusText().startsWith(QString::fromUtf8("Nicht gespeichert")))
      << dialog.StatusText().toStdString();
  ASSERT_EQ(m_Messages.Texts().size(), 1u);
  EXPECT_TRUE(dialog.Regions().Modified());
  EXPECT_EQ(dialog.NameEdit().text(), "Hansestadt Hamburg");
  EXPECT_EQ(dialog.Regions().FieldByName("BEZ").AsString(), "Hansestadt Hamburg");

  // Mended, the same edits are saved.
  TypeInto(dialog.CodeEdit(), "HH");
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(RegionRow("HH"), "Hansestadt Hamburg|1");
}

TEST_F(CRegionenDialogTest, OnlyAUserWithTheUpdateRightMaySave) {
  struct TCase {
    const char* pszUser;
    const char* pszPassword;
    bool bMaySave;
  } const aCases[] = {
      {"ADMIN", "falsch", false},
      {"", "", false},
      {"ADMIN", DBINIT_DEFAULT_ADMIN_PASSWORD, true},  // last: it changes the database
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszUser + std::string("/") + c.pszPassword);
    LogIn(c.pszUser, c.pszPassword);
    TRegionenDialog dialog;
    dialog.LoadRegions();
    ShowActive(dialog);
    EXPECT_EQ(dialog.MaySave(), c.bMaySave);
    EXPECT_EQ(dialog.SaveButton().isEnabled(), c.bMaySave);
    ASSERT_TRUE(dialog.SelectRegion("BA"));
    TypeInto(dialog.NameEdit(), "X");
    EXPECT_EQ(dialog.NameEdit().text(), c.bMaySave ? "X" : "Bayern");
    EXPECT_EQ(dialog.Save(), c.bMaySave);
    EXPECT_EQ(RegionRow("BA"), c.bMaySave ? "X|1" : "Bayern|1");
  }
}

TEST_F(CRegionenDialogTest, TheHolidayCheckFillsTheCalendarShownForTheRegion) {
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectRegion("BA"));
  dialog.YearBox().setValue(YearOf(Date()));
  EXPECT_TRUE(dialog.CalendarView().Holidays().empty());
  dialog.CheckHolidays();
  const std::string sYear = IntToStr(YearOf(Date()));
  const std::string sStored =
      Scalar("select count(*) from PZKALEND where BUNDESLAND = 'BA' and DATUM >= '" + sYear +
             "-01-01' and DATUM < '" + sYear + "-12-32'");
  EXPECT_GE(StrToInt(sStored), 5);
  EXPECT_EQ(IntToStr(static_cast<int>(dialog.CalendarView().Holidays().size())), sStored);
  EXPECT_EQ(dialog.CalendarView().Holidays().at(101).sName, "Neujahr");
  EXPECT_EQ(Scalar("select count(distinct BUNDESLAND) from PZKALEND"),
            Scalar("select count(*) from PZBUNDES where KALENDER = '1'"));
}

TEST_F(CRegionenDialogTest, ASaveOverAnotherUsersChangeIsRefusedAndOffersToReload) {
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectRegion("BA"));
  // A second window, in another program, renamed the region after this one read it.
  ASSERT_EQ(RunInOtherProgram(m_sDbFile,
                              "update PZBUNDES set BEZ = 'Freistaat Bayern' where "
                              "BUNDESLAND = 'BA'"),
            0);
  TypeInto(dialog.NameEdit(), "Bayern (Land)");
  m_Messages.aAnswers.push_back(ID_YES);  // read the regions again
  EXPECT_FALSE(dialog.Save());

  EXPECT_EQ(RegionRow("BA"), "Freistaat Bayern|1");
  EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION <> 2"), "0");  // 2: the opening
  ASSERT_EQ(m_Messages.aShown.size(), 1u);
  EXPECT_NE(m_Messages.aShown[0].sText.find(Cp1252(RECORD_CHANGED_TEXT)), std::string::npos);
  EXPECT_NE(m_Messages.aShown[0].sText.find("neu laden?"), std::string::npos);
  EXPECT_EQ(dialog.NameEdit().text(), "Freistaat Bayern");
  EXPECT_FALSE(dialog.Regions().Modified());
}

TEST_F(CRegionenDialogTest, TheHolidayCheckCountsOnlyTheRowsItStoredItself) {
  ShortenLockWait();
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  const int iBefore = StrToInt(Scalar("select count(*) from PZKALEND"));
  // Another console stores rows of its own meanwhile: it holds the write lock until this
  // window first waits for it.
  COtherProgram other(m_sDbFile,
                      "insert into PZKALEND(DATUM, BUNDESLAND, TAGESART, BEZ) values "
                      "('2000-01-01T00:00:00.000', 'BA', 'F001', 'Neujahr'), "
                      "('2000-01-06T00:00:00.000', 'BA', 'F001', 'Epiphanias')");
  SetSleep([&](int) { other.Release(); });
  dialog.CheckHolidays();
  const int iAfter = StrToInt(Scalar("select count(*) from PZKALEND"));
  ASSERT_GT(iAfter - iBefore, 2);
  EXPECT_EQ(dialog.StatusText().toStdString(),
            ToUtf8(Cp1252("Feiertagskalender geprüft (") + IntToStr(YearOf(Date()) - 1) + " bis " +
                   IntToStr(YearOf(Date()) + 1) + "): " + IntToStr(iAfter - iBefore - 2) +
                   Cp1252(" Einträge erzeugt.")));
}

TEST_F(CRegionenDialogTest, IsADialogFormThatReopensWhereTheUserLeftItAndClosesWithEscape) {
  int iFrameHeight = 0;  // what is saved: the outer height, frame included
  {
    TRegionenDialog dialog;
    EXPECT_EQ(dialog.Caption(),
              std::string("Regionen und Feiertagskalender ") + DIALOG_VERSION_TEXT);
    EXPECT_GE(dialog.m_slTexts.IndexOf(Cp1252("Ausgewählte Region")), 0);
    EXPECT_GE(dialog.m_slTexts.IndexOf("&Speichern"), 0);
    dialog.LoadRegions();
    ShowActive(dialog);
    dialog.move(41, 52);
    dialog.resize(dialog.width(), 760);  // wider may not fit the offscreen desktop
    iFrameHeight = dialog.frameGeometry().height();
  }
  EXPECT_EQ(GConfigRead("WPOS_X_Regionen und Feiertagskalender"), "41");
  EXPECT_EQ(GConfigRead("WPOS_H_Regionen und Feiertagskalender"), std::to_string(iFrameHeight));
  EXPECT_EQ(
      Scalar(
          "select count(*) from GLLOG where FUNKTION = 2 and INFO = 'Regionen und Feiertagskalender'"),
      "1")
      << "opening the window is audited";

  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  EXPECT_EQ(dialog.pos(), QPoint(41, 52));
  EXPECT_EQ(dialog.height(), 760);
  // The arrows stay with the controls: Down in the list moves to the next region.
  ASSERT_TRUE(dialog.SelectRegion("BA"));
  dialog.RegionList().setFocus();
  QTest::keyClick(&dialog.RegionList(), Qt::Key_Down);
  EXPECT_EQ(dialog.CodeEdit().text(), "BA2");
  EXPECT_TRUE(dialog.RegionList().hasFocus());
  // Escape in a changed field gives the stored value back; only the next one closes.
  TypeInto(dialog.NameEdit(), "Y");
  QTest::keyClick(&dialog.NameEdit(), Qt::Key_Escape);
  EXPECT_EQ(dialog.NameEdit().text(), "Bayern (mit Mariae Himmelfahrt)");
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog.NameEdit(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), MR_CANCEL);
}

TEST_F(CRegionenDialogTest, TheProgramLogsInAndWritesTheScreenshots) {
  const QString sDir = QString::fromStdString(m_pDir->Path() + "/bilder");
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("VELQOR_USER_PASSWORD", DBINIT_DEFAULT_ADMIN_PASSWORD);
  environment.insert("ASAN_OPTIONS", "detect_leaks=0");
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(QString::fromStdString(m_pDir->Path()));
  program.start(QString(VELQOR_BIN_DIR) + "/regionen",
                {"--user", "ADMIN", "--screenshots", sDir, QString::fromStdString(m_sDbFile)});
  ASSERT_TRUE(program.waitForFinished(120000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  for (const char* pszName : {"regionen.png", "regionen-pflichtfeld.png", "dbcontrols.png"})
    EXPECT_GT(QFileInfo(sDir + "/" + pszName).size(), 1000) << pszName;
  // Logged in as the administrator, the program ran the holiday check; it changed nothing
  // else (the audit row of opening the window aside).
  EXPECT_NE(Scalar("select count(*) from PZKALEND"), "0");
  EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION <> 2"), "0");
  EXPECT_EQ(RegionRow("BA"), "Bayern|1");
}

}  // namespace
