#pragma once
// The windows' tests on a demo database made by dbinit --demo, connected, with the demo
// administrator (number 1) logged in and a user GAST (number 2, password "gast") who may only
// read the configuration function CONFIG.

#include <string>

#include "common/Globals.h"
#include "common/Password.h"
#include "forms/Rights.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/DemoDatabase.h"
#include "tests/support/RecordedMessages.h"

class CDemoDbFixture : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    const TDbInitOptions options = GCreateDemoDatabase(m_sDbFile);
    ConnectEmbedded();
    g_sAdminName = options.sAdminName;
    g_sPasswordKey = options.sPasswordKey;
    m_sAdmin = options.sAdminName;
    m_sAdminPassword = options.sAdminPassword;
    auto pDb = OtherConnection();
    pDb->Execute("insert into GLBENUTZ (BNR, NAME, PASSWORT) values (2, 'GAST', '" +
                 GEncodePassword("GAST", "gast", options.sPasswordKey) + "')");
    pDb->Execute("insert into GLRECHT (BNR, PROGRAMM, GLREAD) values (2, 'CONFIG', '1')");
    LogIn(m_sAdmin, m_sAdminPassword, 1);
  }
  void TearDown() override {
    LogIn("", "", 0);
    g_sAdminName.clear();
    g_sPasswordKey.clear();
    CDbTest::TearDown();
  }
  static void LogIn(const std::string& sUser, const std::string& sPassword, double dBnr = 0) {
    g_sCurrentUser = sUser;
    g_sCurrentPassword = sPassword;
    g_dCurrentBnr = dBnr;
  }

  std::string m_sAdmin;
  std::string m_sAdminPassword;
  CRecordedMessages m_Messages;
};
