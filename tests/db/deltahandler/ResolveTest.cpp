// Memory tables of the data modules filled from an embedded database, edited, and written back
// by their change writer: the database then holds exactly the edits and the audit rows.

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DeltaHandler.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/deltahandler/Scenarios.h"

namespace {

const TDateTime BOOKED = EncodeDate(2025, 1, 2) + EncodeTime(8, 0, 0, 0);

class CResolveTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    ConnectEmbedded();
    SetClock([] { return EncodeDate(2025, 3, 4) + EncodeTime(10, 11, 12, 13); });
    OtherConnection()->Execute(
        "insert into PZBUCHUN(LFD, PNR, DATZEIT, KTONR, TNR, BUCHART, WERT, INFO) values"
        " (1, 7, '2025-01-02T08:00:00.000', 5, null, 'K', 1.5, 'eins'),"
        " (2, 7, '2025-01-02T08:00:00.000', 5, 3, null, null, null);"
        "insert into PZVAR3ST(NR, BEZ, WERT, BILD) values (1, 'Bild', null, x'0001FF'), (2, 'Leer', 'w', null);"
        "insert into PZKONTO(KTONR, BEZ, PZKTOART, URLBART) values (1, 'Urlaub', 'URL', 1), (2, 'Krank', null, null),"
        " (3, 'Krank', null, 2)");
  }
  void TearDown() override {
    SetClock({});
    CDbTest::TearDown();
  }

  // The GLLOG rows in the order written: FUNKTION|FELD|INFO|NR|TABELLE, one per line.
  std::string AuditRows() const {
    return Scalar(
        "select coalesce(group_concat(R, char(10)), '') from (select FUNKTION || '|' || FELD || '|' || "
        "INFO || '|' || coalesce(NR, '<null>') || '|' || TABELLE as R from GLLOG order by rowid)");
  }
  std::string Rows(const std::string& sSelect) const {
    return Scalar("select coalesce(group_concat(R, char(10)), '') from (" + sSelect + ")");
  }
  static void Resolve(TQRNkbmMemTable& table) {
    GSqlTransactionStart();
    try {
      ASSERT_TRUE(table.ApplyDelta());
    } catch (...) {
      GSqlTransactionRollback();
      throw;
    }
    GSqlTransactionCommit();
  }
};

}  // namespace

TEST_F(CResolveTest, DataModulesAttachTheWriter) {
  for (TQRNkbmMemTable* pTable :
       {&QalmoDS->m_qDiverseWrite, &SysZeDS->m_qPzbuchun, &SysDS->m_qDiverseWrite,
        &SysDS->m_qDBUpdatePictureBlob, &SysDS->m_qDBUpdatePictureBlob2, &SysDS->m_qPzvar3st}) {
    auto* pHandler = dynamic_cast<TDeltaHandler*>(pTable->DeltaHandler());
    ASSERT_NE(pHandler, nullptr);
    EXPECT_EQ(&pHandler->Table(), pTable);
    EXPECT_TRUE(pTable->EnableVersioning);
  }
  EXPECT_EQ(QalmoDS->m_qDiverse.DeltaHandler(), nullptr);
  EXPECT_EQ(GDeltaTargetTable(SysZeDS->m_qPzbuchun), "PZBUCHUN");
  EXPECT_EQ(GDeltaTargetTable(SysDS->m_qPzvar3st), "PZVAR3ST");
}

