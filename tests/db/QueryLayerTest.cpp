// GSqlOpen, GSqlExec, GSqlClose and the transactions against an embedded database: the error
// convention, nesting, loading into memory tables, the pool, failing commits, lock conflicts
// known by their codes, and the SQL Server adaptations on a real file.

#include "common/Globals.h"
#include "db/AuditRows.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/DbSeams.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "db/SqlLiterals.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"

namespace {

class CQueryLayerTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    ConnectEmbedded();
  }
};

// What happened to the caller: returned normally, or which exception.
enum class TOutcome { Returned, Aborted, Raised };

template <class TCall>
TOutcome Outcome(TCall call, std::string* psRaised = nullptr) {
  try {
    call();
    return TOutcome::Returned;
  } catch (const EAbort&) {
    return TOutcome::Aborted;
  } catch (const Exception& e) {
    if (psRaised) *psRaised = e.Message();
    return TOutcome::Raised;
  }
}

struct TConventionCase {
  bool bRaise, bQuiet;
  TOutcome eOutcome;
  bool bShown, bErrorReturned;
};
const TConventionCase CONVENTION[] = {
    {false, false, TOutcome::Aborted, true, false},
    {true, false, TOutcome::Raised, false, false},
    {false, true, TOutcome::Returned, true, true},
    {true, true, TOutcome::Returned, false, true},
};

}  // namespace

TEST_F(CQueryLayerTest, ExecReturnsAffectedRowsAndCommits) {
  EXPECT_EQ(GSqlExec("insert into PZBUNDES(BUNDESLAND, BEZ, KALENDER) values('BA', 'Bayern', '1')"),
            1);
  EXPECT_EQ(GSqlExec("insert into PZBUNDES(BUNDESLAND, BEZ, KALENDER) values('NRW', 'NRW', '0')"),
            1);
  std::string sError = "old";
  EXPECT_EQ(GSqlExec("update PZBUNDES set KALENDER='1'", false, false, &sError), 2);
  EXPECT_EQ(sError, "");
  EXPECT_EQ(GSqlExec("delete from PZBUNDES where BUNDESLAND='XX'"), 0);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES where KALENDER='1'"), "2");
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CQueryLayerTest, ExecOfBlanksDoesNothing) {
  std::string sError = "untouched";
  EXPECT_EQ(GSqlExec(" \t\r\n ", false, false, &sError), 0);
  EXPECT_EQ(GSqlExec(""), 0);
  EXPECT_EQ(sError, "untouched");
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CQueryLayerTest, ExecErrorConvention) {
  const std::string sSql = "insert into NOSUCHTABLE values('1')";
  for (const TConventionCase& c : CONVENTION) {
    m_aMessages.clear();
    std::string sError = "old", sRaised;
    const TOutcome eOutcome =
        Outcome([&] { GSqlExec(sSql, c.bQuiet, c.bRaise, &sError); }, &sRaised);
    SCOPED_TRACE(testing::Message() << "bRaise " << c.bRaise << " bQuiet " << c.bQuiet);
    EXPECT_EQ(eOutcome, c.eOutcome);
    EXPECT_EQ(g_iTransactionDepth, 0);
    const std::string sExpectedStart = "Exception EDatabaseError, ";
    const std::string sExpectedEnd = ", in GSqlExec, Sql-String: " + sSql;
    if (c.bShown) {
      ASSERT_EQ(m_aMessages.size(), 1u);
      EXPECT_EQ(m_aMessages[0].second, 0x40);
      EXPECT_EQ(m_aMessages[0].first.rfind(sExpectedStart, 0), 0u);
      EXPECT_NE(m_aMessages[0].first.find("no such table: NOSUCHTABLE" + sExpectedEnd),
                std::string::npos);
    } else {
      EXPECT_TRUE(m_aMessages.empty());
    }
    if (eOutcome == TOutcome::Raised) {
      EXPECT_NE(sRaised.find(sExpectedEnd), std::string::npos);
    }
    if (c.bErrorReturned) {
      EXPECT_NE(sError.find(sExpectedEnd), std::string::npos);
    } else {
      EXPECT_EQ(sError, "old");
    }
  }
}

