// GDbConnect and GDbConnectCheck against embedded database files: the driver settings, the
// session, the status and failure texts, and the end of the program when the database is gone.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbSeams.h"
#include "db/ProcessEnd.h"
#include "db/SqlLayer.h"
#include "log/SysLog.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"

namespace {

class CRecordingStatusBar : public TStatusBar {
public:
  void SetSimpleText(const std::string& sText) override { aTexts.push_back(sText); }
  void ProcessMessages() override {}
  std::vector<std::string> aTexts;
};

class CConnectTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    g_pStatusBar = &m_StatusBar;
    g_Qalmo.client = "sqlite";
    g_Qalmo.mssqlserver = "srv\\inst";
    g_Qalmo.mssqldatabase = m_sDbFile;
    g_Qalmo.host = "HOST";
    g_Qalmo.user = "velqor";
  }
  void TearDown() override {
    g_pStatusBar = nullptr;
    CDbTest::TearDown();
  }
  TSQLConnection& Connection() { return QalmoDS->m_dbExpressQalmo; }
  CRecordingStatusBar m_StatusBar;
};

}  // namespace

TEST_F(CConnectTest, ShortFormConnectsWithTheSettingsAndSetsUpTheSession) {
  iConfDatabaseType = 0;
  ASSERT_TRUE(GDbConnect(true));
  EXPECT_TRUE(Connection().Connected());
  EXPECT_TRUE(m_aMessages.empty());
  EXPECT_EQ(Connection().DriverName, "SQLServer");
  EXPECT_EQ(Connection().VendorLib, "sqloledb.dll");
  EXPECT_EQ(Connection().Params.Count(), 7);
  EXPECT_EQ(Connection().Params[2], "HostName=srv\\inst");
  EXPECT_EQ(Connection().Params[3], "Database=" + m_sDbFile);
  EXPECT_FALSE(Connection().LoginPrompt);
  ASSERT_EQ(m_StatusBar.aTexts.size(), 1u);
  EXPECT_EQ(
      m_StatusBar.aTexts[0],
      "Datenbank verbunden, dbExpress-Treiber, MSSQL (CoreLab), HostName:srv\\inst Database:" +
          m_sDbFile);

  // Connecting again closes first and works the same.
  ASSERT_TRUE(GDbConnect(false));
  EXPECT_TRUE(Connection().Connected());
}

TEST_F(CConnectTest, UnknownDatabaseTypeLeavesTheConnectionClosed) {
  ASSERT_TRUE(GDbConnect(&Connection(), 0, "", "u", "p", false, false, "ODBC32.DLL"));
  EXPECT_FALSE(GDbConnect(&Connection(), 3, "HOST", "u", "p", false, false, "ODBC32.DLL"));
  EXPECT_FALSE(Connection().Connected());
  EXPECT_TRUE(m_aMessages.empty());

  EXPECT_FALSE(GDbConnect(&Connection(), 3, "HOST", "u", "p", true, false, "ODBC32.DLL"));
  ASSERT_EQ(m_aMessages.size(), 1u);
  EXPECT_EQ(
      m_aMessages[0].first,
      Cp1252("Datenbanktyp im Ini-File nicht bekannt oder nicht vorhanden in GDbConnect, "
             "DB-Connect fehlgeschlagen (Interbase/Firebird werden nicht mehr unterstützt)!"));
  EXPECT_EQ(m_aMessages[0].second, 0x40);
  EXPECT_EQ(m_StatusBar.aTexts.size(), 1u);  // only the first, successful connect
}

TEST_F(CConnectTest, FailedOpenReportsTheFailureTextAndAlwaysTheStatus) {
  g_Qalmo.mssqldatabase = m_pDir->Path() + "/missing.db";
  const std::string sTail =
      " in GDbConnect, DB-Connect fehlgeschlagen,  Host: H2 Username: U2 "
      "Mssql-Server/Instanz: srv\\inst Mssql-Datenbank: " +
      g_Qalmo.mssqldatabase;
  for (bool bShowErrors : {false, true}) {
    m_aMessages.clear();
    m_StatusBar.aTexts.clear();
    EXPECT_FALSE(GDbConnect(&Connection(), 0, "H2", "U2", "P2", bShowErrors, false, "ODBC32.DLL"));
    EXPECT_FALSE(Connection().Connected());
    ASSERT_EQ(m_StatusBar.aTexts.size(), 1u);
    const std::string& sText = m_StatusBar.aTexts[0];
    EXPECT_EQ(sText.rfind("Exception EDatabaseError, ", 0), 0u) << sText;
    EXPECT_EQ(sText.substr(sText.size() - sTail.size()), sTail);
    EXPECT_EQ(sText.find("P2"), std::string::npos) << "the password must not appear";
    ASSERT_EQ(m_aMessages.size(), bShowErrors ? 1u : 0u);
    if (bShowErrors) {
      EXPECT_EQ(m_aMessages[0].first, sText);
    }
  }
}

