// The ODBC data source entry, written into a system odbc.ini in a temporary folder.
//
// unixODBC remembers where its system files are once it has looked, so the folder is set for
// the whole program before the first installer call.

#include "platform/ini/OdbcDataSource.h"

#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace {

class COdbcDataSourceTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    s_pDir = new CTempDir;
    ::setenv("ODBCSYSINI", s_pDir->Path().c_str(), 1);
    ::setenv("ODBCINI", s_pDir->File("user-odbc.ini").c_str(), 1);
    std::ofstream(s_pDir->File("odbcinst.ini"));
  }
  static void TearDownTestSuite() {
    delete s_pDir;
    s_pDir = nullptr;
  }
  void SetUp() override { DeleteFile(SystemFile()); }
  static std::string SystemFile() { return s_pDir->File("odbc.ini"); }
  static inline CTempDir* s_pDir = nullptr;
};

TEST_F(COdbcDataSourceTest, WritesTheSystemEntryAsUtf8) {
  std::ofstream(SystemFile()) << "[Other]\nDriver=SQLite3\n";
  EXPECT_TRUE(
      WriteOdbcDataSource("Qalmo", {{"Server", "sql1"}, {"Database", Cp1252("Zeit Müller")}}));
  EXPECT_EQ("sql1", ReadOdbcDataSourceValue("Qalmo", "Server"));
  EXPECT_EQ(Cp1252("Zeit Müller"), ReadOdbcDataSourceValue("Qalmo", "Database"));
  EXPECT_TRUE(WriteOdbcDataSource("Qalmo", {{"Server", "sql2"}}));
  EXPECT_EQ("sql2", ReadOdbcDataSourceValue("Qalmo", "Server"));
  const std::string sFile = ReadWholeFile(SystemFile());
  EXPECT_NE(std::string::npos, sFile.find("[Qalmo]"));
  EXPECT_NE(std::string::npos, sFile.find("Zeit Müller"));
  EXPECT_NE(std::string::npos, sFile.find("[Other]"));
  EXPECT_EQ("SQLite3", ReadOdbcDataSourceValue("Other", "Driver"));
  EXPECT_FALSE(EntryExists(s_pDir->File("user-odbc.ini")));  // the user scope stays untouched
}

TEST_F(COdbcDataSourceTest, NoSystemFileMeansNothingWritten) {
  EXPECT_FALSE(WriteOdbcDataSource("Qalmo", {{"Server", "sql1"}}));
  EXPECT_FALSE(EntryExists(SystemFile()));
  EXPECT_FALSE(EntryExists(s_pDir->File("user-odbc.ini")));
}

TEST_F(COdbcDataSourceTest, ValuesCannotAddLinesAndNamesMustBePlain) {
  std::ofstream(SystemFile()) << "";
  EXPECT_TRUE(WriteOdbcDataSource("Qalmo", {{"Server", "a\n[Evil]\nDriver=x"}}));
  EXPECT_EQ("", ReadOdbcDataSourceValue("Evil", "Driver"));
  EXPECT_FALSE(WriteOdbcDataSource("", {{"Server", "x"}}));
  EXPECT_FALSE(WriteOdbcDataSource("Q]x", {{"Server", "x"}}));
  EXPECT_FALSE(WriteOdbcDataSource("Qalmo", {{"Ser=ver", "x"}}));
}

TEST_F(COdbcDataSourceTest, AFileWeMayNotWriteIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::ofstream(SystemFile()) << "[Qalmo]\nServer=old\n";
  ::chmod(SystemFile().c_str(), 0444);
  EXPECT_FALSE(WriteOdbcDataSource("Qalmo", {{"Server", "new"}}));
  EXPECT_EQ("old", ReadOdbcDataSourceValue("Qalmo", "Server"));
}

}  // namespace
