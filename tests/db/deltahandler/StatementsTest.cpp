// The change writer's statements and audit rows as texts, built from records handed in the
// form the memory table's resolve gives them; no database involved.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "db/DeltaHandler.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

const TDateTime WHEN = EncodeDate(2025, 1, 31) + EncodeTime(12, 0, 5, 7);

TDeltaField F(const std::string& sName, TFieldType eType, TVariant vNew, TVariant vOld = {}) {
  return TDeltaField{sName, eType, std::move(vNew), std::move(vOld)};
}

TDeltaRecord Record(TUpdateStatus eStatus, std::initializer_list<TDeltaField> aFields) {
  return TDeltaRecord{eStatus, std::vector<TDeltaField>(aFields)};
}

void SetList(TStringList& sl, std::initializer_list<const char*> aNames) {
  sl.Clear();
  for (const char* psz : aNames) sl.Add(psz);
}

// The four field lists of a table, as a case of a table-driven test names them.
struct TLists {
  std::vector<const char*> aKeys, aUpdate, aNoUpdate, aAlways;
};

void Configure(TQRNkbmMemTable& table, const TLists& lists) {
  table.SetDeltaTable("T");
  for (const char* psz : lists.aKeys) table.GetDeltaKeyFields().Add(psz);
  for (const char* psz : lists.aUpdate) table.GetDeltaUpdateFields().Add(psz);
  for (const char* psz : lists.aNoUpdate) table.GetDeltaNoUpdateFields().Add(psz);
  for (const char* psz : lists.aAlways) table.GetDeltaAlwaysUpdateFields().Add(psz);
}

std::vector<std::string> Log(std::initializer_list<const char*> aUtf8) {
  std::vector<std::string> a;
  for (const char* psz : aUtf8) a.push_back(Cp1252(psz));
  return a;
}

class CDeltaStatementsTest : public ::testing::Test {
protected:
  void SetUp() override {
    iConfDatabaseType = 0;
    g_Qalmo = TQalmoSettings();
  }
  TQRNkbmMemTable m_Table;
};

// PZBUCHUN with the settings of the time-recording data module.
class CPzbuchunTest : public CDeltaStatementsTest {
protected:
  void SetUp() override {
    CDeltaStatementsTest::SetUp();
    m_Table.SetDeltaTable("PZBUCHUN");
    m_Table.GetDeltaKeyFields().Add("lfd");  // the lists compare without regard to case
  }
};

}  // namespace

TEST_F(CPzbuchunTest, ChangedAccountIsSetByItsRunningNumber) {
  const TDeltaRecord record =
      Record(TUpdateStatus::Modified, {F("PNR", ftInteger, 3, 3), F("KTONR", ftInteger, 6, 5),
                                       F("LFD", ftInteger, 17, 17), F("INFO", ftString, "x", "x")});
  const TDeltaStatement statement = GDeltaModifyStatement(m_Table, record);
  EXPECT_EQ(statement.sSql, "update PZBUCHUN set \"KTONR\"='6' where \"LFD\"='17'");
  EXPECT_TRUE(statement.aParams.empty());
  EXPECT_EQ(statement.sNr, "'17'");
  EXPECT_EQ(statement.iFunktion, 32);
  EXPECT_EQ(statement.aLog, Log({"KTONR;'5' -> '6'", "LFD;'17' -> Keine Änderung"}));

  EXPECT_EQ(
      GDeltaAuditSql(statement.aLog[0], 32, statement.sNr, "PZBUCHUN", WHEN, 0),
      "insert into GLLOG(DATZEIT, BNR, FUNKTION, INFO, NR, TABELLE, FELD) "
      "values('2025-01-31T12:00:05.007', '0.000000', '32', '5 -> 6', '17', 'PZBUCHUN', 'KTONR') ");
  EXPECT_EQ(GDeltaAuditSql(statement.aLog[1], 32, statement.sNr, "PZBUCHUN", WHEN, 2.5),
            Cp1252("insert into GLLOG(DATZEIT, BNR, FUNKTION, INFO, NR, TABELLE, FELD) "
                   "values('2025-01-31T12:00:05.007', '2.500000', '32', '17 -> Keine Änderung', "
                   "'17', 'PZBUCHUN', 'LFD') "));
}

