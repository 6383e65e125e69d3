#pragma once
// The configuration window's tests on the demo database (tests/dialogs/DemoDbFixture.h); the
// clock on 01.06.2026; the valid-from date question of GConfigWrite answered with its default
// (and recorded), as a user pressing Enter.

#include <string>
#include <vector>

#include "log/InputPrompt.h"
#include "platform/datetime/DateTime.h"
#include "tests/dialogs/DemoDbFixture.h"

class CKonfigFixture : public CDemoDbFixture {
protected:
  void SetUp() override {
    CDemoDbFixture::SetUp();
    SetClock([] { return EncodeDate(2026, 6, 1) + EncodeTime(9, 0, 0, 0); });
    g_aDatePrompts.clear();
    GSetInputDialogs(nullptr, [](const std::string& sPrompt, TDateTime dtDefault) {
      g_aDatePrompts.push_back(sPrompt);
      return dtDefault;
    });
  }
  void TearDown() override {
    GSetInputDialogs(nullptr, nullptr);
    CDemoDbFixture::TearDown();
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

  static inline std::vector<std::string> g_aDatePrompts;
};
