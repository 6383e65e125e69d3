// One behaviour suite, run against every client and database of TestBackends.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/text/Text.h"
#include "tests/platform/sqlclient/TestBackends.h"

namespace {

class CClientBehaviourTest : public ::testing::TestWithParam<const TTestBackend*> {
protected:
  void TearDown() override { SetSqlFailAfter(-1); }
  void SetUp() override {
    m_pDb = Backend().Connect(m_Dir.Path());
    if (Backend().bSharedServer)
      for (const char* pTable :
           {"T_ROWS", "T_TYPES", "T_TXN", "T_BLOB", "T_TEXT", "T_LOCK", "T_FAULT"})
        m_pDb->Execute(std::string("drop table if exists ") + pTable);
  }

  const TTestBackend& Backend() const { return *GetParam(); }
  std::unique_ptr<ISqlConnection> SecondConnection() const {
    return Backend().Connect(m_Dir.Path());
  }

  // The single value of a one-row, one-column select.
  static TVariant Scalar(ISqlConnection& db, const std::string& sSql) {
    auto pResult = db.Open(sSql);
    EXPECT_TRUE(pResult->Next()) << sSql;
    TVariant v = pResult->Value(0);
    EXPECT_FALSE(pResult->Next()) << sSql;
    return v;
  }

