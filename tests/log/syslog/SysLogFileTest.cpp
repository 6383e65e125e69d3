// CSysLog against real files in a temporary working directory.

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "log/SysLog.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/log/syslog/SysLogTestSupport.h"

namespace {

const std::string kLine = "P 05.03.2024 14:07:09:045 ";

class SysLogFile : public TLogDirTest {};

// The fixed clock makes every line of a message the same length.
std::string Lines(const std::string& sMessage, int iCount) {
  std::string s;
  for (int i = 0; i < iCount; ++i) s += kLine + sMessage + "\r\n";
  return s;
}

}  // namespace

TEST_F(SysLogFile, NameResolution) {
  struct TCase { std::string sName, sStartDir, sExpected; };
  const std::string sDir = m_Dir.string();
  for (const TCase& c : std::vector<TCase>{
           {"a.log", sDir, sDir + "/Logs/a.log"},
           {"a.log", "", "Logs/a.log"},                    // start directory not yet known
           {"sub/a.log", sDir, "sub/a.log"},                // relative directory: unchanged
           {sDir + "/x/a.log", sDir, sDir + "/x/a.log"},    // absolute: unchanged
           {"sub\\a.log", sDir, "sub/a.log"},               // a name from a Windows file
           {"", sDir, ""}}) {
    g_sStartDir = c.sStartDir;
    EXPECT_EQ(CSysLog(c.sName, "P").FileName(), c.sExpected) << c.sName;
  }
  EXPECT_FALSE(fs::exists(m_Dir / "sub")) << "no directory is created for a name with one";
}

TEST_F(SysLogFile, FirstLogMovesOldLogsIntoNewDirectory) {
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
  EXPECT_TRUE(m_pShown->vsPlain.empty());
}

TEST_F(SysLogFile, OldLogsAreGatheredFromTheStartDirectoryOnly) {
  WriteAll(m_Dir / "cwd.log", "stays");
  fs::create_directory(m_Dir / "start");
  WriteAll(m_Dir / "start/old.log", "moves");
  g_sStartDir = (m_Dir / "start").string();
  CSysLog log("a.log", "");
  EXPECT_TRUE(fs::exists(m_Dir / "cwd.log")) << "the current directory is not the start directory";
  EXPECT_EQ(ReadAll(m_Dir / "start/Logs/old.log"), "moves");
}

TEST_F(SysLogFile, MissingParentOfLogsKeepsBareName) {
  g_sStartDir = (m_Dir / "gone").string();
  CSysLog log("a.log", "P");
  EXPECT_EQ(log.FileName(), "a.log");
  EXPECT_EQ(m_pShown->vsPlain,
            std::vector<std::string>{Cp1252("Das Verzeichnis 'Logs' konnte nicht angelegt werden!")});
  log.Write("eins");
  EXPECT_EQ(ReadAll(m_Dir / "a.log"), Lines("eins", 1));
}

TEST_F(SysLogFile, WriteAppendsLinesAndReturnsThem) {
  CSysLog log("a.log", "P");
  EXPECT_EQ(log.Write("eins"), kLine + "eins");
  EXPECT_EQ(log.Write("zwei\r\ndrei"), kLine + "zwei\r\ndrei");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), kLine + "eins\r\n" + kLine + "zwei\r\ndrei\r\n");
  CSysLog blank("b.log", "");
  blank.Write("m");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/b.log"), " 05.03.2024 14:07:09:045 m\r\n");
}

TEST_F(SysLogFile, NothingWrittenWhenSwitchedOff) {
  struct TCase { std::string sName; bool bNoLogFiles, bSkipFile; };
  for (const TCase& c : std::vector<TCase>{{"a.log", true, false}, {"a.log", false, true},
                                           {"", false, false}}) {
    g_Qalmo.nologfiles = c.bNoLogFiles;
    CSysLog log(c.sName, "P");
    EXPECT_EQ(log.Write("eins", c.bSkipFile), kLine + "eins");
    log.WriteError("fehler");
    EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log"));
  }
  // An empty name touches nothing at all, not even the Logs directory or an error file.
  EXPECT_EQ(Names(m_Dir), (std::vector<std::string>{"Logs"}));
  EXPECT_EQ(Names(m_Dir / "Logs"), (std::vector<std::string>{"a.log.error"}));
}

TEST_F(SysLogFile, ErrorFileHasPlainLines) {
  CSysLog log("a.log", "P");
  log.WriteError("eins");
  log.WriteError(Cp1252("zwei ä"));
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log.error"), "eins\r\nzwei \xE4\r\n");
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log"));
}

TEST_F(SysLogFile, SizeCheckOnThe102ndWriteRotatesAboveTwoMebibytes) {
  struct TCase { int64_t iSizeBefore102nd; bool bRotated; };
  for (const TCase& c : std::vector<TCase>{{2097152, false}, {2097153, true}}) {
    fs::remove_all(m_Dir / "Logs");
    CSysLog log("a.log", "P");
    for (int i = 0; i < 101; ++i) log.Write("x");
    const fs::path file = m_Dir / "Logs/a.log";
    fs::resize_file(file, c.iSizeBefore102nd);   // big, but the 101 writes did not look
    log.Write("x");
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

TEST_F(SysLogFile, SecondRotationWithinOneSecondKeepsGrowing) {
  CSysLog log("a.log", "P");
  fs::create_directories(m_Dir / "Logs");
  WriteAll(m_Dir / "Logs/a.log20240305140709", "earlier");
  WriteAll(m_Dir / "Logs/a.log", std::string(2097153, 'x'));
  for (int i = 0; i < 102; ++i) log.Write("y");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log20240305140709"), "earlier");
  EXPECT_EQ(fs::file_size(m_Dir / "Logs/a.log"), 2097153u + Lines("y", 102).size());
  const std::string sError = ReadAll(m_Dir / "Logs/a.log.error");
  EXPECT_EQ(sError.rfind("CSysLog: access auf " + (m_Dir / "Logs/a.log").string() +
                             " fehlgeschlagen! errno:", 0), 0u) << sError;
}

TEST_F(SysLogFile, CleanUpKeepsTenOrTwo) {
  struct TCase { int iKeepFew; std::vector<std::string> vsLeft; };
  for (const TCase& c : std::vector<TCase>{
           {0, {"a.log", "a.log20240101000001", "a.log20240101000002", "a.log20240101000003",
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
    CSysLog log("a.log", "P", c.iKeepFew);
    for (int i = 0; i < 101; ++i) log.Write("x");
    fs::resize_file(m_Dir / "Logs/a.log", 2097153);
    log.Write("x");   // rotates, leaving error file + 11 copies, then cleans up
    EXPECT_EQ(Names(m_Dir / "Logs"), c.vsLeft) << c.iKeepFew;
  }
}

TEST_F(SysLogFile, SizeCheckOfMissingFileIsSkipped) {
  CSysLog log("a.log", "P");
  for (int i = 0; i < 101; ++i) log.Write("x");
  fs::remove(m_Dir / "Logs/a.log");
  log.Write("x");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), Lines("x", 1));
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log.error"));
}

TEST_F(SysLogFile, StatusTextGoesToRegisteredLog) {
  GStatusText("ohne Ziel");   // both slots empty: nothing happens
  CSysLog log("status.log", "S");
  g_pStatusLog = &log;
  GStatusText("Verbunden");
  g_pStatusLog = nullptr;
  EXPECT_EQ(ReadAll(m_Dir / "Logs/status.log"), "S 05.03.2024 14:07:09:045 Verbunden\r\n");
}
