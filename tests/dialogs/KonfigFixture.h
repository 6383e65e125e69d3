#pragma once
// The configuration window's tests: a demo database made by dbinit --demo, connected; a user
// GAST who may only read the configuration; the clock on 01.06.2026; the valid-from date
// question of GConfigWrite answered with its default (and recorded), as a user pressing Enter.

#include <string>
#include <vector>

#include "common/Globals.h"
#include "common/Password.h"
#include "forms/Rights.h"
#include "log/InputPrompt.h"
#include "platform/datetime/DateTime.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/DemoDatabase.h"
#include "tests/support/RecordedMessages.h"

class CKonfigFixture : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    const TDbInitOptions options = GCreateDemoDatabase(m_sDbFile);
    ConnectEmbedded();
    g_sPasswordKey = options.sPasswordKey;
    auto pDb = OtherConnection();
    pDb->Execute("insert into GLBENUTZ (BNR, NAME, PASSWORT) values (2, 'GAST', '" +
                 GEncodePassword("GAST", "gast", options.sPasswordKey) + "')");
    pDb->Execute("insert into GLRECHT (BNR, PROGRAMM, GLREAD) values (2, 'CONFIG', '1')");
    SetClock([] { return EncodeDate(2026, 6, 1) + EncodeTime(9, 0, 0, 0); });
    g_aDatePrompts.clear();
    GSetInputDialogs(nullptr, [](const std::string& sPrompt, TDateTime dtDefault) {
      g_aDatePrompts.push_back(sPrompt);
      return dtDefault;
    });
    LogIn(options.sAdminName, options.sAdminPassword, 1);
  }
  void TearDown() override {
    GSetInputDialogs(nullptr, nullptr);
    LogIn("", "", 0);
    g_sPasswordKey.clear();
    CDbTest::TearDown();
  }
  static void LogIn(const std::string& sUser, const std::string& sPassword, double dBnr) {
    g_sCurrentUser = sUser;
    g_sCurrentPassword = sPassword;
    g_dCurrentBnr = dBnr;
  }
  std::string History(const std::string& sName) const {
    return Scalar(
        "select group_concat(substr(DATUM, 1, 10) || '=' || WERT, ' ') from (select * "
        "from CONFIG where NAME = '" +
        sName + "' order by DATUM)");
  }
  std::string AuditRows() const {
    return Scalar(
        "select group_concat(BNR || '|' || NR || '|' || INFO, '; ') from (select * "
        "from GLLOG where TABELLE = 'CONFIG' order by rowid)");
  }

  CRecordedMessages m_Messages;
  static inline std::vector<std::string> g_aDatePrompts;
};