TEST_F(CQueryLayerTest, OpenErrorConvention) {
  const std::string sSql = "select * from NOSUCHTABLE";
  for (const TConventionCase& c : CONVENTION) {
    m_aMessages.clear();
    TQRNkbmMemTable table;
    int iAfterScroll = 0;
    table.AfterScroll = [&](TMemTable&) { ++iAfterScroll; };
    std::string sError = "old", sRaised;
    const TOutcome eOutcome =
        Outcome([&] { GSqlOpen(&table, sSql, c.bRaise, c.bQuiet, &sError); }, &sRaised);
    SCOPED_TRACE(testing::Message() << "bRaise " << c.bRaise << " bQuiet " << c.bQuiet);
    EXPECT_EQ(eOutcome, c.eOutcome);
    const std::string sQueryText = "no such table: NOSUCHTABLE, in GSqlOpen, Sql-String: " + sSql;
    if (eOutcome == TOutcome::Raised) {
      EXPECT_EQ(sRaised.rfind("Exception ", 0), 0u);
      EXPECT_EQ(sRaised.substr(sRaised.size() - sSql.size()), sSql);
    }
    if (c.bQuiet) {
      // The loading step tries the text once more and returns its own text.
      EXPECT_EQ(sError.rfind("Fehler beim Einlesen der Daten: EDatabaseError, ", 0), 0u) << sError;
      // Shown twice without bRaise: by the query step and by the loading step.
      EXPECT_EQ(m_aMessages.size(), c.bShown ? 2u : 0u);
    } else {
      EXPECT_EQ(sError, "old");
      EXPECT_EQ(m_aMessages.size(), c.bShown ? 1u : 0u);
    }
    if (!m_aMessages.empty()) {
      EXPECT_NE(m_aMessages[0].first.find(sQueryText), std::string::npos);
    }
    // The table keeps its handlers whatever happened.
    EXPECT_TRUE(static_cast<bool>(table.AfterScroll));
  }
  // Every slot is free again.
  for (bool bBusy : g_aOpenPoolBusy) EXPECT_FALSE(bBusy);
}

TEST_F(CQueryLayerTest, AbortInTheTextIsNeverShown) {
  const std::string sSql = "insert into NOSUCHTABLE values('Abort')";
  EXPECT_EQ(Outcome([&] { GSqlExec(sSql); }), TOutcome::Aborted);
  EXPECT_EQ(Outcome([&] { GSqlExec(sSql, false, true); }), TOutcome::Aborted);
  std::string sError;
  EXPECT_EQ(Outcome([&] { GSqlExec(sSql, true, false, &sError); }), TOutcome::Returned);
  EXPECT_NE(sError.find("Abort"), std::string::npos);
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CQueryLayerTest, OracleSuccessCodeCountsAsSuccess) {
  OtherConnection()->Execute(
      "create trigger NOTE before insert on PZBUNDES begin "
      "select raise(abort, 'ORA-00000: normal, successful completion'); end");
  std::string sError = "untouched";
  EXPECT_EQ(GSqlExec("insert into PZBUNDES(BUNDESLAND) values('X')", false, false, &sError), 0);
  EXPECT_EQ(sError, "untouched");
  EXPECT_TRUE(m_aMessages.empty());
  EXPECT_EQ(g_iTransactionDepth, 0);
}