TEST_F(CResolveTest, BookingsAreInsertedChangedAndDeletedWithAuditRows) {
  TQRNkbmMemTable& q = SysZeDS->m_qPzbuchun;
  q.SetDeltaLog(true);
  q.SetIsKeyFieldLfd(true);
  q.SqlOpen("select * from PZBUCHUN order by LFD");
  ASSERT_EQ(q.RecordCount(), 2);

  q.First();
  q.Edit();
  q.FieldByName("KTONR").SetAsInteger(6);
  q.FieldByName("INFO").SetAsString(Cp1252("Grün 'x'"));
  q.Post();
  q.Next();
  q.Delete();
  q.Append();
  q.FieldByName("PNR").SetAsInteger(8);
  q.FieldByName("DATZEIT").SetAsDateTime(BOOKED);
  q.FieldByName("WERT").SetAsFloat(2.25);
  q.Post();

  Resolve(q);

  EXPECT_FALSE(q.Modified());
  EXPECT_EQ(
      Rows(
          "select LFD || '|' || PNR || '|' || DATZEIT || '|' || coalesce(KTONR, '-') || '|' || coalesce(TNR, '-') || '|' || "
          "coalesce(BUCHART, '-') || '|' || coalesce(WERT, '-') || '|' || coalesce(INFO, '-') as R "
          "from PZBUCHUN order by LFD"),
      Cp1252("1|7|2025-01-02T08:00:00.000|6|-|K|1.5|Grün 'x'\n"
             "3|8|2025-01-02T08:00:00.000|-|-|-|2.25|-"));
  // Deletes come first; the generated key is not written, so the insert is identified by its
  // first written field.
  EXPECT_EQ(AuditRows(), Cp1252("8|LFD|2 -> gelöscht|2|PZBUCHUN\n"
                                "8|PNR|7 -> gelöscht|2|PZBUCHUN\n"
                                "8|DATZEIT|2025-01-02T08:00:00.000 -> gelöscht|2|PZBUCHUN\n"
                                "8|KTONR|5 -> gelöscht|2|PZBUCHUN\n"
                                "8|TNR|3 -> gelöscht|2|PZBUCHUN\n"
                                "8|BUCHART|null -> gelöscht|2|PZBUCHUN\n"
                                "8|WERT|null -> gelöscht|2|PZBUCHUN\n"
                                "8|INFO|null -> gelöscht|2|PZBUCHUN\n"
                                "32|LFD|1 -> Keine Änderung|1|PZBUCHUN\n"
                                "32|KTONR|5 -> 6|1|PZBUCHUN\n"
                                "32|INFO|eins -> Grün x|1|PZBUCHUN\n"
                                "48|PNR|eingefügt -> 8|8|PZBUCHUN\n"
                                "48|DATZEIT|eingefügt -> 2025-01-02T08:00:00.000|8|PZBUCHUN\n"
                                "48|KTONR|eingefügt -> null|8|PZBUCHUN\n"
                                "48|TNR|eingefügt -> null|8|PZBUCHUN\n"
                                "48|BUCHART|eingefügt -> null|8|PZBUCHUN\n"
                                "48|WERT|eingefügt -> 2.25|8|PZBUCHUN\n"
                                "48|INFO|eingefügt -> null|8|PZBUCHUN"));
  EXPECT_EQ(
      Scalar(
          "select min(DATZEIT) || '|' || max(DATZEIT) || '|' || min(BNR) || '|' || max(length(FELD)) from GLLOG"),
      "2025-03-04T10:11:12.013|2025-03-04T10:11:12.013|0|7");
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CResolveTest, PicturesAreWrittenAsParameters) {
  TQRNkbmMemTable& q = SysDS->m_qPzvar3st;
  q.SetDeltaLog(true);
  q.SqlOpen("select * from PZVAR3ST order by NR");
  q.First();
  q.Edit();
  q.FieldByName("BILD").SetAsBytes(TBytes{0x27, 0x00, 0x80, 0xFF});
  q.Post();
  q.Append();
  q.FieldByName("NR").SetAsInteger(3);
  q.FieldByName("BEZ").SetAsString("O'Neil");
  q.FieldByName("BILD").SetAsBytes(TBytes{1, 2, 3});
  q.Post();

  Resolve(q);

  EXPECT_EQ(
      Rows(
          "select NR || '|' || BEZ || '|' || coalesce(WERT, '-') || '|' || quote(BILD) as R from PZVAR3ST order by NR"),
      "1|Bild|-|X'270080FF'\n2|Leer|w|NULL\n3|O'Neil|-|X'010203'");
  EXPECT_EQ(AuditRows(), Cp1252("32|NR|1 -> Keine Änderung|1|PZVAR3ST\n"
                                "32|BEZ|Bild -> Keine Änderung|1|PZVAR3ST\n"
                                "32|WERT|null -> Keine Änderung|1|PZVAR3ST\n"
                                "32|BILD|(BLOB)|1|PZVAR3ST\n"
                                "48|NR|eingefügt -> 3|3|PZVAR3ST\n"
                                "48|BEZ|eingefügt -> ONeil|3|PZVAR3ST\n"
                                "48|WERT|eingefügt -> null|3|PZVAR3ST\n"
                                "48|BILD|eingefügt -> (BLOB)|3|PZVAR3ST"));
}