  CTempDir m_Dir;
  std::unique_ptr<ISqlConnection> m_pDb;
};

std::string Quoted(const std::string& s) {
  std::string sResult = "'";
  for (char c : s) {
    sResult += c;
    if (c == '\'') sResult += '\'';
  }
  return sResult + "'";
}

TEST_P(CClientBehaviourTest, AffectedRowCounts) {
  m_pDb->Execute("create table T_ROWS (ID " + Backend().sInteger + ", NAME " +
                 Backend().sVarchar40 + ")");
  const struct {
    const char* pSql;
    int64_t iRows;
  } aSteps[] = {
      {"insert into T_ROWS values (1, 'a')", 1},
      {"insert into T_ROWS values (2, 'b')", 1},
      {"insert into T_ROWS values (3, 'b')", 1},
      {"update T_ROWS set NAME = 'c' where NAME = 'b'", 2},
      {"update T_ROWS set NAME = 'x' where ID = 99", 0},  // matches nothing
      {"delete from T_ROWS where ID >= 2", 2},
      {"create index IX_ROWS on T_ROWS (ID)", 0},  // after a write: no stale count
      {"delete from T_ROWS where ID = 99", 0},
      {"delete from T_ROWS", 1},
  };
  for (const auto& step : aSteps) EXPECT_EQ(m_pDb->Execute(step.pSql), step.iRows) << step.pSql;
  // A select between two statements leaves no count behind either.
  m_pDb->Execute("insert into T_ROWS values (4, 'd')");
  Scalar(*m_pDb, "select count(*) from T_ROWS");
  EXPECT_EQ(m_pDb->Execute("drop index IX_ROWS"), 0);
}

TEST_P(CClientBehaviourTest, ResultMetadataAndValues) {
  const TTestBackend& b = Backend();
  m_pDb->Execute("create table T_TYPES (ID " + b.sInteger + " not null, NAME " + b.sVarchar40 +
                 ", AMOUNT " + b.sDouble + ", STAMP " + b.sDateTime + ", DATA " + b.sBlob +
                 ", PRICE " + b.sNumeric + ")");
  m_pDb->Execute(
      "insert into T_TYPES values (7, 'Anna', 1.5, '2024-03-28T12:34:56.789', null, 12.25)");

  auto pResult = m_pDb->Open("select ID, NAME, AMOUNT, STAMP, DATA, PRICE from T_TYPES");
  const std::vector<TSqlColumn>& aColumns = pResult->Columns();
  ASSERT_EQ(aColumns.size(), 6u);
  const struct {
    const char* pName;
    TFieldType eType;
    int iSize;
  } aExpected[] = {{"ID", ftInteger, 0},      {"NAME", ftString, 40}, {"AMOUNT", ftFloat, -1},
                   {"STAMP", ftDateTime, -1}, {"DATA", ftBlob, -1},   {"PRICE", ftFloat, -1}};
  for (size_t i = 0; i < aColumns.size(); ++i) {
    EXPECT_TRUE(SameText(aColumns[i].sName, aExpected[i].pName)) << aColumns[i].sName;
    EXPECT_EQ(FieldTypeName(aColumns[i].eType), std::string(FieldTypeName(aExpected[i].eType)))
        << aExpected[i].pName;
    if (aExpected[i].iSize >= 0) {
      EXPECT_EQ(aColumns[i].iSize, aExpected[i].iSize) << aExpected[i].pName;
    }
  }
  if (b.bReportsNotNull) {
    EXPECT_TRUE(aColumns[0].bRequired);
    EXPECT_FALSE(aColumns[1].bRequired);
  }

  ASSERT_TRUE(pResult->Next());
  EXPECT_EQ(pResult->Value(0).AsInt64(), 7);
  EXPECT_EQ(pResult->Value(1).AsString(), "Anna");
  EXPECT_DOUBLE_EQ(pResult->Value(2).AsFloat(), 1.5);
  EXPECT_EQ(pResult->Value(3).GetKind(), TVariant::Kind::DateTime);
  EXPECT_NEAR(pResult->Value(3).AsDateTime(), EncodeDate(2024, 3, 28) + EncodeTime(12, 34, 56, 789),
              0.5 / MSecsPerDay);
  EXPECT_TRUE(pResult->Value(4).IsNull());
  EXPECT_DOUBLE_EQ(pResult->Value(5).AsFloat(), 12.25);
  EXPECT_FALSE(pResult->Next());

  auto pCount = m_pDb->Open("select count(*) from T_TYPES");
  const TFieldType eCount = pCount->Columns().at(0).eType;
  EXPECT_TRUE(eCount == ftInteger || eCount == ftLargeint) << FieldTypeName(eCount);
  ASSERT_TRUE(pCount->Next());
  EXPECT_EQ(pCount->Value(0).AsInt64(), 1);
}

TEST_P(CClientBehaviourTest, ManualTransactionsCommitAndRollBack) {
  m_pDb->Execute("create table T_TXN (ID " + Backend().sInteger + ")");
  auto pOther = SecondConnection();

  m_pDb->StartTransaction();
  EXPECT_TRUE(m_pDb->InTransaction());
  EXPECT_EQ(m_pDb->Execute("insert into T_TXN values (1)"), 1);
  m_pDb->Rollback();
  EXPECT_FALSE(m_pDb->InTransaction());
  EXPECT_EQ(Scalar(*m_pDb, "select count(*) from T_TXN").AsInt64(), 0);

  m_pDb->StartTransaction();
  m_pDb->Execute("insert into T_TXN values (2)");
  m_pDb->Execute("insert into T_TXN values (3)");
  m_pDb->Commit();
  EXPECT_FALSE(m_pDb->InTransaction());
  EXPECT_EQ(Scalar(*pOther, "select count(*) from T_TXN").AsInt64(), 2);

  // Outside a transaction every statement commits at once.
  m_pDb->Execute("insert into T_TXN values (4)");
  EXPECT_EQ(Scalar(*pOther, "select count(*) from T_TXN").AsInt64(), 3);
}

TEST_P(CClientBehaviourTest, BlobParametersByName) {
  m_pDb->Execute("create table T_BLOB (ID " + Backend().sInteger + ", NOTE " +
                 Backend().sVarchar40 + ", DATA " + Backend().sBlob + ")");
  // Long enough to arrive in several pieces, and every byte value.
  TBytes aData(100000);
  for (size_t i = 0; i < aData.size(); ++i) aData[i] = static_cast<uint8_t>((i * 7) % 256);
  const struct {
    int iId;
    TVariant vData;
  } aRows[] = {{1, aData}, {2, TBytes{}}, {3, TVariant::Null()}};
  for (const auto& row : aRows) {
    // The same marker in a literal is text, not a parameter.
    EXPECT_EQ(m_pDb->Execute("insert into T_BLOB (ID, NOTE, DATA) values (:ID, ':DATA', :DATA)",
                             {{"ID", ftInteger, row.iId}, {"DATA", ftBlob, row.vData}}),
              1);
  }
  auto pResult = m_pDb->Open("select ID, NOTE, DATA from T_BLOB order by ID");
  for (const auto& row : aRows) {
    ASSERT_TRUE(pResult->Next());
    EXPECT_EQ(pResult->Value(0).AsInt64(), row.iId);
    EXPECT_EQ(pResult->Value(1).AsString(), ":DATA");
    if (row.vData.IsNull()) {
      EXPECT_TRUE(pResult->Value(2).IsNull());
    } else {
      EXPECT_FALSE(pResult->Value(2).IsNull()) << row.iId;
      EXPECT_TRUE(pResult->Value(2).AsBytes() == row.vData.AsBytes()) << row.iId;
    }
  }
  EXPECT_THROW(m_pDb->Execute("update T_BLOB set DATA = :MISSING", {{"DATA", ftBlob, aData}}),
               EDatabaseError);
}

TEST_P(CClientBehaviourTest, TextsRoundTripInWindows1252) {
  m_pDb->Execute("create table T_TEXT (ID " + Backend().sInteger + ", NAME VARCHAR(12000))");
  std::string sLong;
  for (int i = 0; i < 1000; ++i) sLong += Cp1252("Grüße-€-");  // wider than one fetch piece
  const std::string aTexts[] = {Cp1252("Gründonnerstag"), "O'Neil", Cp1252("Straße – 5 €"), sLong,
                                ""};
  int iId = 0;
  for (const std::string& sText : aTexts)
    m_pDb->Execute("insert into T_TEXT values (" + std::to_string(++iId) + ", " + Quoted(sText) +
                   ")");
  iId = 0;
  for (const std::string& sText : aTexts) {
    ++iId;
    const TVariant v = Scalar(*m_pDb, "select NAME from T_TEXT where ID = " + std::to_string(iId));
    EXPECT_EQ(v.AsString(), sText) << iId;
    EXPECT_EQ(Scalar(*m_pDb, "select ID from T_TEXT where NAME = " + Quoted(sText)).AsInt64(), iId);
  }
  // The same through a bound parameter.
  m_pDb->Execute("insert into T_TEXT values (:ID, :NAME)",
                 {{"ID", ftInteger, 99}, {"NAME", ftString, aTexts[0]}});
  EXPECT_EQ(Scalar(*m_pDb, "select NAME from T_TEXT where ID = 99").AsString(), aTexts[0]);
}

TEST_P(CClientBehaviourTest, FailuresCarryTheDriversText) {
  const struct {
    bool bSelect;
    std::string sSql;
    std::string sExpected;
  } aCases[] = {{true, "SELEC 1", Backend().sSyntaxErrorText},
                {false, "insert into NOSUCHTABLE values (1)", Backend().sMissingTableText}};
  for (const auto& c : aCases) {
    try {
      if (c.bSelect)
        m_pDb->Open(c.sSql);
      else
        m_pDb->Execute(c.sSql);
      ADD_FAILURE() << "no error for " << c.sSql;
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message().find(c.sExpected), std::string::npos) << e.Message();
      EXPECT_FALSE(e.SqlState().empty());
      EXPECT_STREQ(e.ClassName(), "EDatabaseError");
    }
  }
  // The connection is still usable afterwards.
  EXPECT_EQ(Scalar(*m_pDb, "select 1").AsInt64(), 1);
}

