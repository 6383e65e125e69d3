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
      {"select * from T order by A, B DESC, a", "select * from T order by A, B DESC"},
      {"select * from T order by A", "select * from T order by A"},
      {"select * from T", "select * from T"},
      {"select * from T ORDER BY a desc, b, A", "select * from T order by A DESC, B"},
      {"select * from T order by x, y, x desc, Y", "select * from T order by X, Y"},
      // ORDER only as a word: a table name with ORDER in it stays.
      {"select * from PZORDER order by A, B, A", "select * from PZORDER order by A, B"},
      {"select * from PZORDER where X=1", "select * from PZORDER where X=1"},
      // The blank before a direction stays, also before ASC.
      {"select * from T order by A asc, B", "select * from T order by A ASC, B"},
      {"select * from T order by A  desc ,b", "select * from T order by A DESC, B"},
      // A list inside a subquery ends at its closing parenthesis; literals after it and in it
      // keep their characters.
      {"select * from (select top 5 * from T order by A, b desc, a) Q where X = 'ab cd'",
       "select * from (select top 5 * from T order by A, B DESC) Q where X = 'ab cd'"},
      {"select * from T order by A, 'ab cd', isnull(B, 'x y'), a",
       "select * from T order by A, 'ab cd', ISNULL(B, 'x y')"},
      // ORDER BY inside a literal is no keyword.
      {"select * from T where X = 'order by a, b'", "select * from T where X = 'order by a, b'"},
      // Comments stay as written, a line comment with its line break, so that it does not
      // swallow the entries or the bracket after it; a quote in a comment opens no literal,
      // and comment signs in a literal open no comment.
      {"select * from T order by A -- first\n, B, a", "select * from T order by A -- first\n, B"},
      {"select * from (select top 5 * from T order by A, B -- note\n) Q",
       "select * from (select top 5 * from T order by A, B -- note\n) Q"},
      {"select * from T -- don't\norder by A, B, a", "select * from T -- don't\norder by A, B"},
      {"select * from T order by A /* x, y */, a", "select * from T order by A /* x, y */"},
      {"select * from T where X = '--' order by A, a", "select * from T where X = '--' order by A"},
      // Without a blank before ORDER the rebuilt list brings one.
      {"select * from T\norder by A, a", "select * from T\norder by A"},
      {"order by A, a", " order by A"},
      {"select * from (select A from T)order by A, a",
       "select * from (select A from T) order by A"},
      // "]]" inside a bracketed name is a "]" of the name: its comma splits no list.
      {"select * from T order by [a]]b, c], A, a", "select * from T order by [a]]b, c], A"},
      // Every list is fixed, the subquery's and the outer one.
      {"select * from (select top 3 * from T order by A, A) Q order by B, b desc",
       "select * from (select top 3 * from T order by A) Q order by B"},
  };
  for (int iType : {0, 2}) {
    CSettingsScope settings(iType, false, "");
    for (const auto& c : aCases) EXPECT_EQ(GSqlFixOrderBy(c.pszSql), c.pszExpected) << c.pszSql;
  }
  // Fixed once, a statement comes through a second fix unchanged (the query layer may fix a
  // text that a memory table kept from an earlier open).
  for (const auto& c : aCases) {
    CSettingsScope settings(0, false, "");
    EXPECT_EQ(GSqlFixOrderBy(c.pszExpected), c.pszExpected) << c.pszExpected;
  }
  CSettingsScope oracle(1, false, "");
  EXPECT_EQ(GSqlFixOrderBy("select * from T order by A, B DESC, a"),
            "select * from T order by A, B DESC, a");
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
      {"create trigger T on X for update as select 1 from Y",
       "create trigger T on X for update as select 1 from Y"},
      {"ALTER TABLE X add Y int from ", "ALTER TABLE X add Y int from "},
      {"select * from information_schema.tables", "select * from information_schema.tables"},
      // Literals and longer words are not keywords; a derived table has no name to qualify.
      {"update T set INFO='Daten from Import'", " update Orvex.dbo.T set INFO='Daten from Import'"},
      {"select lastupdate from T where X='insert into update '",
       "select lastupdate  from Orvex.dbo.T where X='insert into update '"},
      {"select datfrom from T", "select datfrom  from Orvex.dbo.T"},
      {"select * from (select A from T) Q", "select * from (select A  from Orvex.dbo.T) Q"},
      {"select \"from \" from T", "select \"from \"  from Orvex.dbo.T"},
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
