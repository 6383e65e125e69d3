// CSysLog against real files in a temporary working directory.

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "log/SysLog.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/log/syslog/SysLogTestSupport.h"

namespace {

const std::string LINE = "P 05.03.2024 14:07:09:045 ";

class CSysLogFileTest : public TLogDirTest {};

// The fixed clock makes every line of a message the same length.
std::string Lines(const std::string& sMessage, int iCount) {
  std::string s;
  for (int i = 0; i < iCount; ++i) s += LINE + sMessage + "\r\n";
  return s;
}

}  // namespace

TEST_F(CSysLogFileTest, NameResolution) {
  struct TCase {
    std::string sName, sStartDir, sExpected;
  };
  const std::string sDir = m_Dir.string();
  for (const TCase& c :
       std::vector<TCase>{{"a.log", sDir, sDir + "/Logs/a.log"},
                          {"a.log", "", "Logs/a.log"},       // start directory not yet known
                          {"sub/a.log", sDir, "sub/a.log"},  // relative directory: unchanged
                          {sDir + "/x/a.log", sDir, sDir + "/x/a.log"},  // absolute: unchanged
                          {"sub\\a.log", sDir, "sub/a.log"},  // a name from a Windows file
                          {"", sDir, ""}}) {
    g_sStartDir = c.sStartDir;
    EXPECT_EQ(CSysLog(c.sName, "P").FileName(), c.sExpected) << c.sName;
  }
  EXPECT_FALSE(fs::exists(m_Dir / "sub")) << "no directory is created for a name with one";
}

TEST_F(CSysLogFileTest, FirstLogMovesOldLogsIntoNewDirectory) {
  for (const char* pszName : {"a.log", "b.log20240101000000", "c.logx", "D.LOG", "keep.txt"})
    WriteAll(m_Dir / pszName, pszName);
  fs::create_directory(m_Dir / "old.logs");
  CSysLog log("DeduDorMessages.log", "");
  log.Write("x");
  EXPECT_EQ(Names(m_Dir), (std::vector<std::string>{"Logs", "keep.txt"}));
  EXPECT_EQ(Names(m_Dir / "Logs"),
            (std::vector<std::string>{"D.LOG", "DeduDorMessages.log", "a.log",
                                      "b.log20240101000000", "c.logx", "old.logs"}));
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), "a.log");

  // Once the directory exists nothing more is moved.
  WriteAll(m_Dir / "later.log", "");
  CSysLog second("b.log", "");
  EXPECT_TRUE(fs::exists(m_Dir / "later.log"));
  EXPECT_TRUE(m_Shown.PlainTexts().empty());
}

TEST_F(CSysLogFileTest, OldLogsAreGatheredFromTheStartDirectoryOnly) {
  WriteAll(m_Dir / "cwd.log", "stays");
  fs::create_directory(m_Dir / "start");
  WriteAll(m_Dir / "start/old.log", "moves");
  g_sStartDir = (m_Dir / "start").string();
  CSysLog log("a.log", "");
  EXPECT_TRUE(fs::exists(m_Dir / "cwd.log")) << "the current directory is not the start directory";
  EXPECT_EQ(ReadAll(m_Dir / "start/Logs/old.log"), "moves");
}

TEST_F(CSysLogFileTest, MissingParentOfLogsKeepsBareName) {
  g_sStartDir = (m_Dir / "gone").string();
  CSysLog log("a.log", "P");
  EXPECT_EQ(log.FileName(), "a.log");
  EXPECT_EQ(
      m_Shown.PlainTexts(),
      std::vector<std::string>{Cp1252("Das Verzeichnis 'Logs' konnte nicht angelegt werden!")});
  log.Write("eins");
  EXPECT_EQ(ReadAll(m_Dir / "a.log"), Lines("eins", 1));
}

TEST_F(CSysLogFileTest, WriteAppendsLinesAndReturnsThem) {
  CSysLog log("a.log", "P");
  EXPECT_EQ(log.Write("eins"), LINE + "eins");
  EXPECT_EQ(log.Write("zwei\r\ndrei"), LINE + "zwei\r\ndrei");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), LINE + "eins\r\n" + LINE + "zwei\r\ndrei\r\n");
  CSysLog blank("b.log", "");
  blank.Write("m");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/b.log"), " 05.03.2024 14:07:09:045 m\r\n");
}

