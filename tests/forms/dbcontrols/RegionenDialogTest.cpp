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
#include "common/Translation.h"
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
#include "tests/dialogs/RegionenFixture.h"
#include "tests/forms/dbcontrols/QtTestApp.h"
#include "tests/support/RecordedMessages.h"

namespace {

// TypeInto gives the control focus first and selects everything, so that the typed text replaces
// the whole value, as a user's typing would.
class CRegionenDialogTest : public CRegionenFixture {
protected:
  static void TypeInto(QLineEdit& edit, const char* pszText) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, pszText);
  }
  // Joins every GLLOG row for PZBUNDES into one string, "FUNKTION NR FELD INFO" separated by "; ".
  // The subquery orders them by rowid, so they appear in the order they were written.
  std::string AuditRows() const {
    return Scalar(
        "select group_concat(FUNKTION || ' ' || NR || ' ' || FELD || ' ' || INFO, '; ') from "
        "(select * from GLLOG where TABELLE = 'PZBUNDES' order by rowid)");
  }
};

// The name is typed and the box goes from "Ja" to "Nein". Saving writes one audit row per field
// with FUNKTION 32, including the unchanged code ("Keine Änderung"), and each of these three rows
// carries a BNR. RecNo counts from 1 and the list's rows from 0, so the saved record's row in the
// list is RecNo() - 1.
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

// An empty code breaks PZBUNDES's NOT NULL, and the control already shows the signal before
// saving. The failed save writes no row and no audit row other than the opening's (FUNKTION 2),
// and it keeps the typed name pending in the dataset.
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

// The wrong password comes first and the right one last, because only the last case writes.
// Without the right, the typed "X" does not reach the edit, and Save returns false.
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

// The year box is set to the current year before the check. The calendar view then shows as many
// holidays as PZKALEND holds for BA in that year. "-12-32" is compared as a string, so the range
// takes in every December date. The last check asks that as many regions have calendar rows as
// have KALENDER '1'.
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

// The other program changes the row after this window has read it. ID_YES is queued before Save,
// so the question about reloading is answered yes. After that, the edit shows the other program's
// name and nothing is left pending.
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
  EXPECT_EQ(m_Messages.aShown[0].sText.rfind(
                Cp1252("Nicht gespeichert, die Änderungen bleiben offen. Ein anderer Benutzer "
                       "hat den Datensatz inzwischen geändert oder gelöscht."),
                0),
            0u)
      << m_Messages.aShown[0].sText;
  EXPECT_NE(m_Messages.aShown[0].sText.find(Cp1252(RECORD_CHANGED_TEXT)), std::string::npos);
  EXPECT_NE(m_Messages.aShown[0].sText.find("neu laden?"), std::string::npos);
  EXPECT_EQ(dialog.NameEdit().text(), "Freistaat Bayern");
  EXPECT_FALSE(dialog.Regions().Modified());
}

// The other program holds the write lock until the sleep hook releases it at this window's first
// wait for the lock. Its 2 rows are then subtracted from the count: if 20 rows were added in all,
// the status says 18. The years checked run from the year before the current one to the year
// after.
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

// The window's position and its outer height are saved when the first dialog is destroyed at the
// end of its block. The second dialog reopens at (41, 52) with height 760. The opening of the
// window is audited once, as FUNKTION 2 with the caption as INFO.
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
  // Down in the list moves to the next region, BA2, and the focus stays in the list.
  EXPECT_EQ(dialog.CodeEdit().text(), "BA2");
  EXPECT_TRUE(dialog.RegionList().hasFocus());
  // Escape in a changed field gives the stored value back; only the next one closes.
  TypeInto(dialog.NameEdit(), "Y");
  // The first Escape gives back BA2's stored name; only the second closes the window, with
  // MR_CANCEL.
  QTest::keyClick(&dialog.NameEdit(), Qt::Key_Escape);
  EXPECT_EQ(dialog.NameEdit().text(), "Bayern (mit Mariae Himmelfahrt)");
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog.NameEdit(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), MR_CANCEL);
}

