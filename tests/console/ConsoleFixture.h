#pragma once
// The console's integration tests: a temporary working directory with a demo database made as
// dbinit --demo makes it (its own code, called in process: the program itself is tested in
// DbInitTest) and a qalmo.ini for the embedded client, the real dedudor run in it, and the
// database inspected afterwards through a connection of the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sqlclient/SqlClient.h"
#include "tests/console/ConsoleProcess.h"
#include "tests/support/TempDir.h"

// What the console prints before its menu's key is read, and after a run of the check.
extern const char* const BANNER;
extern const char* const MENU;
extern const char* const CHECK_DONE;
extern const char* const PRESS_KEY;

class CConsoleTest : public ::testing::Test {
protected:
  void SetUp() override;

  std::string Path(const std::string& sName) const { return m_pDir->Path() + "/" + sName; }
  std::string ReadFile(const std::string& sName) const;
  void WriteFile(const std::string& sName, const std::string& sText) const;
  // qalmo.ini for the embedded database demo.db, with extra lines for [db].
  void WriteQalmoIni(const std::string& sExtraDbLines = "") const;
  // demo.db made anew, as dbinit --demo --force makes it.
  void CreateDemoDatabase() const;

  TRunResult RunConsole(const std::string& sInput, const TEnvironment& env = {},
                        bool bNoInput = false) const;

  std::unique_ptr<ISqlConnection> Db() const;
  void Sql(const std::string& sSql) const;
  std::string Scalar(const std::string& sSql) const;
  // The holidays stored for the region and year; on db when given (a check of many
  // region-years opens one connection, not one per question), else on a connection of its own.
  int Rows(const std::string& sRegion, int iYear, ISqlConnection* pDb = nullptr) const;

  // Every region that wants a calendar has each of the three years around iYear exactly as
  // the rules give it, and the others have no rows. Adds a failure per difference.
  void ExpectCompleteCalendar(int iYear) const;

  std::unique_ptr<CTempDir> m_pDir;
};
