#pragma once
// The regions' tests on the demo database (tests/dialogs/DemoDbFixture.h): what they read
// back from PZBUNDES and GLLOG, and a database that refuses to write.

#include <string>

#include "tests/dialogs/DemoDbFixture.h"

class CRegionenFixture : public CDemoDbFixture {
protected:
  std::string RegionRow(const std::string& sCode) const {
    return Scalar("select BEZ || '|' || KALENDER from PZBUNDES where BUNDESLAND = '" + sCode + "'");
  }
  // The rows the change writer wrote (GLLOG FUNKTION 2 is an opening), and the regions whose
  // code or name is blank.
  std::string Writes() const {
    return Scalar(
        "select (select count(*) from GLLOG where FUNKTION <> 2) || '/' || "
        "(select count(*) from PZBUNDES where trim(BUNDESLAND) = '' or trim(BEZ) = '')");
  }
  // The database refuses to write: what a read-only file or a full disk answers.
  void RefuseWrites(const char* pszTable, const char* pszOperation) const {
    OtherConnection()->Execute(std::string("create trigger REFUSE_") + pszOperation + " before " +
                               pszOperation + " on " + pszTable +
                               " begin select raise(abort, 'attempt to write a readonly "
                               "database'); end");
  }
};