TEST_F(CSysLogFileTest, NothingWrittenWhenSwitchedOff) {
  struct TCase {
    std::string sName;
    bool bNoLogFiles, bSkipFile;
  };
  for (const TCase& c :
       std::vector<TCase>{{"a.log", true, false}, {"a.log", false, true}, {"", false, false}}) {
    g_Qalmo.nologfiles = c.bNoLogFiles;
    CSysLog log(c.sName, "P");
    EXPECT_EQ(log.Write("eins", c.bSkipFile), LINE + "eins");
    log.WriteError("fehler");
    EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log"));
  }
  // An empty name touches nothing at all, not even the Logs directory or an error file.
  EXPECT_EQ(Names(m_Dir), (std::vector<std::string>{"Logs"}));
  EXPECT_EQ(Names(m_Dir / "Logs"), (std::vector<std::string>{"a.log.error"}));
}

TEST_F(CSysLogFileTest, ErrorFileHasPlainLines) {
  CSysLog log("a.log", "P");
  log.WriteError("eins");
  log.WriteError(Cp1252("zwei ä"));
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log.error"), "eins\r\nzwei \xE4\r\n");
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log"));
}

// Every run of a program writes a few lines through a new object: already its first line must
// find the log too big, or a log written only by short runs would never rotate.
TEST_F(CSysLogFileTest, FirstWriteOfEachRunRotatesAboveTwoMebibytes) {
  struct TCase {
    int64_t iSizeBefore;
    bool bRotated;
  };
  for (const TCase& c : std::vector<TCase>{{2097152, false}, {2097153, true}}) {
    fs::remove_all(m_Dir / "Logs");
    fs::create_directories(m_Dir / "Logs");
    const fs::path file = m_Dir / "Logs/a.log";
    WriteAll(file, "");
    fs::resize_file(file, c.iSizeBefore);
    CSysLog("a.log", "P").Write("x");
    const fs::path rotated = m_Dir / "Logs/a.log20240305140709";
    EXPECT_EQ(fs::exists(rotated), c.bRotated);
    if (c.bRotated) {
      EXPECT_EQ(fs::file_size(rotated), 2097153u);
      EXPECT_EQ(ReadAll(file), Lines("x", 1));
    } else {
      EXPECT_EQ(fs::file_size(file), 2097152u + Lines("x", 1).size());
    }
    EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log.error"));
  }
}

// Within one run the size is examined on every write, so the log is rotated by the line that
// takes it above the limit, not up to a hundred lines later.
TEST_F(CSysLogFileTest, RotatesOnTheWriteAfterCrossingTheLimit) {
  CSysLog log("a.log", "P");
  log.Write("x");
  fs::resize_file(m_Dir / "Logs/a.log", 2097152 - Lines("x", 1).size() + 1);
  log.Write("x");  // now one byte above
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log20240305140709"));
  log.Write("y");
  EXPECT_EQ(fs::file_size(m_Dir / "Logs/a.log20240305140709"), 2097153u);
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), Lines("y", 1));
}

// Another object (in a real run: another process) rotates the log between two lines of this
// one, which keeps its descriptor: its next line must go to the new file under the name.
TEST_F(CSysLogFileTest, LineAfterAnotherWritersRotationGoesToTheNewFile) {
  CSysLog kept("a.log", "P");
  kept.Write("alt");
  CSysLog other("a.log", "P");
  other.SetRotationSize(1);
  other.Write("neu");  // rotates the file holding "alt", then writes to a new one
  kept.Write("danach");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log20240305140709"), Lines("alt", 1));
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), Lines("neu", 1) + Lines("danach", 1));
}

