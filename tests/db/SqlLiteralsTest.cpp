// The literal and condition builders: the exact texts that statements are made of.

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "db/SqlLiterals.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

class CDbTypeScope {
public:
  explicit CDbTypeScope(int iType) : m_iSaved(iConfDatabaseType) { iConfDatabaseType = iType; }
  ~CDbTypeScope() { iConfDatabaseType = m_iSaved; }

private:
  int m_iSaved;
};

}  // namespace

TEST(SqlLiterals, IntegerFloatAndText) {
  struct {
    std::string sGot, sExpected;
  } aCases[] = {
      {GSqlIntLiteral(0, true), "null"},
      {GSqlIntLiteral(-3, true), "null"},
      {GSqlIntLiteral(7, true), "'7'"},
      {GSqlIntLiteral(0), "'0'"},
      {GSqlIntLiteral(-5), "'-5'"},
      {GSqlFloatLiteral(2.5), "'2.500000'"},
      {GSqlFloatLiteral(0), "'0.000000'"},
      {GSqlFloatLiteral(-1234.5678901), "'-1234.567890'"},
      {GSqlTextLiteral("O'Neil"), "'O''Neil'"},
      {GSqlTextLiteral("''"), "''''''"},
      {GSqlTextLiteral(""), "''"},
      {GSqlTextLiteral(Cp1252("Gründonnerstag")), Cp1252("'Gründonnerstag'")},
  };
  for (const auto& c : aCases) EXPECT_EQ(c.sGot, c.sExpected);
}

TEST(SqlLiterals, FieldLiteralByTypeAndValue) {
  CDbTypeScope type(0);
  const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  struct {
    TFieldType eType;
    TVariant vValue;
    std::string sExpected;
  } aCases[] = {
      {ftString, TVariant(), "null"},
      {ftString, TVariant(std::string()), "null"},
      {ftString, TVariant("O'Neil"), "'O''Neil'"},
      {ftInteger, TVariant(17), "'17'"},
      {ftFloat, TVariant(2.5), "'2.5'"},
      {ftDateTime, TVariant::FromDateTime(dt), "'2024-03-05T14:07:09.045'"},
      {ftDate, TVariant::FromDateTime(EncodeDate(2024, 3, 5)), "'2024-03-05T00:00:00.000'"},
      {ftTimeStamp, TVariant::FromDateTime(dt), "'2024-03-05T14:07:09.045'"},
      {ftDateTime, TVariant(), "null"},
  };
  for (const auto& c : aCases)
    EXPECT_EQ(GSqlFieldLiteral(c.eType, c.vValue), c.sExpected) << FieldTypeName(c.eType);
  EXPECT_EQ(GSqlDateLiteral(dt), "'2024-03-05T14:07:09.045'");
}

TEST(SqlLiterals, ConditionsOfEachValueType) {
  const TDateTime dt = EncodeDate(2024, 12, 31);
  {
    CDbTypeScope type(0);
    EXPECT_EQ(GSqlCondition("BNR", "=", 0.0), " (BNR = '0.000000') ");
    EXPECT_EQ(GSqlCondition("NAME", "=", std::string("DBVERSION")), " (NAME = 'DBVERSION') ");
    EXPECT_EQ(GSqlCondition("NAME", "=", ""), " (NAME = '') ");
    EXPECT_EQ(GSqlCondition("NAME", "<>", "O'Neil"), " (NAME <> 'O''Neil') ");
    EXPECT_EQ(GSqlCondition("DATUM", "<=", TVarDateTime{dt}),
              " (DATUM <= '2024-12-31T00:00:00.000') ");
    EXPECT_EQ(GSqlCondition("LNR", "=", 7), " (LNR = '7') ");
    EXPECT_EQ(GSqlCondition("LNR", ">", -2), " (LNR > '-2') ");
  }
  {
    CDbTypeScope type(1);
    EXPECT_EQ(GSqlCondition("NAME", "=", ""), " (NAME = ' ') ");
    EXPECT_EQ(GSqlCondition("NAME", "=", "A"), " (NAME = 'A') ");
    EXPECT_EQ(GSqlCondition("DATUM", ">=", TVarDateTime{dt}), " (DATUM >= '31.12.2024 00:00:00') ");
  }
}

TEST(SqlLiterals, ExtractTableName) {
  struct {
    const char* pszSql;
    const char* pszTable;
  } aCases[] = {
      {"select * from PZBUNDES", "PZBUNDES"},
      {"Select WERT\r\nFROM\tconfig where NAME='X'", "CONFIG"},
      {"       Select * from PZVAR3ST  ", "PZVAR3ST"},
      {"select DATFROM, X from PZBUCHUN", "X"},
      {"select * from A, B where A.X=B.X", "A,"},
      {"select * from (select 1)", "(SELECT"},
  };
  for (const auto& c : aCases) EXPECT_EQ(GSqlExtractTableName(c.pszSql), c.pszTable) << c.pszSql;

  for (const char* pszSql : {"select 1", "select * from", ""}) {
    try {
      GSqlExtractTableName(pszSql);
      ADD_FAILURE() << "no exception for: " << pszSql;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(),
                "GSqlExtractTableName: Kein Tabellenname gefunden in: " + UpperCase(pszSql));
    }
  }
}

TEST(SqlLiterals, QuoteNameByDatabaseType) {
  for (int iType : {0, 1, 2}) {
    CDbTypeScope type(iType);
    EXPECT_EQ(GSqlQuoteName("PNR"), "\"PNR\"");
    EXPECT_EQ(GSqlQuoteName("A\"B"), "\"A\"\"B\"");
  }
  CDbTypeScope type(3);
  EXPECT_EQ(GSqlQuoteName("PNR"), "PNR");
}

TEST(SqlLiterals, SqlServerDateTimesAsThePatternFormatsThem) {
  CDbTypeScope sqlServer(0);
  const TDateTime aValues[] = {
      EncodeDate(2025, 3, 4) + EncodeTime(10, 11, 12, 13),
      EncodeDate(1, 1, 1),
      EncodeDate(9999, 12, 31) + 0.9999999,
      0.0,
      -1.25,
      0.999999999999,
      EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999) + 0.4 / 86400000.0,
      EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999) + 0.6 / 86400000.0,
      1e9,
      -1e9};
  for (TDateTime dt : aValues)
    EXPECT_EQ(GDateTimeToSql(dt), FormatDateTime("yyyy-mm-dd'T'hh:nn:ss.zzz", dt)) << dt;
  EXPECT_EQ(GDateTimeToSqlQuoted(EncodeDate(2025, 3, 4) + EncodeTime(10, 11, 12, 13)),
            "'2025-03-04T10:11:12.013'");
}