TEST_F(CQueryLayerTest, NestedTransactionsCommitOnceAtTheOutermostLevel) {
  EXPECT_EQ(GSqlTransactionStart(), 1);
  EXPECT_EQ(GSqlTransactionStart(), 2);
  EXPECT_EQ(GSqlExec("insert into PZBUNDES(BUNDESLAND) values('A')"), 1);
  EXPECT_EQ(GSqlTransactionCommit(), 1);
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES"), "0");  // not yet visible to others
  EXPECT_EQ(GSqlTransactionCommit(), 0);
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES"), "1");

  GSqlTransactionStart();
  GSqlExec("insert into PZBUNDES(BUNDESLAND) values('B')");
  GSqlExec("insert into PZBUNDES(BUNDESLAND) values('C')");
  EXPECT_EQ(GSqlTransactionRollback(), 0);
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES"), "1");
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CQueryLayerTest, UnbalancedCommitIsReportedAndCountedAnyway) {
  EXPECT_EQ(GSqlTransactionCommit(), -1);
  EXPECT_EQ(GSqlTransactionRollback(), -2);
  EXPECT_EQ(MessagesContaining("Fehler in Reihenfolge GSqlTransaktion!"), 2);
  // Below zero the next start opens nothing and only counts back up.
  EXPECT_EQ(GSqlTransactionStart(), -1);
  EXPECT_EQ(GSqlTransactionStart(), 0);
  EXPECT_EQ(GSqlTransactionStart(), 1);
  EXPECT_EQ(GSqlTransactionCommit(), 0);
}

TEST_F(CQueryLayerTest, StartWithAForeignTransactionOpenIsReported) {
  QalmoDS->m_dbExpressQalmo.StartTransaction(g_TransactionDesc);
  EXPECT_EQ(GSqlTransactionStart(), 1);
  EXPECT_EQ(MessagesContaining(Cp1252("Transaktion bereits geöffnet in GSqlTransactionStart!")), 1);
  EXPECT_EQ(GSqlTransactionCommit(), 0);
  EXPECT_FALSE(QalmoDS->m_dbExpressQalmo.InTransaction());
}

TEST_F(CQueryLayerTest, OpenCreatesFieldsThenKeepsThemAndReplacesTheRecords) {
  GSqlExec("insert into PZBUNDES(BUNDESLAND, BEZ, KALENDER) values('BA', 'Bayern', '1')");
  GSqlExec("insert into PZBUNDES(BUNDESLAND, BEZ, KALENDER) values('H', 'Hessen', '0')");
  TQRNkbmMemTable& table = SysDS->m_qDiverse;
  GSqlOpen(&table, "select BUNDESLAND, BEZ, KALENDER from PZBUNDES order by BUNDESLAND");
  ASSERT_EQ(table.FieldCount(), 3);
  TField* pFirstField = &table.Fields(0);
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(table.FieldByName("BEZ").AsString(), "Bayern");

  GSqlExec("delete from PZBUNDES where BUNDESLAND='BA'");
  GSqlOpen(&table, "select BUNDESLAND, BEZ, KALENDER from PZBUNDES order by BUNDESLAND");
  EXPECT_EQ(&table.Fields(0), pFirstField);
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("BEZ").AsString(), "Hessen");
  EXPECT_TRUE(GSqlClose(&table));
  EXPECT_FALSE(table.Active());
}

TEST_F(CQueryLayerTest, LoadingRunsNoHandlersAndCallsAfterScrollOnce) {
  for (int i = 0; i < 5; ++i)
    GSqlExec("insert into PZKONTO(KTONR, PZKTOART) values('" + IntToStr(i) + "', 'KAPP')");
  TQRNkbmMemTable table;
  GSqlOpen(&table, "select KTONR, PZKTOART from PZKONTO");  // fields now exist
  int iRowEvents = 0, iFieldEvents = 0, iAfterScroll = 0;
  auto count = [&](TMemTable&) { ++iRowEvents; };
  table.BeforeScroll = count;
  table.AfterInsert = count;
  table.BeforePost = count;
  table.AfterPost = count;
  table.OnNewRecord = count;
  table.AfterScroll = [&](TMemTable&) { ++iAfterScroll; };
  table.Fields(0).OnChange = [&](TField&) { ++iFieldEvents; };
  GSqlOpen(&table, "select KTONR, PZKTOART from PZKONTO");
  EXPECT_EQ(table.RecordCount(), 5);
  EXPECT_EQ(iRowEvents, 0);
  EXPECT_EQ(iFieldEvents, 0);
  EXPECT_EQ(iAfterScroll, 1);
  ASSERT_TRUE(static_cast<bool>(table.Fields(0).OnChange));
  ASSERT_TRUE(static_cast<bool>(table.BeforePost));
}

