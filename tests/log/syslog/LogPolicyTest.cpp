// The log's decisions as pure functions: where, what a line looks like, when to check, when to
// rotate, which files go.

#include <gtest/gtest.h>

#include "log/LogPolicy.h"
#include "tests/log/syslog/SysLogTestSupport.h"

TEST(LogPolicy, DirectoryBelowStartDirOrCurrentDir) {
  struct TCase {
    std::string sStartDir, sExpected;
  };
  for (const TCase& c : std::vector<TCase>{
           {"", "Logs/"},  // before GInitHost: below the current directory, not the root
           {"/srv/qalmo", "/srv/qalmo/Logs/"},
           {"/", "/Logs/"},
           {"/srv/qalmo/", "/srv/qalmo/Logs/"}})
    EXPECT_EQ(SysLogDirectory(c.sStartDir), c.sExpected) << c.sStartDir;
}

TEST(LogPolicy, SizeIsExaminedOnEveryWriteButPausesAfterAFailedRotation) {
  int32_t iToSkip = 0;
  EXPECT_TRUE(SysLogCountWrite(iToSkip));  // the first write of an object, and each after it
  EXPECT_TRUE(SysLogCountWrite(iToSkip));
  iToSkip = SYSLOG_RETRY_ROTATION_AFTER;  // set by a failed rotation
  std::vector<int> viChecks;
  for (int iWrite = 1; iWrite <= 103; ++iWrite)
    if (SysLogCountWrite(iToSkip)) viChecks.push_back(iWrite);
  EXPECT_EQ(viChecks, (std::vector<int>{102, 103}));
}

TEST(LogPolicy, RotationOnlyAboveTwoMebibytes) {
  struct TCase {
    int64_t iSize;
    bool bRotate;
  };
  for (const TCase& c : std::vector<TCase>{
           {0, false}, {2097151, false}, {2097152, false}, {2097153, true}, {1LL << 40, true}})
    EXPECT_EQ(SysLogNeedsRotation(c.iSize), c.bRotate) << c.iSize;
  EXPECT_TRUE(SysLogNeedsRotation(101, 100));
}

TEST(LogPolicy, RotatedNameCarriesFourteenDigitLocalTime) {
  EXPECT_EQ(SysLogRotatedName("Logs/a.log", TestNow()), "Logs/a.log20240305140709");
  EXPECT_EQ(SysLogRotatedName("x", EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 999)),
            "x19991231235959");
}

TEST(LogPolicy, LineFormat) {
  struct TCase {
    std::string sPrefix, sMessage, sExpected;
  };
  for (const TCase& c : std::vector<TCase>{{"PFX", "Hallo", "PFX 05.03.2024 14:07:09:045 Hallo"},
                                           {"", "Hallo", " 05.03.2024 14:07:09:045 Hallo"},
                                           {"", "", " 05.03.2024 14:07:09:045 "},
                                           {"P", "a\r\nb", "P 05.03.2024 14:07:09:045 a\r\nb"}})
    EXPECT_EQ(SysLogLine(c.sPrefix, TestNow(), c.sMessage), c.sExpected);
  EXPECT_EQ(SysLogLine("", EncodeDate(2024, 12, 31), "m"), " 31.12.2024 00:00:00:000 m");
}

TEST(LogPolicy, CleanUpDeletesErrorFileAndOldestCopiesButNeverTheLogItself) {
  std::vector<std::string> vsRotated;
  for (int i = 10; i <= 20; ++i) vsRotated.push_back("a.log202401" + std::to_string(i) + "000000");
  std::vector<std::string> vsTwelve = vsRotated;
  vsTwelve.insert(vsTwelve.begin() + 5, "a.log.error");  // order of the listing is irrelevant
  std::vector<std::string> vsWithLog = vsTwelve;
  vsWithLog.push_back("a.log");  // created again by another writer, or the rename failed

  struct TCase {
    std::vector<std::string> vsNames;
    bool bKeepFew;
    std::vector<std::string> vsGone;
  };
  for (const TCase& c : std::vector<TCase>{
           {vsTwelve, false, {"a.log.error", "a.log20240110000000"}},
           {vsWithLog, false, {"a.log.error", "a.log20240110000000"}},
           {std::vector<std::string>(vsTwelve.begin(), vsTwelve.begin() + 10), false, {}},
           {{"a.log", "a.log.error", "a.log20240101000000"}, true, {}},
           {{"a.log", "a.log.error", "a.log20240101000000", "a.log20240102000000"},
            true,
            {"a.log.error"}},
           {{"A.LOG20240102000000", "a.log20240101000000", "a.log20240103000000"},
            true,
            {"a.log20240101000000"}},  // without regard to case
           // another log whose name begins the same way, and names that only look alike
           {{"a.log2", "a.log2.error", "a.log220240101000000", "a.log.error.bak", "a.log2024",
             "a.log2024010100000x", "a.log20240101000000"},
            true,
            {}},
           {{"a.log", "a.log.error"}, true, {}}}) {
    EXPECT_EQ(SysLogNamesToDelete(c.vsNames, "a.log", c.bKeepFew), c.vsGone);
  }
}
