// The catalogue's keys as an administrator's tool sees them: names, kinds and the check of a
// value, the built-in values against the reading itself, the value in force with its source,
// the history, and a change with its audit row.

#include <set>

#include "common/Globals.h"
#include "common/Password.h"
#include "config/ConfigKeys.h"
#include "config/ConfigValues.h"
#include "config/SystemConfig.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/config/ConfigTestSupport.h"

namespace {

TEST(CConfigKeysTest, TheStoredKeysAreTheCatalogueWithoutWorkedOutValues) {
  std::set<std::string> names;
  for (const TConfigKeyInfo& key : GConfigKeys()) {
    EXPECT_TRUE(names.insert(key.sName).second) << key.sName << " twice";
  }
  EXPECT_EQ(names.count("STARTSYS1NEXT") + names.count("STARTSYS2NEXT"), 0u);
  for (const char* pszName : {"FEIERTAGEGESETZ", "FINGERPRINTCASYS", "NOLDAP", "EDITTAGE"}) {
    EXPECT_EQ(names.count(pszName), 1u) << pszName;
  }
  ASSERT_NE(GFindConfigKey("feiertagegesetz"), nullptr);
  EXPECT_EQ(GFindConfigKey("feiertagegesetz")->sName, "FEIERTAGEGESETZ");
  EXPECT_EQ(GFindConfigKey("FEIERTAGSGESETZ"), nullptr);
  ASSERT_NE(GFindConfigKey("NOSERVICEPASSWORD"), nullptr);
  EXPECT_TRUE(GFindConfigKey("NOSERVICEPASSWORD")->bAdmin);
  EXPECT_FALSE(GFindConfigKey("NOLDAP")->bAdmin);
}

struct TValueCase {
  TCatalogueKind eKind;
  const char* pszValue;
  bool bValid;
};

// The process's formats are the console's (dd.mm.yyyy, hh:nn, decimal point) from the start.
class CConfigValueCheckTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(CConfigValueCheckTest, AcceptsExactlyTheValuesOfTheKind) {
  const TValueCase& c = GetParam();
  const std::string sProblem = GConfigValueProblem(c.eKind, c.pszValue);
  EXPECT_EQ(sProblem.empty(), c.bValid) << c.pszValue << ": " << sProblem;
  if (!c.bValid) {
    EXPECT_NE(sProblem.find(std::string("'") + c.pszValue + "'"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CConfigValueCheckTest,
                         ::testing::Values(TValueCase{TCatalogueKind::Flag, "1", true},
                                           TValueCase{TCatalogueKind::Flag, "0", true},
                                           TValueCase{TCatalogueKind::Flag, "ja", false},
                                           TValueCase{TCatalogueKind::Flag, "2", false},
                                           TValueCase{TCatalogueKind::Flag, "", false},
                                           TValueCase{TCatalogueKind::Integer, "389", true},
                                           TValueCase{TCatalogueKind::Integer, "-4", true},
                                           TValueCase{TCatalogueKind::Integer, "12abc", false},
                                           TValueCase{TCatalogueKind::Integer, "3.5", false},
                                           TValueCase{TCatalogueKind::Integer, "", false},
                                           TValueCase{TCatalogueKind::Float, "30.5", true},
                                           TValueCase{TCatalogueKind::Float, "365", true},
                                           TValueCase{TCatalogueKind::Float, "30,5", false},
                                           TValueCase{TCatalogueKind::DateTime, "02:00", true},
                                           TValueCase{TCatalogueKind::DateTime, "00:00:05", true},
                                           TValueCase{TCatalogueKind::DateTime, "01.01.2000", true},
                                           TValueCase{TCatalogueKind::DateTime, "31.02.2025",
                                                      false},
                                           TValueCase{TCatalogueKind::DateTime, "morgen", false},
                                           TValueCase{TCatalogueKind::Text, "", true},
                                           TValueCase{TCatalogueKind::Text, "Werk Süd", true}));

TEST(CConfigKeysTest, ATextLongerThanTheColumnIsRefused) {
  EXPECT_EQ(GConfigValueProblem(TCatalogueKind::Text, std::string(CONFIG_VALUE_MAXLEN, 'x')), "");
  EXPECT_NE(GConfigValueProblem(TCatalogueKind::Text, std::string(CONFIG_VALUE_MAXLEN + 1, 'x')),
            "");
}

class CConfigValuesTest : public CConfigDbTest {
protected:
  void SetUp() override {
    CConfigDbTest::SetUp();
    SetClock([] { return EncodeDate(2025, 3, 10) + EncodeTime(12, 0, 0, 0); });
  }
  static const TConfigKeyInfo& Key(const char* pszName) { return *GFindConfigKey(pszName); }
  static std::string Rows(const std::vector<TConfigRow>& aRows) {
    std::string s;
    for (const TConfigRow& row : aRows) {
      s += DateToStr(row.dtFrom) + "/" + IntToStr(row.iBnr) + "=" + row.sValue + " ";
    }
    return s;
  }
  std::vector<std::string> AuditRows() const {
    return Column(
        "select BNR || '|' || FUNKTION || '|' || NR || '|' || TABELLE || '|' || INFO from GLLOG "
        "order by rowid");
  }
};

// What the reading makes of a key without a row must be what konfig shows as its built-in
// value: every key that does not end the reading in its fallback is removed at once.
TEST_F(CConfigValuesTest, TheBuiltInValuesAreWhatTheReadingTakesForAMissingRow) {
  for (const TConfigKeyInfo& key : GConfigKeys()) {
    if (key.eKind == TCatalogueKind::DateTime && !key.sBuiltIn.empty()) {
      Row(key.sName, key.sBuiltIn, 0, IsoDay(2000, 1, 1));  // without them: the fallback
    }
  }
  Row("STAMMLESEFILTER", "1", 0, IsoDay(2000, 1, 1));
  Exec("insert into PZTERMLESEFILTER (NR, BEZ) values (1, 'Standard')");
  g_Qalmo.fingerprintcasys = false;
  GReadSystemConfig(false);
  ASSERT_EQ(Messages("Fehler beim"), 0) << MessageList();
  for (const TConfigKeyInfo& key : GConfigKeys()) {
    if (key.bAdmin || key.eKind == TCatalogueKind::DateTime || key.sName == "STAMMLESEFILTER") {
      continue;
    }
    const TVariant vRead = GSysConfigValue(key.sName);
    switch (key.eKind) {
      case TCatalogueKind::Flag:
        // NOLDAP is kept inverted, as the permission to use the directory server.
        EXPECT_EQ(vRead.AsBoolean(), (key.sBuiltIn == "1") != (key.sName == "NOLDAP")) << key.sName;
        break;
      case TCatalogueKind::Integer:
        EXPECT_EQ(vRead.AsInteger(), StrToInt(key.sBuiltIn)) << key.sName;
        break;
      case TCatalogueKind::Float:
        EXPECT_EQ(vRead.AsFloat(), StrToFloat(key.sBuiltIn)) << key.sName;
        break;
      default: EXPECT_EQ(vRead.AsString(), key.sBuiltIn) << key.sName;
    }
  }
}

TEST_F(CConfigValuesTest, TheValueInForceNamesItsSourceAndDate) {
  Row("NAME1", "Alt GmbH", 0, IsoDay(2000, 1, 1));
  Row("NAME1", "Neu GmbH", 0, IsoDay(2025, 3, 1));
  Row("NAME1", "Zukunft GmbH", 0, IsoDay(2025, 6, 1));
  Exec("insert into CONFIGADMIN (NAME, WERT, DELETED) values ('NOSERVICEPASSWORD', '1', '0')");

  const TConfigValueNow now = GConfigValueOn(Key("NAME1"));
  EXPECT_EQ(now.sValue, "Neu GmbH");
  EXPECT_EQ(now.eSource, TConfigSource::Config);
  EXPECT_EQ(now.dtFrom, EncodeDate(2025, 3, 1));
  EXPECT_EQ(GConfigValueOn(Key("NAME1"), std::nullopt, EncodeDate(2025, 2, 28)).sValue, "Alt GmbH");
  EXPECT_EQ(GConfigValueOn(Key("NAME1"), std::nullopt, EncodeDate(2025, 6, 1)).sValue,
            "Zukunft GmbH");

  const TConfigValueNow builtIn = GConfigValueOn(Key("FPQUALIMAX"));
  EXPECT_EQ(builtIn.sValue, "85");
  EXPECT_EQ(builtIn.eSource, TConfigSource::BuiltIn);
  EXPECT_EQ(builtIn.dtFrom, 0);

  const TConfigValueNow admin = GConfigValueOn(Key("NOSERVICEPASSWORD"));
  EXPECT_EQ(admin.sValue, "1");
  EXPECT_EQ(admin.eSource, TConfigSource::ConfigAdmin);
  Exec("update CONFIGADMIN set DELETED = '1'");
  EXPECT_EQ(GConfigValueOn(Key("NOSERVICEPASSWORD")).eSource, TConfigSource::BuiltIn);
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(CConfigValuesTest, TheHistoryHasEveryRowOldestFirstOrOneUsersRows) {
  Row("NAME2", "b", 0, IsoDay(2024, 5, 1));
  Row("NAME2", "a", 0, IsoDay(2000, 1, 1));
  Row("NAME2", "u", 7, IsoDay(2024, 1, 1));
  EXPECT_EQ(Rows(GConfigHistory("NAME2")), "01.01.2000/0=a 01.01.2024/7=u 01.05.2024/0=b ");
  EXPECT_EQ(Rows(GConfigHistory("NAME2", 0)), "01.01.2000/0=a 01.05.2024/0=b ");
  EXPECT_EQ(Rows(GConfigHistory("NAME2", 7)), "01.01.2024/7=u ");
  EXPECT_EQ(Rows(GConfigHistory("NAME3")), "");
}

TEST_F(CConfigValuesTest, AChangeIsWrittenFromItsDateWithAnAuditRow) {
  Row("FEIERTAGEGESETZ", "0", 0, IsoDay(2000, 1, 1));
  TypeAhead("\r");  // the valid-from date question: its default
  TDateTime dtWritten = 0;
  EXPECT_EQ(
      GConfigChangeValue({&Key("FEIERTAGEGESETZ"), "1", 0, EncodeDate(2025, 4, 1)}, 3, &dtWritten),
      TConfigChangeResult::Written);
  EXPECT_EQ(dtWritten, EncodeDate(2025, 4, 1));
  EXPECT_EQ(Rows(GConfigHistory("FEIERTAGEGESETZ")), "01.01.2000/0=0 01.04.2025/0=1 ");
  EXPECT_EQ(AuditRows(), std::vector<std::string>{
                             "3|32|FEIERTAGEGESETZ|CONFIG|FEIERTAGEGESETZ: 0 -> 1 ab 01.04.2025"});
}

TEST_F(CConfigValuesTest, AValueAlreadyInForceWritesNothing) {
  Row("NOEMAIL", "1", 0, IsoDay(2000, 1, 1));
  EXPECT_EQ(GConfigChangeValue({&Key("NOEMAIL"), "1", 0, EncodeDate(2025, 4, 1)}, 3),
            TConfigChangeResult::Unchanged);
  EXPECT_EQ(Rows(GConfigHistory("NOEMAIL")), "01.01.2000/0=1 ");
  EXPECT_TRUE(AuditRows().empty());
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(CConfigValuesTest, TheFirstRowOfANameIsDatedTheFirstDayWhateverWasAsked) {
  TDateTime dtWritten = 0;
  EXPECT_EQ(GConfigChangeValue({&Key("NAME1"), "Velqor", 0, EncodeDate(2025, 4, 1)}, 0, &dtWritten),
            TConfigChangeResult::Written);
  EXPECT_EQ(dtWritten, EncodeDate(2000, 1, 1));
  EXPECT_EQ(AuditRows(),
            std::vector<std::string>{"0|32|NAME1|CONFIG|NAME1:  -> Velqor ab 01.01.2000"});
}

TEST_F(CConfigValuesTest, TheDirectoryPasswordIsStoredScrambledAsTheReadingDecodesIt) {
  EXPECT_EQ(GConfigChangeValue({&Key("LDAPPASSWORD"), "geheim", 0, EncodeDate(2025, 4, 1)}, 3),
            TConfigChangeResult::Written);
  const std::vector<TConfigRow> aRows = GConfigHistory("LDAPPASSWORD");
  ASSERT_EQ(aRows.size(), 1u);
  EXPECT_NE(aRows[0].sValue, "geheim");
  EXPECT_EQ(GDecodeString(aRows[0].sValue, GPasswordKey(), 0), "geheim");
  EXPECT_EQ(AuditRows(), std::vector<std::string>{
                             "3|32|LDAPPASSWORD|CONFIG|LDAPPASSWORD: *** -> *** ab 01.01.2000"});
  EXPECT_EQ(GConfigChangeValue({&Key("LDAPPASSWORD"), "geheim", 0, EncodeDate(2025, 4, 1)}, 3),
            TConfigChangeResult::Unchanged);
}

TEST_F(CConfigValuesTest, ACancelledDateQuestionWritesNothing) {
  Row("NOEMAIL", "0", 0, IsoDay(2000, 1, 1));
  // No terminal on standard input: the question counts as cancelled.
  EXPECT_EQ(GConfigChangeValue({&Key("NOEMAIL"), "1", 0, EncodeDate(2025, 4, 1)}, 3),
            TConfigChangeResult::NotWritten);
  EXPECT_EQ(Rows(GConfigHistory("NOEMAIL")), "01.01.2000/0=0 ");
  EXPECT_TRUE(AuditRows().empty());
}

TEST_F(CConfigValuesTest, NewerChangesGoOnlyWhenTheUserAgrees) {
  for (const int iAnswer : {7, 6}) {
    Exec("delete from CONFIG");
    Row("NOEMAIL", "0", 0, IsoDay(2000, 1, 1));
    Row("NOEMAIL", "1", 0, IsoDay(2025, 6, 1));
    m_Shown.aAnswers = {iAnswer};
    TypeAhead("\r");
    EXPECT_EQ(GConfigChangeValue({&Key("NOEMAIL"), "1", 0, EncodeDate(2025, 4, 1)}, 3),
              TConfigChangeResult::Written);
    EXPECT_EQ(Rows(GConfigHistory("NOEMAIL")),
              iAnswer == 6 ? "01.01.2000/0=0 01.04.2025/0=1 "
                           : "01.01.2000/0=0 01.04.2025/0=1 01.06.2025/0=1 ");
  }
}

}  // namespace