TEST_F(CQueryLayerTest, LoadedRecordsCountAsUnchanged) {
  GSqlExec("insert into PZBUNDES(BUNDESLAND) values('BA')");
  TQRNkbmMemTable& table = SysDS->m_qDiverseWrite;  // versioning on
  ASSERT_TRUE(table.EnableVersioning);
  table.SqlOpen("select * from PZBUNDES");
  EXPECT_FALSE(table.Modified());
  table.Edit();
  table.FieldByName("BEZ").SetAsString("Bayern");
  table.Post();
  EXPECT_TRUE(table.Modified());
}

TEST_F(CQueryLayerTest, MoreThan500FieldsKeepTheirHandlersFromThe501st) {
  std::string sSelect = "select ";
  for (int i = 1; i <= 502; ++i)
    sSelect += (i > 1 ? ", " : "") + IntToStr(i) + " as F" + IntToStr(i);
  TQRNkbmMemTable table;
  GSqlOpen(&table, sSelect);
  ASSERT_EQ(table.FieldCount(), 502);
  EXPECT_TRUE(m_aMessages.empty());  // fields were created during loading

  int iCalls = 0;
  for (int i = 0; i < 502; ++i) table.Fields(i).OnChange = [&](TField&) { ++iCalls; };
  GSqlOpen(&table, sSelect);
  EXPECT_EQ(
      MessagesContaining(Cp1252(
          "Mehr als 500 Felder im Datensatz, Feldanzahl für OnChange muss vergrössert werden!")),
      1);
  EXPECT_EQ(table.RecordCount(), 1);
  for (int i = 0; i < 502; ++i) EXPECT_TRUE(static_cast<bool>(table.Fields(i).OnChange)) << i;
}

TEST_F(CQueryLayerTest, TheTwentyFirstSimultaneousOpenFindsThePoolFull) {
  GSqlExec("insert into PZBUNDES(BUNDESLAND) values('BA')");
  // Each open calls AfterScroll while it still holds its slot; the handler opens the next.
  std::vector<std::unique_ptr<TQRNkbmMemTable>> aTables;
  for (int i = 0; i < 21; ++i) aTables.push_back(std::make_unique<TQRNkbmMemTable>());
  int iDepth = 0;
  for (int i = 0; i < 20; ++i)
    aTables[i]->AfterScroll = [&, i](TMemTable&) {
      ++iDepth;
      GSqlOpen(aTables[i + 1].get(), "select * from PZBUNDES");
    };
  EXPECT_EQ(Outcome([&] { GSqlOpen(aTables[0].get(), "select * from PZBUNDES"); }),
            TOutcome::Aborted);
  EXPECT_EQ(iDepth, 20);
  ASSERT_EQ(m_aMessages.size(), 1u);
  EXPECT_EQ(
      m_aMessages[0].first,
      Cp1252("Connection Pool von GSqlOpen ist voll, Öffnen der Datenmenge wird abgebrochen"));
  for (bool bBusy : g_aOpenPoolBusy) EXPECT_FALSE(bBusy);
  // And the pool works again.
  GSqlOpen(aTables[20].get(), "select * from PZBUNDES");
  EXPECT_EQ(aTables[20]->RecordCount(), 1);
}

TEST_F(CQueryLayerTest, TextsWithQuotesAndUmlautsRoundTrip) {
  const std::string aNames[] = {Cp1252("Gründonnerstag"), "O'Neil", Cp1252("Ä'ö''ü ß €")};
  int iDay = 1;
  for (const std::string& sName : aNames) {
    GSqlExec("insert into PZKALEND(DATUM, BUNDESLAND, TAGESART, BEZ) values('2024-03-" +
             std::string(iDay < 10 ? "0" : "") + IntToStr(iDay) + "T00:00:00.000', 'BA', 'F001', " +
             GSqlTextLiteral(sName) + ")");
    ++iDay;
  }
  TQRNkbmMemTable& table = SysDS->m_qDiverse2;
  for (const std::string& sName : aNames) {
    table.SqlOpen("select BEZ from PZKALEND where" + GSqlCondition("BEZ", "=", sName));
    ASSERT_EQ(table.RecordCount(), 1) << ToUtf8(sName);
    EXPECT_EQ(table.FieldByName("BEZ").AsString(), sName);
  }
  // Stored as UTF-8 for other programs of the file.
  EXPECT_EQ(Scalar("select hex(BEZ) from PZKALEND where DATUM like '2024-03-01%'"),
            "4772C3BC6E646F6E6E657273746167");
}