TEST_F(CPzbuchunTest, InsertWithGeneratedKeyLeavesItOut) {
  m_Table.SetIsKeyFieldLfd(true);
  const TDeltaRecord record =
      Record(TUpdateStatus::Inserted, {F("LFD", ftInteger, {}), F("PNR", ftInteger, 3),
                                       F("DATZEIT", ftDateTime, TVariant::FromDateTime(WHEN)),
                                       F("INFO", ftString, "O'Neil")});
  const TDeltaStatement statement = GDeltaInsertStatement(m_Table, record);
  EXPECT_EQ(statement.sSql,
            "insert into PZBUCHUN(\"PNR\", \"DATZEIT\", \"INFO\") "
            "values('3', '2025-01-31T12:00:05.007', 'O''Neil')");
  EXPECT_EQ(statement.sNr, "'3'");
  EXPECT_EQ(statement.iFunktion, 48);
  EXPECT_EQ(statement.aLog,
            Log({"PNR;eingefügt -> '3'", "DATZEIT;eingefügt -> '2025-01-31T12:00:05.007'",
                 "INFO;eingefügt -> 'O''Neil'"}));
}

// Which fields an insert writes, and which field identifies the record.
TEST_F(CDeltaStatementsTest, InsertFieldSelection) {
  struct TCase {
    TLists lists;
    bool bLfd;
    const char* pszSql;
    const char* pszNr;
  };
  const TCase aCases[] = {
      {{{}, {}, {}, {}}, false, "insert into T(\"A\", \"B\", \"C\") values('1', null, '3')", "'1'"},
      {{{"C"}, {}, {}, {}},
       false,
       "insert into T(\"A\", \"B\", \"C\") values('1', null, '3')",
       "'3'"},
      {{{"C"}, {}, {}, {}}, true, "insert into T(\"A\", \"B\") values('1', null)", "'1'"},
      {{{"C"}, {"b"}, {}, {}}, false, "insert into T(\"B\", \"C\") values(null, '3')", "'3'"},
      {{{}, {}, {"A"}, {}}, false, "insert into T(\"B\", \"C\") values(null, '3')", "null"},
      {{{}, {"A"}, {"A"}, {}}, false, "", ""},
  };
  const TDeltaRecord record = Record(
      TUpdateStatus::Inserted, {F("A", ftInteger, 1), F("B", ftString, ""), F("C", ftInteger, 3)});
  for (const TCase& c : aCases) {
    TQRNkbmMemTable table;
    Configure(table, c.lists);
    table.SetIsKeyFieldLfd(c.bLfd);
    const TDeltaStatement statement = GDeltaInsertStatement(table, record);
    EXPECT_EQ(statement.sSql, c.pszSql) << c.pszSql;
    EXPECT_EQ(statement.sNr, c.pszNr) << c.pszSql;
    if (statement.sSql.empty()) {
      EXPECT_TRUE(statement.aLog.empty());
    }
  }
}

// Which fields an update assigns, and its where text.
TEST_F(CDeltaStatementsTest, ModifyAssignmentsAndConditions) {
  struct TCase {
    TLists lists;
    const char* pszSql;
    std::vector<const char*> aLog;
  };
  // NR integer key 4; BEZ text null -> "neu"; WERT unchanged 2.5; NOTIZ memo unchanged.
  const TDeltaRecord record =
      Record(TUpdateStatus::Modified, {F("NR", ftInteger, 4, 4), F("BEZ", ftString, "neu", {}),
                                       F("WERT", ftFloat, 2.5, 2.5), F("NOTIZ", ftMemo, "m", "m")});
  const TCase aCases[] = {
      {{{"NR"}, {}, {}, {}},
       "update T set \"BEZ\"='neu' where \"NR\"='4'",
       {"NR;'4' -> Keine Änderung", "BEZ;null -> 'neu'"}},
      // Without key fields every field but the memo identifies the record; the text that was
      // null may have been stored as an empty text.
      {{{}, {}, {}, {}},
       "update T set \"BEZ\"='neu' where \"NR\"='4' and (\"BEZ\" is null or \"BEZ\"='') and \"WERT\"='2.5'",
       {"NR;'4' -> Keine Änderung", "BEZ;null -> 'neu'", "WERT;'2.5' -> Keine Änderung",
        "NOTIZ;'m' -> Keine Änderung"}},
      {{{"NR"}, {}, {}, {"wert"}},
       "update T set \"BEZ\"='neu', \"WERT\"='2.5' where \"NR\"='4'",
       {"NR;'4' -> Keine Änderung", "BEZ;null -> 'neu'", "WERT;'2.5' -> '2.5'"}},
      {{{"NR", "BEZ"}, {}, {}, {}},
       "update T set \"BEZ\"='neu' where \"NR\"='4' and (\"BEZ\" is null or \"BEZ\"='')",
       {"NR;'4' -> Keine Änderung", "BEZ;null -> 'neu'"}},
      {{{"NR"}, {}, {"BEZ"}, {}}, "", {}},
      {{{"NR"}, {"WERT"}, {}, {}}, "", {}},
  };
  for (const TCase& c : aCases) {
    TQRNkbmMemTable table;
    Configure(table, c.lists);
    const TDeltaStatement statement = GDeltaModifyStatement(table, record);
    EXPECT_EQ(statement.sSql, c.pszSql) << c.pszSql;
    std::vector<std::string> aLog;
    for (const char* psz : c.aLog) aLog.push_back(Cp1252(psz));
    EXPECT_EQ(statement.aLog, aLog) << c.pszSql;
  }
}

