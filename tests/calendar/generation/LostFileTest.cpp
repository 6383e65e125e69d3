// The holiday check on an embedded database whose file is deleted or replaced while it runs:
// the run ends as with a lost connection, and whatever then lies under the file's name is left
// exactly as the other program made it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/Holidays.h"
#include "db/DataModules.h"
#include "db/ProcessEnd.h"
#include "tests/db/DbTestSupport.h"

namespace {

const char* const BAYERN = "BA";

class CLostFileTest : public CDbTest {
protected:
  int64_t StoredRows(const std::string& sFile) const {
    TSqlConnectParams params;
    params.sClient = "sqlite";
    params.sDatabaseFile = sFile;
    auto pResult = CreateSqlConnection(params)->Open("select count(*) from PZKALEND");
    return pResult->Next() ? pResult->Value(0).AsInt64() : -1;
  }
  // Writes 2025, takes a backup, writes 2026, then deletes the file (the backup is restored
  // later) or puts the backup in its place, and goes on with 2027.
  void LoseTheFileMidRun(bool bReplace);
};

}  // namespace

void CLostFileTest::LoseTheFileMidRun(bool bReplace) {
  const int64_t n2025 = static_cast<int64_t>(GHolidayList(2025, BAYERN).size());
  ConnectEmbedded();
  const std::string sBackup = m_pDir->Path() + "/backup.db";
  ASSERT_EQ(SysFeiertageErzeugen(2025, BAYERN), 0);
  // The backup is taken now; the next year is written after it, still in the WAL.
  OtherConnection()->Execute("VACUUM INTO '" + sBackup + "'");
  ASSERT_EQ(SysFeiertageErzeugen(2026, BAYERN), 0);

  ASSERT_EQ(bReplace ? std::rename(sBackup.c_str(), m_sDbFile.c_str()) : unlink(m_sDbFile.c_str()),
            0);
  int iExitCode = -1;
  try {
    SysFeiertageErzeugen(2027, BAYERN);
  } catch (const TProcessEnded& end) {
    iExitCode = end.iExitCode;
  }
  EXPECT_EQ(iExitCode, DB_EXIT_CODE_LOST);
  ASSERT_EQ(m_aShownExceptions.size(), 1u);
  EXPECT_NE(m_aShownExceptions[0].find("was deleted or replaced while this program had it open"),
            std::string::npos)
      << m_aShownExceptions[0];
  // The process would end here without closing its connection.
  if (std::filesystem::exists(m_sDbFile + "-wal")) {
    EXPECT_EQ(std::filesystem::file_size(m_sDbFile + "-wal"), 0u);
  }

  if (!bReplace) {
    ASSERT_EQ(std::rename(sBackup.c_str(), m_sDbFile.c_str()), 0);
  }
  EXPECT_EQ(StoredRows(m_sDbFile), n2025) << "exactly the backup, nothing merged into it";
}

TEST_F(CLostFileTest, AFileDeletedMidRunEndsTheRunAsALostConnection) { LoseTheFileMidRun(false); }

TEST_F(CLostFileTest, AFileReplacedMidRunEndsTheRunAsALostConnection) { LoseTheFileMidRun(true); }
