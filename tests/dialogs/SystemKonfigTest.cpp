// The logic of the window "Systemkonfiguration", without a display: the list with values and
// sources, the selected key's history, and what a change writes or refuses.

#include "dialogs/konfig/SystemKonfig.h"

#include "platform/text/Text.h"
#include "tests/dialogs/KonfigFixture.h"

namespace {

class CSystemKonfigTest : public CKonfigFixture {
protected:
  CSystemKonfig m_Model;
};

TEST_F(CSystemKonfigTest, ListsEveryKeyWithItsValueAndSource) {
  m_Model.Load();
  ASSERT_EQ(m_Model.Rows().size(), GConfigKeys().size());
  EXPECT_TRUE(m_Model.MayChange());
  EXPECT_EQ(m_Model.Selected(), 0);
  ASSERT_TRUE(m_Model.SelectName("name1"));
  const TSystemKonfigRow& row = *m_Model.SelectedRow();
  EXPECT_EQ(row.pKey->sName, "NAME1");
  EXPECT_EQ(row.value.sValue, "Velqor Demo GmbH");
  EXPECT_EQ(row.value.eSource, TConfigSource::Config);
  ASSERT_TRUE(m_Model.SelectName("FEIERTAGEGESETZ"));
  EXPECT_EQ(m_Model.SelectedRow()->value.eSource, TConfigSource::BuiltIn);
  EXPECT_TRUE(m_Model.History().empty());
  EXPECT_FALSE(m_Model.SelectName("GIBTESNICHT"));
  EXPECT_FALSE(m_Model.Select(static_cast<int>(m_Model.Rows().size())));
}

TEST_F(CSystemKonfigTest, ASavedChangeIsInTheHistoryAndTheAuditRows) {
  m_Model.Load();
  ASSERT_TRUE(m_Model.SelectName("NOEMAIL"));
  ASSERT_EQ(m_Model.History().size(), 1u);
  std::string sMessage;
  EXPECT_EQ(m_Model.Save("0", "01.03.2026", sMessage), CSystemKonfig::TSaveResult::Saved);
  EXPECT_EQ(sMessage, "Gespeichert: NOEMAIL = 0 ab 01.03.2026.");
  EXPECT_EQ(g_aDatePrompts,
            std::vector<std::string>{Cp1252("Änderung im Feld: \r\nNOEMAIL\r\n ab:")});
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1 2026-03-01=0");
  ASSERT_EQ(m_Model.History().size(), 2u);
  EXPECT_EQ(m_Model.History()[1].sValue, "0");
  EXPECT_EQ(m_Model.SelectedRow()->value.sValue, "0");  // in force on 01.06.2026
  EXPECT_EQ(m_Model.SelectedRow()->value.dtFrom, EncodeDate(2026, 3, 1));
  EXPECT_EQ(AuditRows(), "1|NOEMAIL|NOEMAIL: 1 -> 0 ab 01.03.2026");
  // The same value again changes nothing.
  EXPECT_EQ(m_Model.Save("0", "", sMessage), CSystemKonfig::TSaveResult::Unchanged);
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1 2026-03-01=0");
}

TEST_F(CSystemKonfigTest, NewerChangesAreAskedAboutInAMessageBox) {
  m_Model.Load();
  ASSERT_TRUE(m_Model.SelectName("NOEMAIL"));
  std::string sMessage;
  ASSERT_EQ(m_Model.Save("0", "01.05.2026", sMessage), CSystemKonfig::TSaveResult::Saved);
  m_Messages.aAnswers = {6};
  EXPECT_EQ(m_Model.Save("0", "01.02.2026", sMessage), CSystemKonfig::TSaveResult::Saved);
  EXPECT_EQ(
      m_Messages.Containing(Cp1252("Sollen neuere Änderungen des Wertes überschrieben werden?")),
      1);
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1 2026-02-01=0");
}

TEST_F(CSystemKonfigTest, ACancelledDateQuestionSavesNothing) {
  GSetInputDialogs(nullptr, [](const std::string&, TDateTime) -> TDateTime { return 0; });
  m_Model.Load();
  ASSERT_TRUE(m_Model.SelectName("NOEMAIL"));
  std::string sMessage;
  EXPECT_EQ(m_Model.Save("0", "01.03.2026", sMessage), CSystemKonfig::TSaveResult::NotWritten);
  EXPECT_EQ(sMessage, "Nicht gespeichert.");
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1");
  EXPECT_EQ(AuditRows(), "");
}

struct TRefusal {
  const char* pszUser;
  const char* pszPassword;
  const char* pszKey;
  const char* pszValue;
  const char* pszFrom;
  const char* pszMessage;  // UTF-8, a part of the refusal
};

class CSystemKonfigRefusalTest : public CSystemKonfigTest,
                                 public ::testing::WithParamInterface<TRefusal> {};

TEST_P(CSystemKonfigRefusalTest, RefusesWithoutWriting) {
  const TRefusal& c = GetParam();
  LogIn(c.pszUser, c.pszPassword, 2);
  m_Model.Load();
  ASSERT_TRUE(m_Model.SelectName(c.pszKey));
  const std::string sBefore = History(c.pszKey);
  std::string sMessage;
  EXPECT_EQ(m_Model.Save(c.pszValue, c.pszFrom, sMessage), CSystemKonfig::TSaveResult::Refused);
  EXPECT_NE(sMessage.find(Cp1252(c.pszMessage)), std::string::npos) << sMessage;
  EXPECT_EQ(m_Model.Problem(c.pszValue, c.pszFrom), sMessage);
  EXPECT_EQ(History(c.pszKey), sBefore);
  EXPECT_EQ(AuditRows(), "");
  EXPECT_TRUE(g_aDatePrompts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CSystemKonfigRefusalTest,
    ::testing::Values(
        TRefusal{"GAST", "gast", "NOEMAIL", "0", "", "keine Berechtigung"},
        TRefusal{"", "", "NOEMAIL", "0", "", "keine Berechtigung"},
        TRefusal{"ADMIN", "falsch", "NOEMAIL", "0", "", "keine Berechtigung"},
        TRefusal{"ADMIN", "velqor", "NOEMAIL", "ja", "", "'ja' ist kein Schalterwert"},
        TRefusal{"ADMIN", "velqor", "LDAPSERVERPORT", "x1", "", "'x1' ist keine ganze Zahl"},
        TRefusal{"ADMIN", "velqor", "NOEMAIL", "0", "30.02.2026", "'30.02.2026' ist kein"},
        TRefusal{"ADMIN", "velqor", "NOSERVICEPASSWORD", "1", "", "CONFIGADMIN"}));

}  // namespace