// The database refuses to write (a read-only file, a full disk): the check says what failed, in
// the error colour, and gives the window's own advice, not the console's key.
TEST_F(CRegionenDialogTest, AHolidayCheckThatCannotWriteSaysWhatFailedInTheErrorColour) {
  // The trigger is created through another connection and refuses every insert into PZKALEND with
  // the driver's text. The check has to report it after "Meldung der Datenbank: ", show it in the
  // error colour, and store nothing.
  OtherConnection()->Execute(
      "create trigger REFUSE before insert on PZKALEND begin select raise(abort, 'attempt to "
      "write a readonly database'); end");
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  QTest::mouseClick(&dialog.CheckButton(), Qt::LeftButton);

  const std::string sStatus = Cp1252(dialog.StatusText().toStdString());
  EXPECT_EQ(sStatus.find(Cp1252("Einträge erzeugt")), std::string::npos) << ToUtf8(sStatus);
  EXPECT_EQ(sStatus.rfind(Cp1252("Feiertagskalender unvollständig: "), 0), 0u) << ToUtf8(sStatus);
  EXPECT_NE(sStatus.find("attempt to write a readonly database"), std::string::npos);
  EXPECT_LT(sStatus.find("Meldung der Datenbank: "),
            sStatus.find("attempt to write a readonly database"));
  EXPECT_TRUE(dialog.StatusIsError());
  EXPECT_EQ(dialog.StatusColour(), QColor(170, 0, 0));
  ASSERT_EQ(m_Messages.Texts().size(), 1u);
  // The message names the window's button instead of any key.
  EXPECT_EQ(m_Messages.Texts()[0].find("Taste"), std::string::npos) << m_Messages.Texts()[0];
  EXPECT_NE(m_Messages.Texts()[0].find(Cp1252("„Feiertage prüfen und erzeugen“")),
            std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");

  // Once it can write, the same button reports in the normal colour.
  OtherConnection()->Execute("drop trigger REFUSE");
  QTest::mouseClick(&dialog.CheckButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog.StatusText().contains(QString::fromUtf8("Einträge erzeugt")));
  EXPECT_FALSE(dialog.StatusIsError());
  EXPECT_NE(dialog.StatusColour(), QColor(170, 0, 0));
}

// Escape gave the field's stored text back: nothing is pending, the check runs. A text typed
// and not given back is pending, even before it reached its field.
TEST_F(CRegionenDialogTest, AfterEscapeRestoredAFieldTheHolidayCheckRuns) {
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectRegion("BA"));
  TypeInto(dialog.NameEdit(), "Y");
  QTest::keyClick(&dialog.NameEdit(), Qt::Key_Escape);
  ASSERT_EQ(dialog.NameEdit().text(), "Bayern");
  ASSERT_TRUE(dialog.isVisible());
  QTest::mouseClick(&dialog.CheckButton(), Qt::LeftButton);
  EXPECT_TRUE(m_Messages.Texts().empty()) << m_Messages.Texts().front();
  EXPECT_TRUE(dialog.StatusText().startsWith(QString::fromUtf8("Feiertagskalender geprüft")))
      << dialog.StatusText().toStdString();
  EXPECT_NE(Scalar("select count(*) from PZKALEND"), "0");
  EXPECT_EQ(RegionRow("BA"), "Bayern|1");

  // "Z" is typed without leaving the edit, so it has not reached the field. It still counts as a
  // pending change, and the check refuses to run with a message.
  TypeInto(dialog.NameEdit(), "Z");
  dialog.CheckHolidays();
  ASSERT_EQ(m_Messages.Texts().size(), 1u);
  EXPECT_EQ(m_Messages.Texts()[0],
            Cp1252("Bitte speichern oder verwerfen Sie zuerst Ihre Änderungen."));
}

// A code of one blank counts as empty: the control signals it and the save is refused. The status
// and the message name the field by its label, "Kürzel". The focus goes back to the code edit, and
// the record stays modified or in edit state.
TEST_F(CRegionenDialogTest, ACodeOfBlanksIsRefusedByTheWindowNamingTheField) {
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectRegion("HH"));
  TypeInto(dialog.CodeEdit(), " ");
  EXPECT_EQ(dialog.CodeEdit().palette().color(QPalette::Base), DBCONTROLS_SIGNAL_COLOUR);
  dialog.NameEdit().setFocus();
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  ProcessEvents();

  EXPECT_EQ(Scalar("select count(*) from PZBUNDES where trim(BUNDESLAND) = ''"), "0");
  EXPECT_EQ(RegionRow("HH"), "Hamburg|1");
  EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION <> 2"), "0");
  const std::string sStatus = Cp1252(dialog.StatusText().toStdString());
  EXPECT_NE(sStatus.find(Cp1252("Das Pflichtfeld „Kürzel“ ist leer")), std::string::npos)
      << ToUtf8(sStatus);
  EXPECT_TRUE(dialog.StatusIsError());
  ASSERT_EQ(m_Messages.Texts().size(), 1u);
  EXPECT_NE(m_Messages.Texts()[0].find(Cp1252("„Kürzel“")), std::string::npos);
  EXPECT_TRUE(dialog.CodeEdit().hasFocus());
  EXPECT_TRUE(dialog.Regions().Modified() || dialog.Regions().State() == dsEdit);
}