TEST_F(CQueryLayerTest, LostConnectionInTheMiddleEndsTheProgram) {
  SetSqlFailAfter(0);  // every further statement fails as a lost disk would
  int iExitCode = -1;
  try {
    GSqlExec("insert into PZBUNDES(BUNDESLAND) values('BA')", false, true);
  } catch (const TProcessEnded& end) {
    iExitCode = end.iExitCode;
  }
  EXPECT_EQ(iExitCode, 2);
  ASSERT_EQ(m_aShownExceptions.size(), 1u);
  EXPECT_NE(m_aShownExceptions[0].find("disk I/O error"), std::string::npos);
  EXPECT_EQ(TestFileText(m_pDir->Path() + "/Terminate.log"), m_aShownExceptions[0]);
  EXPECT_TRUE(g_bTerminating);
}

TEST_F(CQueryLayerTest, QuietCallsSkipTheConnectionCheck) {
  SetSqlFailAfter(0);
  std::string sError;
  EXPECT_EQ(GSqlExec("insert into PZBUNDES(BUNDESLAND) values('BA')", true, true, &sError), 0);
  EXPECT_NE(sError.find("disk I/O error"), std::string::npos);
  EXPECT_FALSE(g_bDbConnectionLost);
  EXPECT_TRUE(m_aShownExceptions.empty());
}

TEST_F(CQueryLayerTest, ReportErrorAndUpdateError) {
  struct {
    const char* pszText;
    bool bAsk;
    int iResult;
    int iFlagsShown;  // 0: nothing shown
  } aCases[] = {
      {"EAbort: Operation aborted", true, 1, 0},
      {"Verschachtelte Transaktion", false, 1, 0},
      {"Index verletzt", true, 2, 0x40},
      {"Fehler", true, 1, 0x41},
      {"Fehler", false, 1, 0x40},
  };
  for (const auto& c : aCases) {
    m_aMessages.clear();
    EXPECT_EQ(GSqlReportError(c.pszText, c.bAsk), c.iResult) << c.pszText;
    if (c.iFlagsShown == 0) {
      EXPECT_TRUE(m_aMessages.empty());
    } else {
      ASSERT_EQ(m_aMessages.size(), 1u);
      EXPECT_EQ(m_aMessages[0].second, c.iFlagsShown);
    }
  }

  struct {
    TUpdateKind eKind;
    int iAnswer;
    const char* pszMode;
    TUpdateAction eAction;
  } aUpdates[] = {
      {ukModify, 1, "Update", uaSkip},
      {ukInsert, 2, "Insert", uaAbort},
      {ukDelete, 1, "Delete", uaSkip},
      {ukUnknown, 2, "Unknown", uaAbort},
  };
  for (const auto& u : aUpdates) {
    m_aMessages.clear();
    g_pfnDbMessageBox = [&](const std::string& sText, int iFlags) {
      m_aMessages.emplace_back(sText, iFlags);
      return u.iAnswer;
    };
    TUpdateAction eAction = uaFail;
    GSqlUpdateError(nullptr, EDatabaseError("Schluessel doppelt"), u.eKind, eAction);
    EXPECT_EQ(eAction, u.eAction);
    ASSERT_EQ(m_aMessages.size(), 1u);
    EXPECT_EQ(m_aMessages[0].first,
              std::string("Schluessel doppelt bei ApplyUpdates, Modus: ") + u.pszMode);
    EXPECT_EQ(m_aMessages[0].second, 0x41);
  }
}