TEST_F(CDeltaStatementsTest, NonTextNullKeyIsComparedWithIsNull) {
  SetList(m_Table.GetDeltaKeyFields(), {"NR", "DATUM"});
  m_Table.SetDeltaTable("T");
  const TDeltaStatement statement = GDeltaModifyStatement(
      m_Table,
      Record(TUpdateStatus::Modified, {F("NR", ftInteger, 1, 1), F("DATUM", ftDateTime, {}, {}),
                                       F("BEZ", ftString, "b", "a")}));
  EXPECT_EQ(statement.sSql, "update T set \"BEZ\"='b' where \"NR\"='1' and \"DATUM\" is null");
}

TEST_F(CDeltaStatementsTest, CheckingOldValuesRequiresTheChangedFieldsAsTheyWereRead) {
  // Another user's edit of a changed field in between makes the update match no row; unchanged
  // fields and memos (which no condition compares) may have changed meanwhile.
  SetList(m_Table.GetDeltaKeyFields(), {"NR"});
  m_Table.SetDeltaTable("T");
  m_Table.SetDeltaCheckOldValues(true);
  const TDeltaRecord record =
      Record(TUpdateStatus::Modified, {F("NR", ftInteger, 4, 4), F("BEZ", ftString, "neu", "alt"),
                                       F("WERT", ftFloat, 2.5, 2.5), F("NOTIZ", ftMemo, "b", "a"),
                                       F("KURZ", ftString, "x", {})});
  const TDeltaStatement statement = GDeltaModifyStatement(m_Table, record);
  EXPECT_EQ(statement.sSql,
            "update T set \"BEZ\"='neu', \"NOTIZ\"='b', \"KURZ\"='x' where \"NR\"='4' and "
            "\"BEZ\"='alt' and (\"KURZ\" is null or \"KURZ\"='')");
  EXPECT_EQ(statement.sNr, "'4'");

  // Without key fields every old value is in the condition already.
  m_Table.GetDeltaKeyFields().Clear();
  EXPECT_EQ(GDeltaModifyStatement(m_Table, record).sSql,
            "update T set \"BEZ\"='neu', \"NOTIZ\"='b', \"KURZ\"='x' where \"NR\"='4' and "
            "\"BEZ\"='alt' and \"WERT\"='2.5' and (\"KURZ\" is null or \"KURZ\"='')");
}