TEST_F(CConnectTest, FailingSessionStatementKeepsTheConnectionOpen) {
  // The embedded client takes SQL Server's session statements; the first one fails here as
  // if the disk were lost.
  SetSqlFailAfter(0);
  EXPECT_FALSE(GDbConnect(&Connection(), 0, "H", "u", "p", true, false, "ODBC32.DLL"));
  SetSqlFailAfter(-1);
  EXPECT_TRUE(Connection().Connected());
  ASSERT_EQ(m_aMessages.size(), 1u);
  EXPECT_EQ(m_aMessages[0].first.rfind("Exception EDatabaseError, ", 0), 0u);
  EXPECT_EQ(m_aMessages[0].first.substr(m_aMessages[0].first.size() - 41),
            " in GDbConnect, DB-Connect fehlgeschlagen");
  ASSERT_EQ(m_StatusBar.aTexts.size(), 1u);
  EXPECT_EQ(m_StatusBar.aTexts[0],
            "Datenbank verbunden, dbExpress-Treiber, MSSQL (CoreLab), HostName:srv\\inst "
            "Database:" +
                m_sDbFile);

  m_aMessages.clear();
  SetSqlFailAfter(0);
  EXPECT_TRUE(GDbConnect(&Connection(), 0, "H", "u", "p", true, true, "ODBC32.DLL"));
  SetSqlFailAfter(-1);
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CConnectTest, SessionStatementsFollowTheServerTheDriverReports) {
  // Oracle's "alter session" would fail on the embedded database: it is sent to Oracle only,
  // whatever type the settings name. SQL Server's statements go to the embedded client, which
  // speaks SQL Server's dialect.
  for (int iDbType : {1, 0, 2}) {
    m_aMessages.clear();
    EXPECT_TRUE(GDbConnect(&Connection(), iDbType, "ORCL", "u", "p", true, false, "ODBC32.DLL"))
        << iDbType;
    EXPECT_TRUE(m_aMessages.empty()) << iDbType;
    EXPECT_EQ(Connection().ServerKind(), TSqlServerKind::Sqlite);
    EXPECT_TRUE(Connection().SpeaksSqlServerSession());
  }
  EXPECT_EQ(Connection().ConnectionName, "Oracle (Core Lab)");
}

TEST_F(CConnectTest, CheckSucceedsOnALiveConnection) {
  ConnectEmbedded();
  EXPECT_TRUE(GDbConnectCheck());
  EXPECT_TRUE(GDbConnectCheck());
  EXPECT_FALSE(g_bDbConnectionLost);
}

TEST_F(CConnectTest, FailedCheckWritesTerminateLogAndEndsWithCode2) {
  ConnectEmbedded();
  g_Qalmo.host = "host%s%d";  // a "%" stays as it is
  OtherConnection()->Execute("drop table DUAL");

  int iExitCode = -1;
  try {
    GDbConnectCheck();
  } catch (const TProcessEnded& end) {
    iExitCode = end.iExitCode;
  }
  EXPECT_EQ(iExitCode, 2);
  EXPECT_TRUE(g_bDbConnectionLost);
  EXPECT_TRUE(g_bTerminating);
  ASSERT_EQ(m_aShownExceptions.size(), 1u);
  const std::string& sText = m_aShownExceptions[0];
  EXPECT_EQ(sText.rfind("Exception EDatabaseError, ", 0), 0u);
  EXPECT_NE(sText.find("no such table: DUAL"), std::string::npos) << sText;
  EXPECT_NE(sText.find(", in GDbConnectCheck, Host: host%s%d Username: velqor DB-Connect "
                       "fehlgeschlagen. Das Programm wird beendet!"),
            std::string::npos)
      << sText;
  EXPECT_EQ(TestFileText(m_pDir->Path() + "/Terminate.log"), sText);
  EXPECT_TRUE(m_aMessages.empty());

  // Later checks answer false at once.
  EXPECT_FALSE(GDbConnectCheck());
}

// A Terminate.log that another user planted as a symbolic link (to a file only root may write)
// is not followed: the program still ends in order and the link's target stays as it was.
TEST_F(CConnectTest, TerminateLogRefusesALinkOfAnotherUser) {
  const std::string sSecret = m_pDir->Path() + "/secret";
  const std::string sLink = m_pDir->Path() + "/Terminate.log";
  std::ofstream(sSecret) << "untouched";
  std::filesystem::create_symlink(sSecret, sLink);
  if (lchown(sLink.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root to plant the link";

  ConnectEmbedded();
  OtherConnection()->Execute("drop table DUAL");
  EXPECT_THROW(GDbConnectCheck(), TProcessEnded);
  EXPECT_EQ(m_aShownExceptions.size(), 1u);
  EXPECT_EQ(TestFileText(sSecret), "untouched");
}

TEST_F(CConnectTest, UnattendedCheckFailureIsAMessageWithoutAlarm) {
  ConnectEmbedded();
  g_bUnattended = true;
  g_sProgramTitle = "Tool";
  OtherConnection()->Execute("drop table DUAL");
  EXPECT_THROW(GDbConnectCheck(), TProcessEnded);
  ASSERT_EQ(m_aMessages.size(), 1u);
  EXPECT_EQ(m_aMessages[0].second, 0x100);
  EXPECT_TRUE(m_aShownExceptions.empty());
  EXPECT_FALSE(std::filesystem::exists(m_pDir->Path() + "/ToolTerminate.log"));
}

TEST_F(CConnectTest, TerminateLogLiesInTheCurrentDirectoryWhileTheStartDirectoryIsEmpty) {
  g_sStartDir.clear();
  g_sProgramTitle = "Prog";
  EXPECT_EQ(GTerminateLogName(), "ProgTerminate.log");
  g_sStartDir = "/a/b";
  EXPECT_EQ(GTerminateLogName(), "/a/b/ProgTerminate.log");
  g_sStartDir = "/a/b/";
  EXPECT_EQ(GTerminateLogName(), "/a/b/ProgTerminate.log");
}

TEST_F(CConnectTest, LostDatabaseEndsTheRealProcessWithExitCode2) {
  ConnectEmbedded();
  OtherConnection()->Execute("drop table DUAL");
  g_pfnDbProcessEnd = nullptr;  // the real end, in the death test's child
  g_pfnDbShowException = nullptr;
  EXPECT_EXIT(GSqlExec("insert into NOSUCHTABLE values(1)"), ::testing::ExitedWithCode(2),
              "in GDbConnectCheck, Host: ");
}