TEST_P(CClientBehaviourTest, DateTimeParameterRoundTrip) {
  m_pDb->Execute("create table T_TYPES (ID " + Backend().sInteger + ", STAMP " +
                 Backend().sDateTime + ")");
  const TDateTime dt = EncodeDate(2026, 12, 24) + EncodeTime(18, 5, 9, 250);
  m_pDb->Execute("insert into T_TYPES values (1, :STAMP)",
                 {{"STAMP", ftDateTime, TVariant::FromDateTime(dt)}});
  const TVariant v = Scalar(*m_pDb, "select STAMP from T_TYPES");
  EXPECT_EQ(v.GetKind(), TVariant::Kind::DateTime);
  EXPECT_NEAR(v.AsDateTime(), dt, 0.5 / MSecsPerDay);
}

TEST_P(CClientBehaviourTest, DeadlockBetweenTwoConnections) {
  if (!Backend().bDetectsDeadlocks) GTEST_SKIP() << "this database has no deadlock detection";
  m_pDb->Execute("create table T_LOCK (ID " + Backend().sInteger + ", N " + Backend().sInteger +
                 ")");
  m_pDb->Execute("insert into T_LOCK values (1, 0)");
  m_pDb->Execute("insert into T_LOCK values (2, 0)");
  auto pOther = SecondConnection();

  m_pDb->StartTransaction();
  pOther->StartTransaction();
  m_pDb->Execute("update T_LOCK set N = 1 where ID = 1");
  pOther->Execute("update T_LOCK set N = 2 where ID = 2");
  // Each now wants the other's row; the server picks one to fail, which rolls back at once so
  // that the other can go on.
  struct TOutcome {
    std::string sError, sState;
  };
  auto attempt = [](ISqlConnection& db, const char* pSql, TOutcome& outcome) {
    try {
      db.Execute(pSql);
    } catch (const EDatabaseError& e) {
      outcome = {e.Message(), e.SqlState()};
      db.Rollback();
    }
  };
  TOutcome first, second;
  std::thread thread([&] { attempt(*m_pDb, "update T_LOCK set N = 1 where ID = 2", first); });
  attempt(*pOther, "update T_LOCK set N = 2 where ID = 1", second);
  thread.join();
  for (ISqlConnection* pDb : {m_pDb.get(), pOther.get()})
    if (pDb->InTransaction()) pDb->Commit();
  const std::string sFirstError = first.sError, sSecondError = second.sError;
  const std::string sFirstState = first.sState, sSecondState = second.sState;

  ASSERT_NE(sFirstError.empty(), sSecondError.empty())
      << "exactly one side must lose: [" << sFirstError << "] [" << sSecondError << "]";
  const std::string sError = sFirstError + sSecondError, sState = sFirstState + sSecondState;
  EXPECT_EQ(sState, "40P01");
  EXPECT_NE(sError.find("deadlock detected"), std::string::npos) << sError;
}