// A site that renamed the label finds the field under the label's new wording in the message.
TEST_F(CRegionenDialogTest, AnEmptyFieldIsNamedAsItsRenamedLabelReads) {
  // The translation entry renames the label, and the message uses the renamed wording.
  g_slTranslation.Add(Cp1252("Kürzel=Regionscode"));
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectRegion("HH"));
  TypeInto(dialog.CodeEdit(), " ");
  dialog.NameEdit().setFocus();
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  ProcessEvents();
  ASSERT_EQ(m_Messages.Texts().size(), 1u);
  EXPECT_NE(m_Messages.Texts()[0].find(Cp1252("Das Pflichtfeld „Regionscode“ ist leer")),
            std::string::npos)
      << ToUtf8(m_Messages.Texts()[0]);
}

// The trigger refuses updates to PZBUNDES. Both the status and the message box lead with the
// German sentence, with the driver's text following after "Meldung der Datenbank: ", and the row
// keeps its old values.
TEST_F(CRegionenDialogTest, ADatabaseErrorLeadsWithAGermanSentenceAndTheDriverTextAsDetail) {
  OtherConnection()->Execute(
      "create trigger REFUSE before update on PZBUNDES begin select raise(abort, 'attempt to "
      "write a readonly database'); end");
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectRegion("BA"));
  TypeInto(dialog.NameEdit(), "Freistaat Bayern");
  EXPECT_FALSE(dialog.Save());

  const std::string sLead = Cp1252(
      "Nicht gespeichert, die Änderungen bleiben offen. Bitte prüfen, ob die Datenbank "
      "erreichbar und beschreibbar ist");
  const std::string sStatus = Cp1252(dialog.StatusText().toStdString());
  EXPECT_EQ(sStatus.rfind(sLead, 0), 0u) << ToUtf8(sStatus);
  EXPECT_NE(sStatus.find("attempt to write a readonly database"), std::string::npos);
  EXPECT_LT(sStatus.find("Meldung der Datenbank: "),
            sStatus.find("attempt to write a readonly database"));
  ASSERT_EQ(m_Messages.Texts().size(), 1u);
  const std::string sBox = m_Messages.Texts()[0];
  EXPECT_EQ(sBox.rfind(sLead, 0), 0u) << sBox;
  EXPECT_LT(sBox.find(sLead), sBox.find("Meldung der Datenbank: "));
  EXPECT_EQ(RegionRow("BA"), "Bayern|1");
}

// Only the access text is read, so the dialog is never shown.
TEST_F(CRegionenDialogTest, AWrongPasswordSaysSo) {
  struct TCase {
    const char* pszUser;
    const char* pszPassword;
    const char* pszTextUtf8;
  } const aCases[] = {
      {"ADMIN", "falsch",
       "Nur Ansicht: Anmeldung als ADMIN fehlgeschlagen, das Passwort (oder der Benutzername) ist "
       "falsch. Zum Ändern bitte neu anmelden."},
      {"", "", "Nur Ansicht: nicht angemeldet."},
      {"ADMIN", DBINIT_DEFAULT_ADMIN_PASSWORD, "Angemeldet als ADMIN: Änderungen erlaubt."},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszUser + std::string("/") + c.pszPassword);
    LogIn(c.pszUser, c.pszPassword);
    TRegionenDialog dialog;
    dialog.LoadRegions();
    EXPECT_EQ(dialog.AccessText(), QString::fromUtf8(c.pszTextUtf8));
  }
}

// The first dialog closes on HH and the second reopens on it. Down then moves to another region,
// which the other program deletes. The third dialog falls back to the list's first row, whose code
// is "AT".
TEST_F(CRegionenDialogTest, ReopensOnTheRegionSelectedLast) {
  std::string sNext;
  {
    TRegionenDialog dialog;
    dialog.LoadRegions();
    ShowActive(dialog);
    ASSERT_TRUE(dialog.SelectRegion("HH"));
  }
  {
    TRegionenDialog dialog;
    dialog.LoadRegions();
    ShowActive(dialog);
    EXPECT_EQ(dialog.CodeEdit().text(), "HH");
    ASSERT_GE(dialog.RegionList().currentRow(), 0);
    EXPECT_EQ(dialog.RegionList().item(dialog.RegionList().currentRow(), 0)->text(), "HH");
    // The user moves on; a region deleted meanwhile leaves the first.
    dialog.RegionList().setFocus();
    QTest::keyClick(&dialog.RegionList(), Qt::Key_Down);
    sNext = dialog.CodeEdit().text().toStdString();
    EXPECT_NE(sNext, "HH");
  }
  ASSERT_EQ(RunInOtherProgram(m_sDbFile, "delete from PZBUNDES where BUNDESLAND = '" + sNext + "'"),
            0);
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  EXPECT_EQ(dialog.CodeEdit().text(), "AT");
  EXPECT_EQ(dialog.RegionList().currentRow(), 0);
}

// Runs the program itself offscreen, with the administrator's password in its environment and leak
// detection off for the child. Each of the three screenshots has to exceed 1000 bytes. The holiday
// check stored rows, while no audit row other than the opening's was written and BA is unchanged.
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
