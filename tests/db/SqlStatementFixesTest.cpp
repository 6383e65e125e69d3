// The SQL Server adaptations of whole statements.

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "db/SqlStatementFixes.h"

namespace {

class CSettingsScope {
public:
  CSettingsScope(int iType, bool bDiagnose, const std::string& sDbName) {
    iConfDatabaseType = iType;
    g_Qalmo.diagnosemodus = bDiagnose;
    g_sDbName = sDbName;
  }
  ~CSettingsScope() {
    iConfDatabaseType = 0;
    g_Qalmo.diagnosemodus = false;
    g_sDbName.clear();
  }
};

}  // namespace

TEST(SqlStatementFixes, OrderByListOnSqlServer) {
  struct {
    const char* pszSql;
    const char* pszExpected;
  } aCases[] = {
      {"select * from T order by A, B DESC, a", "select * from T  order by A, B DESC"},
      {"select * from T order by A", "select * from T order by A"},
      {"select * from T", "select * from T"},
      {"select * from T ORDER BY a desc, b, A", "select * from T  order by A DESC, B"},
      {"select * from T order by x, y, x desc, Y", "select * from T  order by X, Y"},
      // ORDER only as a word: a table name with ORDER in it stays.
      {"select * from PZORDER order by A, B, A", "select * from PZORDER  order by A, B"},
      {"select * from PZORDER where X=1", "select * from PZORDER where X=1"},
  };
  for (int iType : {0, 2}) {
    CSettingsScope settings(iType, false, "");
    for (const auto& c : aCases) EXPECT_EQ(GSqlFixOrderBy(c.pszSql), c.pszExpected) << c.pszSql;
  }
  CSettingsScope oracle(1, false, "");
  EXPECT_EQ(GSqlFixOrderBy("select * from T order by A, B DESC, a"), "select * from T order by A, B DESC, a");
}

TEST(SqlStatementFixes, QualifyNamesInDiagnosticMode) {
  CSettingsScope settings(0, true, "Orvex");
  struct {
    const char* pszSql;
    const char* pszExpected;
  } aCases[] = {
      {"select * from PZBUNDES", "select *  from Orvex.dbo.PZBUNDES"},
      {"select * FROM PZBUNDES", "select * FROM PZBUNDES"},
      {"insert into GLLOG(A) values('1')", "insert into Orvex.dbo.GLLOG(A) values('1')"},
      {"update CONFIG set WERT='1'", " update Orvex.dbo.CONFIG set WERT='1'"},
      {"delete from CONFIG", "delete  from Orvex.dbo.CONFIG"},
      {"select * from Orvex.dbo.X join Y", "select * from Orvex.dbo.X join Y"},
      {"create trigger T on X for update as select 1 from Y", "create trigger T on X for update as select 1 from Y"},
      {"ALTER TABLE X add Y int from ", "ALTER TABLE X add Y int from "},
      {"select * from information_schema.tables", "select * from information_schema.tables"},
  };
  for (const auto& c : aCases) EXPECT_EQ(GSqlQualifyNames(c.pszSql), c.pszExpected) << c.pszSql;
}

TEST(SqlStatementFixes, QualifyNamesNeedsModeNameAndSqlServer) {
  const char* pszSql = "select * from PZBUNDES";
  {
    CSettingsScope settings(0, false, "Orvex");
    EXPECT_EQ(GSqlQualifyNames(pszSql), pszSql);
  }
  {
    CSettingsScope settings(2, true, "");
    EXPECT_EQ(GSqlQualifyNames(pszSql), pszSql);
  }
  {
    CSettingsScope settings(1, true, "Orvex");
    EXPECT_EQ(GSqlQualifyNames(pszSql), pszSql);
  }
  CSettingsScope settings(2, true, "Orvex");
  EXPECT_EQ(GSqlQualifyNames(pszSql), "select *  from Orvex.dbo.PZBUNDES");
}