TEST_F(CSysLogFileTest, SecondRotationWithinOneSecondKeepsGrowing) {
  CSysLog log("a.log", "P");
  fs::create_directories(m_Dir / "Logs");
  WriteAll(m_Dir / "Logs/a.log20240305140709", "earlier");
  WriteAll(m_Dir / "Logs/a.log", std::string(2097153, 'x'));
  // The first write tries and fails, the next 101 do not try, the 103rd tries again.
  for (int i = 0; i < 103; ++i) log.Write("y");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log20240305140709"), "earlier");
  EXPECT_EQ(fs::file_size(m_Dir / "Logs/a.log"), 2097153u + Lines("y", 103).size());
  const std::string sError = ReadAll(m_Dir / "Logs/a.log.error");
  EXPECT_EQ(
      sError.rfind(
          "CSysLog: access auf " + (m_Dir / "Logs/a.log").string() + " fehlgeschlagen! errno:", 0),
      0u)
      << sError;
  EXPECT_EQ(Count(sError, "CSysLog: access auf "), 2) << sError;
}

// A name that leaves no room for the 14-digit suffix cannot be rotated: the log must stay as it
// is, even when the clean-up finds more entries than it keeps.
TEST_F(CSysLogFileTest, FailedRenameKeepsTheLog) {
  const std::string sName = std::string(245, 'n') + ".log";  // with the suffix above 255 bytes
  fs::create_directories(m_Dir / "Logs");
  const fs::path file = m_Dir / "Logs" / sName;
  WriteAll(file, std::string(2097153, 'x'));
  WriteAll(m_Dir / "Logs" / (sName + "1"), "another log");  // matches the name + "*" as well
  CSysLog log(sName, "P", 1);
  log.Write("y");
  EXPECT_EQ(fs::file_size(file), 2097153u + Lines("y", 1).size());
  EXPECT_EQ(ReadAll(m_Dir / "Logs" / (sName + "1")), "another log");
  const std::string sError = ReadAll(m_Dir / "Logs" / (sName + ".error"));
  EXPECT_EQ(sError, "CSysLog: rename von " + file.string() + " auf " + file.string() +
                        "20240305140709 fehlgeschlagen! errno:36\r\n");
}

TEST_F(CSysLogFileTest, CleanUpKeepsTenOrTwo) {
  struct TCase {
    int iKeepFew;
    std::vector<std::string> vsLeft;
  };
  for (const TCase& c : std::vector<TCase>{
           {0,
            {"a.log", "a.log20240101000001", "a.log20240101000002", "a.log20240101000003",
             "a.log20240101000004", "a.log20240101000005", "a.log20240101000006",
             "a.log20240101000007", "a.log20240101000008", "a.log20240101000009",
             "a.log20240305140709", "other.log"}},
           {1, {"a.log", "a.log20240101000009", "a.log20240305140709", "other.log"}}}) {
    fs::remove_all(m_Dir / "Logs");
    fs::create_directories(m_Dir / "Logs");
    WriteAll(m_Dir / "Logs/a.log.error", "e\r\n");
    WriteAll(m_Dir / "Logs/other.log", "");
    for (int i = 0; i <= 9; ++i)
      WriteAll(m_Dir / ("Logs/a.log2024010100000" + std::to_string(i)), "");
    WriteAll(m_Dir / "Logs/a.log", "");
    fs::resize_file(m_Dir / "Logs/a.log", 2097153);
    CSysLog("a.log", "P", c.iKeepFew)
        .Write("x");  // rotates: error file + 11 copies, then cleans up
    EXPECT_EQ(Names(m_Dir / "Logs"), c.vsLeft) << c.iKeepFew;
  }
}

// The object keeps its descriptor between lines; a log removed meanwhile is created again
// instead of the line going to the removed file.
TEST_F(CSysLogFileTest, RemovedLogIsCreatedAgain) {
  CSysLog log("a.log", "P");
  log.Write("x");
  fs::remove(m_Dir / "Logs/a.log");
  log.Write("y");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), Lines("y", 1));
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log.error"));
}

TEST_F(CSysLogFileTest, StatusTextGoesToRegisteredLog) {
  GStatusText("ohne Ziel");  // both slots empty: nothing happens
  CSysLog log("status.log", "S");
  g_pStatusLog = &log;
  GStatusText("Verbunden");
  g_pStatusLog = nullptr;
  EXPECT_EQ(ReadAll(m_Dir / "Logs/status.log"), "S 05.03.2024 14:07:09:045 Verbunden\r\n");
}