TEST_F(CResolveTest, WithoutKeyFieldsEveryFieldIdentifiesTheRecord) {
  // The table comes from the command text; null texts and numbers are matched by their null
  // forms, so account 2 is found.
  TQRNkbmMemTable& q = QalmoDS->m_qDiverseWrite;
  q.SqlOpen("select * from PZKONTO order by KTONR");
  q.SetRecNo(2);
  q.Delete();
  q.First();
  q.Edit();
  q.FieldByName("PZKTOART").Clear();
  q.Post();

  Resolve(q);

  EXPECT_EQ(
      Rows("select KTONR || '|' || coalesce(PZKTOART, '-') || '|' || coalesce(URLBART, '-') as R "
           "from PZKONTO order by KTONR"),
      "1|-|1\n3|-|2");
  EXPECT_EQ(Scalar("select count(*) from GLLOG"), "0");  // no DeltaLog
}

TEST_F(CResolveTest, CallersRollbackTakesBackTheWholeResolve) {
  TQRNkbmMemTable& q = SysDS->m_qPzvar3st;
  EditWithTakenKey(q);

  EXPECT_THROW(Resolve(q), EDatabaseError);
  EXPECT_TRUE(m_aMessages.empty());

  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_EQ(Rows("select NR || '|' || BEZ as R from PZVAR3ST order by NR"), "1|Bild\n2|Leer");
  EXPECT_EQ(Scalar("select count(*) from GLLOG"), "0");
  EXPECT_TRUE(q.Modified());  // the edits stay pending for another try
}