TEST_F(CDeltaStatementsTest, BlobsTravelAsParameters) {
  m_Table.SetCommandText("       Select * from PZVAR3ST  ");
  m_Table.SetDeltaLog(true);
  const TBytes aPicture{0, 1, 39, 200, 255};
  const TDeltaRecord inserted = Record(
      TUpdateStatus::Inserted,
      {F("NR", ftInteger, 1), F("BILD", ftBlob, aPicture), F("MEIN BILD", ftOraBlob, TBytes{7})});
  const TDeltaStatement insert = GDeltaInsertStatement(m_Table, inserted);
  EXPECT_EQ(
      insert.sSql,
      "insert into PZVAR3ST(\"NR\", \"BILD\", \"MEIN BILD\") values('1', :BILD, :BLOBPARAM2)");
  ASSERT_EQ(insert.aParams.size(), 2u);
  EXPECT_EQ(insert.aParams[0].sName, "BILD");
  EXPECT_EQ(insert.aParams[0].eType, ftBlob);
  EXPECT_EQ(insert.aParams[0].vValue, TVariant(aPicture));
  EXPECT_EQ(insert.aParams[1].sName, "BLOBPARAM2");
  EXPECT_EQ(insert.aLog, Log({"NR;eingefügt -> '1'", "BILD;eingefügt -> (BLOB)",
                              "MEIN BILD;eingefügt -> (BLOB)"}));
  EXPECT_NE(GDeltaAuditSql(insert.aLog[1], 48, insert.sNr, insert.sTable, WHEN, 0)
                .find(Cp1252("'eingefügt -> (BLOB)', '1', 'PZVAR3ST', 'BILD') ")),
            std::string::npos);

  // Without key fields the picture takes no part in the where text.
  const TDeltaStatement update = GDeltaModifyStatement(
      m_Table, Record(TUpdateStatus::Modified,
                      {F("NR", ftInteger, 1, 1), F("BILD", ftBlob, TBytes{9}, aPicture)}));
  EXPECT_EQ(update.sSql, "update PZVAR3ST set \"BILD\"=:BILD  where \"NR\"='1'");
  ASSERT_EQ(update.aParams.size(), 1u);
  EXPECT_EQ(update.aParams[0].vValue, TVariant(TBytes{9}));
  EXPECT_EQ(update.aLog, Log({"NR;'1' -> Keine Änderung", "BILD;(BLOB)"}));

  // An unchanged picture is named, not quoted: its bytes may hold a NUL.
  const TDeltaStatement unchanged = GDeltaModifyStatement(
      m_Table, Record(TUpdateStatus::Modified,
                      {F("NR", ftInteger, 2, 1), F("BILD", ftBlob, aPicture, aPicture),
                       F("LEER", ftBlob, {}, {})}));
  EXPECT_EQ(unchanged.aLog,
            Log({"NR;'1' -> '2'", "BILD;(BLOB) -> Keine Änderung", "LEER;null -> Keine Änderung"}));
  const TDeltaStatement first = GDeltaInsertStatement(
      m_Table,
      Record(TUpdateStatus::Inserted, {F("BILD", ftBlob, aPicture), F("NR", ftInteger, 1)}));
  EXPECT_EQ(first.sNr, "'(BLOB)'");
}

TEST_F(CDeltaStatementsTest, DeleteWithoutKeysComparesEveryNonBinaryField) {
  m_Table.SetDeltaTable("PZKONTO");
  SetList(m_Table.GetDeltaNoUpdateFields(), {"URLBART"});
  const TDeltaStatement statement = GDeltaDeleteStatement(
      m_Table,
      Record(TUpdateStatus::Deleted,
             {F("KTONR", ftInteger, {}, 2), F("BEZ", ftString, {}, Cp1252("Gründonnerstag 'x'")),
              F("PZKTOART", ftString, {}, {}), F("URLBART", ftInteger, {}, {}),
              F("BILD", ftBlob, {}, TBytes{1})}));
  EXPECT_EQ(statement.sSql,
            Cp1252("delete from PZKONTO where \"KTONR\"='2' and \"BEZ\"='Gründonnerstag ''x''' and "
                   "(\"PZKTOART\" is null or \"PZKTOART\"='') and \"URLBART\" is null"));
  EXPECT_EQ(statement.sNr, "'2'");
  EXPECT_EQ(statement.iFunktion, 8);
  EXPECT_EQ(statement.aLog, Log({"KTONR;'2' -> gelöscht", "BEZ;'Gründonnerstag ''x''' -> gelöscht",
                                 "PZKTOART;null -> gelöscht", "BILD;(BLOB) -> gelöscht"}));
}

TEST_F(CDeltaStatementsTest, LogKeyFieldsIdentifyTheRecordWithoutQuotes) {
  m_Table.SetDeltaTable("T");
  SetList(m_Table.GetDeltaKeyFields(), {"LFD"});
  SetList(m_Table.GetLogKeyFields(), {"INFO", "LFD", "lfd", "FEHLT"});  // names compare exactly
  const TDeltaRecord record = Record(
      TUpdateStatus::Modified, {F("LFD", ftInteger, 17, 17), F("INFO", ftString, "neu", "O'Neil")});
  EXPECT_EQ(GDeltaModifyStatement(m_Table, record).sNr, "'ONeil;17;'");
  EXPECT_EQ(GDeltaDeleteStatement(m_Table, record).sNr, "'ONeil;17;'");
  const TDeltaRecord inserted =
      Record(TUpdateStatus::Inserted, {F("LFD", ftInteger, 18), F("INFO", ftString, {})});
  EXPECT_EQ(GDeltaInsertStatement(m_Table, inserted).sNr, "'null;18;'");
}

