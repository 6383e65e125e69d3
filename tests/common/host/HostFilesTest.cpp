// Reading lines, copying and finding files, on real files in a temporary directory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "common/Host.h"
#include "log/HostServices.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"
#include "tests/log/syslog/SysLogTestSupport.h"

namespace {

class CHostFilesTest : public TLogDirTest {};

using ::testing::HasSubstr;

}  // namespace

TEST_F(CHostFilesTest, ReadLineAcceptsEveryLineEnd) {
  struct TCase {
    std::string sContent;
    std::vector<std::pair<int, std::string>> vLines;
  };
  for (const TCase& c :
       std::vector<TCase>{{"a\r\nbc\r\n", {{1, "a"}, {2, "bc"}}},
                          {"a\nbc\n", {{1, "a"}, {2, "bc"}}},
                          {"a\rbc\r", {{1, "a"}, {2, "bc"}}},
                          {"a\n\rb", {{1, "a"}, {1, "b"}}},  // LF CR is one line end
                          {"a\n\nb", {{1, "a"}, {1, "b"}}},  // so is LF LF: the empty line goes
                          {"a\r\n\r\nb", {{1, "a"}, {0, ""}, {1, "b"}}},
                          {"last", {{4, "last"}}},  // last line without a line end
                          {"\r\r\r", {{0, ""}, {0, ""}}},
                          {"\xE4\xF6\xFC", {{3, "\xE4\xF6\xFC"}}},
                          {"", {}}}) {
    WriteAll(m_Dir / "t.txt", c.sContent);
    std::FILE* pFile = std::fopen((m_Dir / "t.txt").c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    std::string sLine = "stale";
    for (const auto& [iLength, sText] : c.vLines) {
      EXPECT_EQ(GReadLine(pFile, sLine), iLength);
      EXPECT_EQ(sLine, sText);
    }
    EXPECT_EQ(GReadLine(pFile, sLine), -1);
    EXPECT_EQ(sLine, "");
    EXPECT_EQ(GReadLine(pFile, sLine), -1);
    std::fclose(pFile);
  }
}

TEST_F(CHostFilesTest, CopyFile) {
  WriteAll(m_Dir / "src.txt", "Inhalt\r\n");
  WriteAll(m_Dir / "old.txt", "alt");
  EXPECT_NE(GCopyFile("src.txt", "new.txt"), 0);
  EXPECT_NE(GCopyFile("src.txt", "old.txt"), 0);  // replaces
  EXPECT_EQ(ReadAll(m_Dir / "new.txt"), "Inhalt\r\n");
  EXPECT_EQ(ReadAll(m_Dir / "old.txt"), "Inhalt\r\n");
  EXPECT_EQ(GCopyFile("missing.txt", "missing.txt"), 1);  // same name: nothing is done
  EXPECT_FALSE(fs::exists(m_Dir / "missing.txt"));
  EXPECT_TRUE(m_Shown.BoxTexts().empty());

  EXPECT_EQ(GCopyFile("src.txt", "nodir/x.txt"), 0);
  ASSERT_EQ(m_Shown.BoxTexts().size(), 2u);
  EXPECT_THAT(m_Shown.BoxTexts()[0],
              HasSubstr("CopyFile fehlgeschlagen: src.txt nach nodir/x.txt"));
  EXPECT_THAT(m_Shown.BoxTexts()[1],
              HasSubstr("Windows-Fehlermeldung: " + OsErrorText(2)));  // ENOENT
  EXPECT_FALSE(fs::exists(m_Dir / "nodir"));
}

TEST_F(CHostFilesTest, FindFile) {
  WriteAll(m_Dir / "Alpha.txt", "");
  WriteAll(m_Dir / "beta.txt", "");
  WriteAll(m_Dir / ".hidden.cfg", "");
  fs::create_directories(m_Dir / "gamma.d/sub");
  WriteAll(m_Dir / "gamma.d/sub/inner.x", "");
  struct TCase {
    std::string sPattern, sExpected;
  };
  for (const TCase& c :
       std::vector<TCase>{{"*.txt", "Alpha.txt"},
                          {"alpha.TXT", "Alpha.txt"},  // names match without regard to case
                          {"BETA.txt", "beta.txt"},
                          {"*.d", "gamma.d"},              // directories count
                          {"*.cfg", ".hidden.cfg"},        // hidden names count
                          {"gamma.d/sub/*.x", "inner.x"},  // the name comes without its directory
                          {"nothing*", ""},
                          {"nodir/*", ""}})
    EXPECT_EQ(GFindFile(c.sPattern), c.sExpected) << c.sPattern;
}

TEST_F(CHostFilesTest, WindowsErrorTextIsTheSystemsOwn) {
  EXPECT_EQ(GWindowsErrorText(false, 2), OsErrorText(2));
  EXPECT_FALSE(GWindowsErrorText(false, 13).empty());
  EXPECT_TRUE(m_Shown.BoxTexts().empty());
  EXPECT_EQ(GWindowsErrorText(true, 2), OsErrorText(2));
  ASSERT_EQ(m_Shown.BoxTexts().size(), 1u) << ::testing::PrintToString(m_Shown.BoxTexts());
  EXPECT_THAT(m_Shown.BoxTexts()[0], HasSubstr("Windows-Fehlermeldung: " + OsErrorText(2)));
  // The one without a code reads the calling thread's last error.
  std::FILE* pMissing = std::fopen("does-not-exist", "rb");
  ASSERT_EQ(pMissing, nullptr);
  EXPECT_EQ(GWindowsErrorText(false), OsErrorText(2));
}