TEST_F(CResolveTest, WithoutCallersTransactionNoRecordIsWrittenHalf) {
  OtherConnection()->Execute("drop table GLLOG");
  TQRNkbmMemTable& q = SysZeDS->m_qPzbuchun;
  q.SetDeltaLog(true);
  q.SqlOpen("select * from PZBUCHUN order by LFD");
  q.First();
  q.Edit();
  q.FieldByName("KTONR").SetAsInteger(9);
  q.Post();

  // The update's audit row fails: shown, the operation ends, the update is taken back.
  EXPECT_THROW(q.ApplyDelta(), EAbort);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_EQ(Scalar("select KTONR from PZBUCHUN where LFD = 1"), "5");
  EXPECT_EQ(MessagesContaining("no such table: GLLOG"), 1);

  // A delete's audit rows are fire-and-forget: the delete stays, nothing is shown.
  m_aMessages.clear();
  q.SqlOpen("select * from PZBUCHUN order by LFD");
  q.Last();
  q.Delete();
  EXPECT_TRUE(q.ApplyDelta());
  EXPECT_EQ(Scalar("select count(*) from PZBUCHUN"), "1");
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CResolveTest, WithoutCallersTransactionASaveIsAllOrNothing) {
  TQRNkbmMemTable& q = SysZeDS->m_qPzbuchun;
  q.SetDeltaLog(true);
  q.SetIsKeyFieldLfd(true);
  q.SqlOpen("select * from PZBUCHUN order by LFD");
  for (const char* pszInfo : {"neu eins", "neu zwei"}) {
    q.Append();
    q.FieldByName("PNR").SetAsInteger(8);
    q.FieldByName("DATZEIT").SetAsDateTime(BOOKED);
    q.FieldByName("INFO").SetAsString(pszInfo);
    q.Post();
  }
  // The second booking lacks its person: the first one is taken back with it.
  q.Last();
  q.Edit();
  q.FieldByName("PNR").Clear();
  q.Post();
  EXPECT_THROW(q.ApplyDelta(), EDatabaseError);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_FALSE(QalmoDS->m_dbExpressQalmo.InTransaction());
  EXPECT_EQ(Scalar("select count(*) from PZBUCHUN"), "2");
  EXPECT_EQ(Scalar("select count(*) from GLLOG"), "0");
  EXPECT_TRUE(q.Modified());

  // Saved again once mended, each booking is stored once.
  q.Edit();
  q.FieldByName("PNR").SetAsInteger(9);
  q.Post();
  EXPECT_TRUE(q.ApplyDelta());
  EXPECT_FALSE(q.Modified());
  EXPECT_EQ(Rows("select PNR || '|' || INFO as R from PZBUCHUN where LFD > 2 order by LFD"),
            "8|neu eins\n9|neu zwei");
  EXPECT_EQ(Scalar("select count(*) from GLLOG where FELD = 'INFO'"), "2");
  EXPECT_EQ(g_iTransactionDepth, 0);
}

TEST_F(CResolveTest, ASaveThatCannotBeginItsTransactionWritesNothing) {
  TQRNkbmMemTable& q = SysZeDS->m_qPzbuchun;
  ShortenLockWait();
  q.SqlOpen("select * from PZBUCHUN order by LFD");
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    q.FieldByName("KTONR").SetAsInteger(6);
    q.Post();
  }
  std::unique_ptr<ISqlConnection> pOther = OtherConnection(50);
  pOther->StartTransaction();
  EXPECT_THROW(q.ApplyDelta(), EDatabaseError);
  pOther->Rollback();
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_TRUE(q.Modified());
  EXPECT_TRUE(q.ApplyDelta());
  EXPECT_EQ(Scalar("select group_concat(KTONR) from PZBUCHUN"), "6,6");
}

TEST_F(CResolveTest, RecordsThatCannotBeFoundAgainAreRefused) {
  TQRNkbmMemTable& q = SysDS->m_qDiverseWrite;
  q.SqlOpen("select * from PZKONTO order by KTONR");

  // A text without FROM names no table: nothing is deleted.
  q.SetCommandText("select 1");
  q.First();
  q.Delete();
  try {
    q.ApplyDelta();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("GSqlExtractTableName"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(Scalar("select count(*) from PZKONTO"), "3");

  // Key fields that the result does not have: the delete is refused.
  q.SqlOpen("select * from PZKONTO order by KTONR");
  q.GetDeltaKeyFields().Add("NR");
  q.First();
  q.Delete();
  EXPECT_THROW(q.ApplyDelta(), Exception);
  EXPECT_EQ(Scalar("select count(*) from PZKONTO"), "3");
  EXPECT_EQ(g_iTransactionDepth, 0);
}

TEST_F(CResolveTest, FailingDeleteIsShownAndEndsTheOperation) {
  TQRNkbmMemTable& q = SysDS->m_qDiverseWrite;
  q.SqlOpen("select * from PZKONTO order by KTONR");
  q.SetDeltaTable("NOSUCHTABLE");
  q.First();
  q.Delete();
  EXPECT_THROW(q.ApplyDelta(), EAbort);
  EXPECT_EQ(MessagesContaining("no such table: NOSUCHTABLE"), 1);
  EXPECT_EQ(g_iTransactionDepth, 0);
}