TEST_F(CQueryLayerTest, FailingCommitAfterOracleSuccessFollowsTheFlagsAndLeavesNoTransaction) {
  // The statement reports Oracle's success code after it wrote a child whose parent is
  // missing; the deferred foreign key fails only at the commit.
  OtherConnection()->Execute(
      "create table PARENT (ID integer primary key);"
      "create table CHILD (ID integer, PID integer references PARENT(ID) deferrable initially deferred);"
      "create table NOTE (V integer);"
      "create trigger NOTE_DONE after insert on NOTE begin insert into CHILD values (new.V, 999);"
      " select raise(fail, 'ORA-00000: normal, successful completion'); end");
  QalmoDS->m_dbExpressQalmo.ExecuteDirect("PRAGMA foreign_keys=ON");
  int iParent = 0;
  for (const TConventionCase& c : CONVENTION) {
    m_aMessages.clear();
    std::string sError = "untouched", sRaised;
    EXPECT_EQ(Outcome([&] { GSqlExec("insert into NOTE values (1)", c.bQuiet, c.bRaise, &sError); },
                      &sRaised),
              c.eOutcome)
        << c.bRaise << c.bQuiet;
    EXPECT_EQ(g_iTransactionDepth, 0);
    EXPECT_FALSE(QalmoDS->m_dbExpressQalmo.InTransaction());
    const std::string sExpected =
        "Exception EDatabaseError, FOREIGN KEY constraint failed, in GSqlExec, Sql-String: insert into NOTE values (1)";
    EXPECT_EQ(MessagesContaining(sExpected), c.bShown ? 1 : 0);
    EXPECT_EQ(sError, c.bErrorReturned ? sExpected : "untouched");
    if (c.eOutcome == TOutcome::Raised) {
      EXPECT_EQ(sRaised, sExpected);
    }
    // Later statements commit again and are seen by another program.
    EXPECT_EQ(GSqlExec("insert into PARENT values (" + std::to_string(++iParent) + ")"), 1);
    EXPECT_EQ(Scalar("select count(*) from PARENT"), std::to_string(iParent));
  }
  EXPECT_EQ(Scalar("select count(*) from CHILD"), "0");

  // The audit and alarm rows are fire-and-forget: nothing is raised or shown.
  OtherConnection()->Execute(
      "create trigger GLLOG_DONE after insert on GLLOG begin insert into CHILD values (1, 999);"
      " select raise(fail, 'ORA-00000: normal, successful completion'); end");
  m_aMessages.clear();
  EXPECT_NO_THROW(GLogInsert(2, "Dialog", "'1'", EncodeDate(2025, 1, 2), 0, "PZBUNDES"));
  EXPECT_TRUE(m_aMessages.empty());
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_EQ(GSqlExec("insert into PARENT values (99)"), 1);
  EXPECT_EQ(Scalar("select count(*) from PARENT where ID = 99"), "1");
}

TEST_F(CQueryLayerTest, ATimeoutColumnIsNoLockTimeout) {
  const std::string sSql = "update PZBUNDES set Timeout = 1";
  std::string sError;
  EXPECT_EQ(Outcome([&] { GSqlExec(sSql, true, true, &sError); }), TOutcome::Returned);
  EXPECT_NE(sError.find("no such column: Timeout"), std::string::npos) << sError;
  std::string sRaised;
  EXPECT_EQ(Outcome([&] { GSqlExec(sSql, false, true); }, &sRaised), TOutcome::Raised);
  EXPECT_NE(sRaised.find("Sql-String: " + sSql), std::string::npos) << sRaised;
  EXPECT_TRUE(m_aWaits.empty());
  EXPECT_EQ(MessagesContaining("wiederhole"), 0);
  EXPECT_EQ(g_iTransactionDepth, 0);
}