TEST_F(CDeltaStatementsTest, AuditRowCutsAndQuotes) {
  struct TCase {
    std::string sEntry;
    std::string sNr;
    std::string sExpectedTail;
  };
  std::string sLongInfo;
  for (int i = 0; i < 100; ++i) sLongInfo += "ab'";  // 300 characters, every third a quote
  std::string sCutInfo;
  for (char c : sLongInfo.substr(0, 255))
    if (c != '\'') sCutInfo += c;
  const TCase aCases[] = {
      {"EIN_SEHR_LANGER_FELDNAME_X;alt -> neu", "'1'",
       "'alt -> neu', '1', 'T', 'EIN_SEHR_LANGER_FELD') "},
      {"F;" + sLongInfo, "'1'", "'" + sCutInfo + "', '1', 'T', 'F') "},
      {"F;a;b", "", "'a;b', null, 'T', 'F') "},
      {"OHNE_SEMIKOLON", "'1'", "'OHNE_SEMIKOLON', '1', 'T', '') "},
  };
  for (const TCase& c : aCases) {
    const std::string sSql = GDeltaAuditSql(c.sEntry, 8, c.sNr, "T", WHEN, 0);
    ASSERT_GE(sSql.size(), c.sExpectedTail.size());
    EXPECT_EQ(sSql.substr(sSql.size() - c.sExpectedTail.size()), c.sExpectedTail) << c.sEntry;
  }
  EXPECT_EQ(sCutInfo.size(), 170u);
}

TEST_F(CDeltaStatementsTest, NamesWithQuotesStayNames) {
  m_Table.SetDeltaTable("T");
  const TDeltaStatement statement = GDeltaModifyStatement(
      m_Table,
      Record(TUpdateStatus::Modified, {F("O\"N", ftInteger, 1, 1), F("B'Z", ftString, "y", "x")}));
  EXPECT_EQ(statement.sSql, "update T set \"B'Z\"='y' where \"O\"\"N\"='1' and \"B'Z\"='x'");
}

TEST_F(CDeltaStatementsTest, RecordsThatCannotBeIdentifiedAreRefused) {
  m_Table.SetDeltaTable("PZBUCHUN");
  SetList(m_Table.GetDeltaKeyFields(), {"LFD"});  // not among the fields
  const TDeltaRecord record = Record(TUpdateStatus::Modified, {F("KTONR", ftInteger, 6, 5)});
  try {
    GDeltaModifyStatement(m_Table, record);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(
        e.Message(),
        Cp1252(
            "Fehler bei ModifyRecord, Kein Schlüsselfeld für Update gefunden, Tabelle PZBUCHUN."));
  }
  try {
    GDeltaDeleteStatement(m_Table, record);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(
        e.Message(),
        Cp1252(
            "Fehler bei DeleteRecord, Kein Schlüsselfeld für Update gefunden, Tabelle PZBUCHUN."));
  }
  // Nothing to assign: nothing to identify either.
  const TDeltaRecord unchanged = Record(TUpdateStatus::Modified, {F("KTONR", ftInteger, 5, 5)});
  EXPECT_EQ(GDeltaModifyStatement(m_Table, unchanged).sSql, "");
}

TEST_F(CDeltaStatementsTest, TargetTableComesFromTheCommandText) {
  m_Table.SetCommandText("select BEZ from pzkonto where KTONR = 1");
  EXPECT_EQ(GDeltaTargetTable(m_Table), "PZKONTO");
  m_Table.SetDeltaTable("PZBUCHUN");
  EXPECT_EQ(GDeltaTargetTable(m_Table), "PZBUCHUN");
  m_Table.SetDeltaTable("");
  m_Table.SetCommandText("select 1");
  const TDeltaRecord record = Record(TUpdateStatus::Deleted, {F("A", ftInteger, {}, 1)});
  EXPECT_THROW(GDeltaDeleteStatement(m_Table, record), Exception);
  EXPECT_THROW(GDeltaInsertStatement(m_Table, record), Exception);
}