// The fault injection of the test builds wraps every client alike.
TEST_P(CClientBehaviourTest, StatementsAfterTheNthFailAsIfTheDatabaseWereLost) {
  m_pDb->Execute("create table T_FAULT (ID " + Backend().sInteger + ")");
  SetSqlFailAfter(2);
  m_pDb->StartTransaction();
  EXPECT_EQ(m_pDb->Execute("insert into T_FAULT values (1)"), 1);  // 1st
  m_pDb->Commit();                                            // the commit of the last good one
  EXPECT_TRUE(m_pDb->Open("select * from T_FAULT")->Next());  // 2nd
  m_pDb->StartTransaction();
  const std::vector<std::function<void()>> aLost = {
      [&] { m_pDb->Execute("insert into T_FAULT values (2)"); }, [&] { m_pDb->Open("select 1"); },
      [&] { m_pDb->StartTransaction(); }, [&] { m_pDb->Commit(); }};
  for (const auto& fn : aLost) {
    try {
      fn();
      ADD_FAILURE() << "no error after the database was lost";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), "disk I/O error");
      EXPECT_EQ(e.SqlState(), "08S01");
    }
  }
  EXPECT_NO_THROW(m_pDb->Rollback());
  EXPECT_FALSE(m_pDb->InTransaction());
  SetSqlFailAfter(-1);
  EXPECT_EQ(Scalar(*m_pDb, "select count(*) from T_FAULT").AsInt64(), 1);
}

std::string BackendName(const ::testing::TestParamInfo<const TTestBackend*>& info) {
  return info.param->sName;
}

TEST_P(CClientBehaviourTest, ReportsItsServerAndWhetherItTakesSqlServersSession) {
  EXPECT_EQ(m_pDb->ServerKind(), Backend().eServerKind);
  EXPECT_EQ(m_pDb->SpeaksSqlServerSession(), Backend().bSqlServerSession);
  // What the flag promises holds: the statements run where it is set and fail where not.
  for (const char* pszStatement : {"set language german", "set dateformat dmy"}) {
    if (Backend().bSqlServerSession)
      EXPECT_NO_THROW(m_pDb->Execute(pszStatement)) << pszStatement;
    else
      EXPECT_THROW(m_pDb->Execute(pszStatement), EDatabaseError) << pszStatement;
  }
}

INSTANTIATE_TEST_SUITE_P(AllClients, CClientBehaviourTest, ::testing::ValuesIn(AllTestBackends()),
                         BackendName);

}  // namespace