TEST_F(CQueryLayerTest, LockConflictsAreKnownByTheirCodes) {
  struct {
    const char* pszName;
    EDatabaseError error;
    bool bConflict;
  } aCases[] = {
      {"lock timeout", EDatabaseError("Timeout expired", 0, "HYT00"), true},
      {"connection timeout", EDatabaseError("Timeout expired", 0, "HYT01"), true},
      {"serialization failure", EDatabaseError("Transaction was deadlocked", 0, "40001"), true},
      {"PostgreSQL deadlock", EDatabaseError("ERROR: deadlock detected", 7, "40P01"), true},
      {"SQL Server victim", EDatabaseError("chosen as the deadlock victim", 1205, "HY000"), true},
      {"Oracle deadlock",
       EDatabaseError("ORA-00060: deadlock detected while waiting for resource", 60, "HY000"),
       true},
      {"Oracle NOWAIT",
       EDatabaseError("ORA-00054: resource busy and acquire with NOWAIT specified or timeout "
                      "expired",
                      54, "HY000"),
       true},
      {"Oracle WAIT expired",
       EDatabaseError("ORA-30006: resource busy; acquire with WAIT timeout expired", 30006,
                      "HY000"),
       true},
      {"PostgreSQL lock timeout",
       EDatabaseError("ERROR: canceling statement due to lock timeout", 7, "55P03"), true},
      {"column named Timeout", EDatabaseError("no such column: Timeout", 1, "HY000"), false},
      {"PostgreSQL column", EDatabaseError("ERROR: column \"deadlock\" does not exist", 7, "42703"),
       false},
      // A driver that gives no codes is judged by its message's words.
      {"words only", EDatabaseError("lock conflict on no wait transaction"), true},
      {"words only, general state", EDatabaseError("Lock request Timeout", 0, "HY000"), true},
      {"no words", EDatabaseError("something else", 0, "HY000"), false},
  };
  for (const auto& c : aCases) EXPECT_EQ(GSqlIsLockConflict(c.error), c.bConflict) << c.pszName;
  EXPECT_TRUE(GSqlIsLockConflict(Exception("deadlock")));
  EXPECT_TRUE(
      GSqlIsOracleSuccess(EDatabaseError("ORA-00000: normal, successful completion", 0, "HY000")));
}

TEST_F(CQueryLayerTest, OrderByFixKeepsSubqueriesAndLiteralsIntact) {
  // The embedded database speaks SQL Server's dialect (type 0), so the list is fixed before
  // the text runs.
  OtherConnection()->Execute(
      "insert into PZBUNDES(BUNDESLAND, BEZ) values ('BY', 'ab cd'), ('BE', 'x y')");
  TMemTable table;
  GSqlOpen(
      &table,
      "select BUNDESLAND, X from (select BUNDESLAND, 'ab cd' as X from PZBUNDES order by BUNDESLAND desc, "
      "bundesland) Q where X = 'ab cd' order by X, BUNDESLAND asc");
  EXPECT_TRUE(m_aMessages.empty()) << m_aMessages.front().first;
  ASSERT_EQ(table.RecordCount(), 2);
  table.First();
  EXPECT_EQ(table.FieldByName("BUNDESLAND").AsString(), "BE");
  EXPECT_EQ(table.FieldByName("X").AsString(), "ab cd");
}

TEST_F(CQueryLayerTest, DiagnosticModeRunsOnTheEmbeddedDatabase) {
  // The embedded client has no owners: names stay as written.
  g_Qalmo.diagnosemodus = true;
  g_sDbName = "velqor";
  EXPECT_FALSE(QalmoDS->m_dbExpressQalmo.KnowsOwnerNames());
  EXPECT_EQ(GSqlExec("insert into PZBUNDES(BUNDESLAND, BEZ) values ('HB', 'Daten from Import')"),
            1);
  EXPECT_EQ(GSqlExec("update PZBUNDES set KALENDER = '1' where BUNDESLAND = 'HB'"), 1);
  TQRNkbmMemTable& table = QalmoDS->m_qDiverse;
  table.SqlOpen("select BEZ, KALENDER from PZBUNDES");
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("BEZ").AsString(), "Daten from Import");
  EXPECT_EQ(table.FieldByName("KALENDER").AsString(), "1");
  GSqlClose(&table);
  EXPECT_TRUE(m_aMessages.empty());
}
