// The regions' window on a server database: the demo database made by dbinit's ODBC path in a
// PostgreSQL database of the throwaway server, connected as the console connects, through a
// data source of type MSSQLODBC. It opens, saves with its audit rows and generates the
// holidays there as on the embedded database.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <fstream>
#include <string>

#include "calendar/Holidays.h"
#include "common/Globals.h"
#include "db/DbConnect.h"
#include "dialogs/regionen/HolidayCalendarView.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "forms/Rights.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "schema/DbInit.h"
#include "tests/db/DbTestSupport.h"
#include "tests/forms/dbcontrols/QtTestApp.h"
#include "tests/platform/sqlclient/PgTestServer.h"
#include "tests/support/RecordedMessages.h"

namespace {

class CRegionenServerTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    EnsureOdbcTestEnvironment();
    static int s_iNext = 0;
    m_sDataSource = "velqor_regionen_" + std::to_string(getpid()) + "_" + std::to_string(++s_iNext);
    CPgTestServer& server = CPgTestServer::Shared();
    server.CreateDatabase(m_sDataSource);
    std::ofstream(std::getenv("ODBCINI"), std::ios::app)
        << "[" << m_sDataSource << "]\n"
        << server.OdbcDataSourceLines(m_sDataSource) << "\n";

    TDbInitOptions options = GDbInitDefaults();
    options.sOdbcConnection = "DSN=" + m_sDataSource;
    options.bDemo = true;
    GDbInitCreate(options);

    // As qalmo.ini with client=odbc, type=MSSQLODBC, host=the data source, an empty user and
    // password (the data source's own).
    g_Qalmo.client = "odbc";
    g_Qalmo.type = "MSSQLODBC";
    g_Qalmo.host = m_sDataSource;
    g_Qalmo.user.clear();
    g_Qalmo.pw.clear();
    iConfDatabaseType = 2;
    ASSERT_TRUE(GDbConnect(true)) << (m_aMessages.empty() ? "" : m_aMessages.back().first);

    g_sAdminName = "ADMIN";
    g_sPasswordKey = options.sPasswordKey;
    g_sCurrentUser = options.sAdminName;
    g_sCurrentPassword = options.sAdminPassword;
  }
  void TearDown() override {
    g_sCurrentUser.clear();
    g_sCurrentPassword.clear();
    g_sAdminName.clear();
    g_sPasswordKey.clear();
    CDbTest::TearDown();
  }
  std::string ServerScalar(const std::string& sSql) const {
    TSqlConnectParams params;
    params.sClient = "odbc";
    params.sConnectionString = "DSN=" + m_sDataSource;
    auto pDb = CreateSqlConnection(params);
    auto pResult = pDb->Open(sSql);
    return pResult->Next() ? pResult->Value(0).AsString() : "<no row>";
  }

  std::string m_sDataSource;
  CRecordedMessages m_Messages;
};

TEST_F(CRegionenServerTest, OpensSavesAndGeneratesTheHolidaysOnPostgres) {
  TRegionenDialog dialog;
  dialog.LoadRegions();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.MaySave());
  ASSERT_TRUE(dialog.SelectRegion("BA"));
  EXPECT_EQ(dialog.NameEdit().text(), "Bayern");

  dialog.NameEdit().setFocus();
  dialog.NameEdit().selectAll();
  QTest::keyClicks(&dialog.NameEdit(), "Freistaat Bayern");
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  ProcessEvents();
  EXPECT_EQ(dialog.StatusText(), "Gespeichert.") << dialog.StatusText().toStdString();
  EXPECT_EQ(ServerScalar("select BEZ from PZBUNDES where BUNDESLAND = 'BA'"), "Freistaat Bayern");
  // The field's name as the server hands it out: PostgreSQL folds unquoted names to lower case.
  EXPECT_EQ(ServerScalar("select FELD from GLLOG where TABELLE = 'PZBUNDES' and "
                         "INFO = 'Bayern -> Freistaat Bayern'"),
            "bez");

  const int iYear = YearOf(Date());
  dialog.YearBox().setValue(iYear);
  dialog.CheckHolidays();
  EXPECT_EQ(dialog.CalendarView().Holidays().size(), GHolidayList(iYear, "BA").size());
  for (const char* pszRegion : {"BA", "B", "NL"})
    for (int i = -1; i <= 1; ++i) {
      const std::string sYear = IntToStr(iYear + i);
      EXPECT_EQ(
          ServerScalar("select count(*) from PZKALEND where BUNDESLAND = '" +
                       std::string(pszRegion) + "' and DATUM >= '" + sYear +
                       "-01-01T00:00:00.000' and DATUM <= '" + sYear + "-12-31T00:00:00.000'"),
          IntToStr(static_cast<int>(GHolidayList(iYear + i, pszRegion).size())))
          << pszRegion << " " << sYear;
    }
  EXPECT_TRUE(m_Messages.Texts().empty()) << m_Messages.Texts().front();
}

}  // namespace
