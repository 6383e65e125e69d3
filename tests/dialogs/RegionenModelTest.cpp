// The regions' maintenance without a display, on a demo database: reading, rights, saving
// with its refusals and failures, the holiday check and the region selected last.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "config/ConfigTable.h"
#include "db/DeltaHandler.h"
#include "dialogs/regionen/RegionenModel.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/db/OtherProgram.h"
#include "tests/dialogs/RegionenFixture.h"

namespace {

class CRegionenModelTest : public CRegionenFixture {
protected:
  // The model loaded, on region sCode.
  void Open(TRegionenModel& model, const std::string& sCode) {
    ASSERT_TRUE(model.Load().bOk);
    ASSERT_TRUE(model.Select(sCode));
  }
  static void Edit(TRegionenModel& model, const char* pszField, const std::string& sValue) {
    model.Regions().Edit();
    model.Regions().FieldByName(pszField).SetAsString(sValue);
  }
  static bool Contains(const std::string& sText, const char* pszUtf8) {
    return sText.find(Cp1252(pszUtf8)) != std::string::npos;
  }
};

TEST_F(CRegionenModelTest, TheAccessFollowsTheLoginAndSaysWhyTheWindowOnlyShows) {
  struct TCase {
    const char* pszUser;
    const char* pszPassword;
    TRegionenAccess eAccess;
    const char* pszTextUtf8;
  };
  const TCase aCases[] = {
      {"ADMIN", DBINIT_DEFAULT_ADMIN_PASSWORD, TRegionenAccess::Edit,
       "Angemeldet als ADMIN: Änderungen erlaubt."},
      {"ADMIN", "falsch", TRegionenAccess::LoginFailed,
       "Nur Ansicht: Anmeldung als ADMIN fehlgeschlagen, das Passwort (oder der Benutzername) ist "
       "falsch. Zum Ändern bitte neu anmelden."},
      {"NIEMAND", "x", TRegionenAccess::LoginFailed,
       "Nur Ansicht: Anmeldung als NIEMAND fehlgeschlagen, das Passwort (oder der Benutzername) "
       "ist falsch. Zum Ändern bitte neu anmelden."},
      {"GAST", "gast", TRegionenAccess::NoRight, "Nur Ansicht: GAST darf Regionen nicht ändern."},
      {"", "", TRegionenAccess::NotLoggedIn, "Nur Ansicht: nicht angemeldet."},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(std::string(c.pszUser) + "/" + c.pszPassword);
    LogIn(c.pszUser, c.pszPassword, 0);
    TRegionenModel model;
    EXPECT_TRUE(model.Load().bOk);
    EXPECT_EQ(model.Access(), c.eAccess);
    EXPECT_EQ(model.MaySave(), c.eAccess == TRegionenAccess::Edit);
    EXPECT_EQ(model.AccessText(), Cp1252(c.pszTextUtf8));
    EXPECT_EQ(model.Regions().RecordCount(), StrToInt(Scalar("select count(*) from PZBUNDES")));
    EXPECT_EQ(model.CurrentCode(), "AT");  // the first by code
  }
  EXPECT_TRUE(m_Messages.Texts().empty());
}

TEST_F(CRegionenModelTest, SavesTheEditsWithTheirAuditRowsAndRefusesWithoutTheRight) {
  TRegionenModel model;
  Open(model, "BA");
  Edit(model, "BEZ", "Freistaat Bayern");
  EXPECT_TRUE(model.HasPendingChanges());
  const TRegionenOutcome saved = model.Save();
  EXPECT_TRUE(saved.bOk);
  EXPECT_EQ(saved.sStatus, "Gespeichert.");
  EXPECT_EQ(saved.sBox, "");
  EXPECT_EQ(RegionRow("BA"), "Freistaat Bayern|1");
  EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION = 32"), "2");  // code, name
  EXPECT_FALSE(model.HasPendingChanges());

  LogIn("GAST", "gast", 2);
  TRegionenModel reader;
  Open(reader, "BA");
  const TRegionenOutcome refused = reader.Save();
  EXPECT_FALSE(refused.bOk);
  EXPECT_EQ(refused.sBox, Cp1252("Für diese Programmfunktion haben Sie keine Berechtigung!"));
  EXPECT_FALSE(reader.CheckHolidays().bOk);
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");
}

TEST_F(CRegionenModelTest, AMandatoryFieldOfBlanksIsRefusedBeforeTheDatabase) {
  struct TCase {
    const char* pszField;
    const char* pszValue;
    const char* pszCaptionUtf8;
  };
  const TCase aCases[] = {
      {"BUNDESLAND", " ", "„Kürzel“"},           {"BUNDESLAND", "", "„Kürzel“"},
      {"BEZ", "   ", "„Bezeichnung“"},           {"BEZ", "\t", "„Bezeichnung“"},
      {"KALENDER", " ", "„Kalender gewünscht“"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(std::string(c.pszField) + "='" + c.pszValue + "'");
    TRegionenModel model;
    Open(model, "HH");
    Edit(model, c.pszField, c.pszValue);
    // Leaving the changed record is refused, naming the field.
    TRegionenOutcome left;
    EXPECT_FALSE(model.Select("BA", &left));
    EXPECT_TRUE(Contains(left.sStatus, c.pszCaptionUtf8)) << left.sStatus;
    EXPECT_EQ(model.CurrentCode(), "HH");
    const TRegionenOutcome outcome = model.Save();
    EXPECT_FALSE(outcome.bOk);
    EXPECT_EQ(outcome.sField, c.pszField);
    EXPECT_TRUE(Contains(outcome.sStatus, "Nicht gespeichert, die Änderungen bleiben offen."))
        << outcome.sStatus;
    EXPECT_TRUE(Contains(outcome.sStatus, c.pszCaptionUtf8)) << outcome.sStatus;
    EXPECT_TRUE(Contains(outcome.sBox, c.pszCaptionUtf8)) << outcome.sBox;
    EXPECT_EQ(outcome.sStatus.find("Meldung der Datenbank"), std::string::npos);
    EXPECT_EQ(RegionRow("HH"), "Hamburg|1");
    EXPECT_EQ(Writes(), "0/0");
    // The edit stays for the user to mend.
    EXPECT_TRUE(model.HasPendingChanges());
    EXPECT_EQ(model.Regions().FieldByName(c.pszField).AsString(), c.pszValue);
    EXPECT_FALSE(model.Select("BA"));
    EXPECT_EQ(model.CurrentCode(), "HH");
  }
}

TEST_F(CRegionenModelTest, ASaveThatTheDatabaseRefusesSaysInGermanWhatToDo) {
  struct TCase {
    const char* pszKind;
    std::function<void()> fnBefore;
    const char* pszAdviceUtf8;
    const char* pszDriverText;
    bool bOfferReload;
  };
  const TCase aCases[] = {
      {"read-only database", [this] { RefuseWrites("PZBUNDES", "update"); },
       "Bitte prüfen, ob die Datenbank erreichbar und beschreibbar ist",
       "attempt to write a readonly database", false},
      {"changed by another user",
       [this] {
         ASSERT_EQ(RunInOtherProgram(m_sDbFile,
                                     "update PZBUNDES set BEZ = 'Freistaat Bayern' "
                                     "where BUNDESLAND = 'BA'"),
                   0);
       },
       "Ein anderer Benutzer hat den Datensatz inzwischen geändert oder gelöscht.",
       RECORD_CHANGED_TEXT, true},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszKind);
    TRegionenModel model;
    Open(model, "BA");
    c.fnBefore();
    Edit(model, "BEZ", "Bayern (Land)");
    const TRegionenOutcome outcome = model.Save();
    EXPECT_FALSE(outcome.bOk);
    EXPECT_EQ(outcome.bOfferReload, c.bOfferReload);
    EXPECT_EQ(outcome.sStatus.rfind(Cp1252("Nicht gespeichert, die Änderungen bleiben offen. ") +
                                        Cp1252(c.pszAdviceUtf8),
                                    0),
              0u)
        << outcome.sStatus;
    // The driver's text comes last, as the detail, on a line of its own in the box.
    const size_t iDetail = outcome.sBox.find("|Meldung der Datenbank: ");
    ASSERT_NE(iDetail, std::string::npos) << outcome.sBox;
    EXPECT_NE(outcome.sBox.find(Cp1252(c.pszDriverText), iDetail), std::string::npos);
    EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION <> 2"), "0");
    EXPECT_TRUE(model.HasPendingChanges());
    OtherConnection()->Execute("drop trigger if exists REFUSE_update");
  }
}

TEST_F(CRegionenModelTest, ASaveThatMeetsAnotherProgramsLockSaysSo) {
  ShortenLockWait();
  TRegionenModel model;
  Open(model, "BA");
  Edit(model, "BEZ", "Bayern (Land)");
  COtherProgram other(m_sDbFile, "update PZBUNDES set KALENDER = '1' where BUNDESLAND = 'HH'");
  SetSleep([](int) {});  // the repetitions of the unit, without waiting
  const TRegionenOutcome outcome = model.Save();
  SetSleep(nullptr);
  other.Release();
  EXPECT_FALSE(outcome.bOk);
  EXPECT_TRUE(Contains(outcome.sStatus, "Ein anderes Programm hält die Datenbank gerade gesperrt."))
      << outcome.sStatus;
  EXPECT_NE(outcome.sStatus.find("Meldung der Datenbank: "), std::string::npos);
  EXPECT_EQ(RegionRow("BA"), "Bayern|1");
  EXPECT_TRUE(model.HasPendingChanges());
  EXPECT_TRUE(model.Save().bOk);  // the lock gone, the same edits are saved
  EXPECT_EQ(RegionRow("BA"), "Bayern (Land)|1");
}

// A record put into edit whose values are as read (a control's Escape gave its text back)
// holds nothing to save: the holiday check runs.
TEST_F(CRegionenModelTest, ARecordMerelyInEditIsNoPendingChange) {
  TRegionenModel model;
  Open(model, "BA");
  model.Regions().Edit();
  EXPECT_FALSE(model.HasPendingChanges());
  model.Regions().FieldByName("BEZ").SetAsString("Bayern");  // the same text again
  EXPECT_FALSE(model.HasPendingChanges());
  const TRegionenOutcome checked = model.CheckHolidays();
  EXPECT_TRUE(checked.bOk) << checked.sBox;
  EXPECT_EQ(model.Regions().State(), dsBrowse);

  model.Regions().Edit();
  model.Regions().FieldByName("BEZ").SetAsString("Bayern!");
  EXPECT_TRUE(model.HasPendingChanges());
  const TRegionenOutcome refused = model.CheckHolidays();
  EXPECT_FALSE(refused.bOk);
  EXPECT_EQ(refused.sBox, Cp1252("Bitte speichern oder verwerfen Sie zuerst Ihre Änderungen."));
  EXPECT_EQ(model.Discard().sStatus, Cp1252("Änderungen verworfen."));
  EXPECT_FALSE(model.HasPendingChanges());
  EXPECT_EQ(model.CurrentCode(), "BA");
}

TEST_F(CRegionenModelTest, TheCheckFillsTheStoredHolidaysAndCountsWhatItWrote) {
  TRegionenModel model;
  Open(model, "BA");
  const int iYear = YearOf(Date());
  EXPECT_TRUE(model.StoredHolidays(iYear).empty());
  const TRegionenOutcome outcome = model.CheckHolidays();
  EXPECT_TRUE(outcome.bOk);
  EXPECT_EQ(outcome.sStatus, Cp1252("Feiertagskalender geprüft (") + IntToStr(iYear - 1) + " bis " +
                                 IntToStr(iYear + 1) +
                                 "): " + Scalar("select count(*) from PZKALEND") +
                                 Cp1252(" Einträge erzeugt."));
  TRegionenOutcome read;
  const TStoredHolidays holidays = model.StoredHolidays(iYear, &read);
  EXPECT_TRUE(read.bOk);
  EXPECT_EQ(IntToStr(static_cast<int>(holidays.size())),
            Scalar("select count(*) from PZKALEND where BUNDESLAND = 'BA' and DATUM like '" +
                   IntToStr(iYear) + "-%'"));
  EXPECT_EQ(holidays.at(101).sName, "Neujahr");
  EXPECT_EQ(holidays.at(101).sDayType, "F001");
  EXPECT_TRUE(m_Messages.Texts().empty());
}

TEST_F(CRegionenModelTest, ACheckThatCannotWriteSaysWhatFailedWithoutConsoleAdvice) {
  RefuseWrites("PZKALEND", "insert");
  TRegionenModel model;
  Open(model, "BA");
  const TRegionenOutcome outcome = model.CheckHolidays();
  EXPECT_FALSE(outcome.bOk);
  const std::string sMissing =
      Scalar("select count(*) from PZBUNDES where KALENDER = '1'");  // at least one holiday each
  EXPECT_TRUE(Contains(outcome.sStatus, "Feiertagskalender unvollständig: ")) << outcome.sStatus;
  EXPECT_TRUE(Contains(outcome.sStatus, " Feiertage konnten nicht gespeichert werden."));
  EXPECT_TRUE(Contains(outcome.sStatus, "„Feiertage prüfen und erzeugen“ wiederholen"));
  const size_t iDetail = outcome.sStatus.find("Meldung der Datenbank: ");
  ASSERT_NE(iDetail, std::string::npos) << outcome.sStatus;
  EXPECT_NE(outcome.sStatus.find("attempt to write a readonly database", iDetail),
            std::string::npos);
  EXPECT_EQ(outcome.sStatus.find("Taste"), std::string::npos);
  EXPECT_EQ(outcome.sBox.find("Taste"), std::string::npos);
  EXPECT_GE(StrToInt(sMissing), 1);
  // The check told nothing itself: the window does, in its own words.
  for (const std::string& sText : m_Messages.Texts())
    EXPECT_EQ(sText.find("Taste f"), std::string::npos) << sText;
}

TEST_F(CRegionenModelTest, ReopensOnTheRegionTheUserSelectedLast) {
  {
    TRegionenModel model;
    Open(model, "HH");
    model.RememberRegion();
  }
  EXPECT_EQ(GConfigRead(REGIONEN_LAST_REGION, 1, true), "HH");
  {
    TRegionenModel model;
    ASSERT_TRUE(model.Load().bOk);
    EXPECT_EQ(model.CurrentCode(), "HH");
    // Later loads (a reload after a save) keep the current region.
    ASSERT_TRUE(model.Select("BA"));
    ASSERT_TRUE(model.Reload().bOk);
    EXPECT_EQ(model.CurrentCode(), "BA");
  }
  // Another user has a last region of their own.
  LogIn("GAST", "gast", 2);
  {
    TRegionenModel model;
    ASSERT_TRUE(model.Load().bOk);
    EXPECT_EQ(model.CurrentCode(), "AT");
  }
  // A region deleted meanwhile leaves the first.
  LogIn(m_sAdmin, m_sAdminPassword, 1);
  OtherConnection()->Execute("delete from PZBUNDES where BUNDESLAND = 'HH'");
  TRegionenModel model;
  ASSERT_TRUE(model.Load().bOk);
  EXPECT_EQ(model.CurrentCode(), "AT");
  EXPECT_TRUE(m_Messages.Texts().empty());
}

TEST_F(CRegionenModelTest, AFailedReadSaysSoInGerman) {
  OtherConnection()->Execute("drop table PZKALEND");
  TRegionenModel model;
  Open(model, "BA");
  TRegionenOutcome outcome;
  EXPECT_TRUE(model.StoredHolidays(2026, &outcome).empty());
  EXPECT_FALSE(outcome.bOk);
  EXPECT_TRUE(Contains(outcome.sStatus,
                       "Die gespeicherten Feiertage konnten nicht gelesen werden. Bitte prüfen, "
                       "ob die Datenbank erreichbar"))
      << outcome.sStatus;
  const size_t iDetail = outcome.sStatus.find("Meldung der Datenbank: ");
  ASSERT_NE(iDetail, std::string::npos) << outcome.sStatus;
  EXPECT_NE(outcome.sStatus.find("no such table: PZKALEND", iDetail), std::string::npos);
}

}  // namespace
