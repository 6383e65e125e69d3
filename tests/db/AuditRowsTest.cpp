// GLLOG and GLALARM rows: the statements as texts, and the rows as the embedded database
// stores them; failures stay silent.

#include "common/Globals.h"
#include "db/AuditRows.h"
#include "db/DataModules.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"

namespace {

const TDateTime WHEN = EncodeDate(2025, 1, 31) + EncodeTime(12, 0, 5, 7);

class CAuditRowsTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    ConnectEmbedded();
  }
};

}  // namespace

TEST_F(CAuditRowsTest, LogInsertStatement) {
  EXPECT_EQ(GLogInsertSql(2, Cp1252("Dialog 'Konten' geöffnet"), "O'N", WHEN, 0, "TKontoForm"),
            Cp1252("insert into GLLOG(DATZEIT, BNR, FUNKTION, INFO, TABELLE, NR) "
                   "values('2025-01-31T12:00:05.007','0.000000','2','Dialog Konten geöffnet', "
                   "'TKontoForm', 'O''N')"));
}

TEST_F(CAuditRowsTest, AlarmInsertStatement) {
  EXPECT_EQ(GAlarmInsertSql(1, 2, 3, WHEN, 4.5, 5, "DeduDor", "Zeile 'eins'\r\nZeile zwei", 6, 7,
                            true, 8, 9, 10),
            "insert into GLALARM(DATZEIT, BNR, ALARMTYP, ALARMGRUPPE, ALARMGRUPPE2, ALARMSTUFE, "
            "SENDER, INFOTEXT, FLAG, TNR, TUERNR, AUSSEN, AUSWNR, CODE, ALNR) "
            "values('2025-01-31T12:00:05.007','4.500000','1','2','3','5','DeduDor',"
            "'Zeile eins  Zeile zwei', '0', '6', '7', '1', '8', '9', '10')");
  EXPECT_NE(GAlarmInsertSql(1, 0, 0, WHEN, 0, 0, "", "", 0, 0, false, 0, 0, 0)
                .find(", '0', '0', '0', '0', '0', '0', '0')"),
            std::string::npos);
}

TEST_F(CAuditRowsTest, RowsAreStoredWithTheirCuts) {
  std::string sInfo;
  for (int i = 0; i < 100; ++i) sInfo += "abc'";  // 400 characters, 100 of them quotes
  GLogInsert(48, Cp1252("ü") + sInfo, "17", WHEN, 0, "PZBUCHUN");
  EXPECT_EQ(Scalar("select length(INFO) || substr(INFO, 1, 4) from GLLOG"), Cp1252("255üabc"));
  EXPECT_EQ(
      Scalar(
          "select FUNKTION || '|' || BNR || '|' || NR || '|' || TABELLE || '|' || DATZEIT from GLLOG"),
      "48|0|17|PZBUCHUN|2025-01-31T12:00:05.007");

  std::string sLong(1100, 'x');
  GAlarmInsert(1, 0, 0, WHEN, 0, 0, "DeduDor", "a'b\r\n" + sLong, 0, 0, true, 0, 0, 0);
  EXPECT_EQ(Scalar("select length(INFOTEXT) from GLALARM"), "1024");
  EXPECT_EQ(Scalar("select substr(INFOTEXT, 1, 5) || '|' || FLAG || '|' || AUSSEN from GLALARM"),
            "ab  x|0|1");
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CAuditRowsTest, MissingTablesFailSilently) {
  OtherConnection()->Execute("drop table GLLOG; drop table GLALARM");
  GLogInsert(2, "info", "1", WHEN, 0, "T");
  GAlarmInsert(1, 0, 0, WHEN, 0, 0, "DeduDor", "text", 0, 0, false, 0, 0, 0);
  EXPECT_TRUE(m_aMessages.empty());
  EXPECT_TRUE(m_aShownExceptions.empty());
  EXPECT_FALSE(g_bDbConnectionLost);
}

TEST_F(CAuditRowsTest, MessageReportingWritesAlarmsThroughTheRegisteredHook) {
  ASSERT_TRUE(static_cast<bool>(g_pfnAlarmInsert));
  TAlarmRequest request;
  request.dtDatzeit = WHEN;
  request.sSender = "DeduDor";
  request.sInfoText = "Alarm";
  request.iAlarmGruppe = 3;
  g_pfnAlarmInsert(request);
  EXPECT_EQ(
      Scalar(
          "select ALARMTYP || '|' || ALARMGRUPPE || '|' || SENDER || '|' || INFOTEXT from GLALARM"),
      "1|3|DeduDor|Alarm");
}
