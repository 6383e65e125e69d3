#pragma once
// What the configuration and terminal tests share: a temporary working directory (the current
// directory while a test runs), standard input that is no terminal (or a pty with typed
// answers), message boxes recorded with scripted answers, and an embedded database made from
// schema/sqlite.sql with the data modules connected to it. Everything is put back after each
// test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/Variant.h"
#include "platform/sqlclient/SqlClient.h"
#include "tests/support/RecordedMessages.h"
#include "tests/support/StdinReplacement.h"
#include "tests/support/TempDir.h"

// Fixture: working directory, no terminal on stdin, message boxes recorded.
class CConfigTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string Dir() const { return m_pDir->Path(); }
  // Number of recorded messages whose text contains sPart (UTF-8 given, compared in 1252).
  int Messages(const std::string& sPartUtf8) const;
  std::string MessageList() const;  // for failure output
  // Standard input becomes a pty into which sTyped was typed.
  void TypeAhead(const std::string& sTyped);

  std::unique_ptr<CTempDir> m_pDir;
  std::string m_sWorkDir;  // the current directory during the test: Dir() + "/work"
  std::unique_ptr<CStdinReplacement> m_pStdin;
  CRecordedMessages m_Shown;

private:
  std::string m_sOldCwd;
};

// Fixture with an embedded database (schema/sqlite.sql) and connected data modules.
class CConfigDbTest : public CConfigTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Runs sSql on a connection of its own, as the database set-up would.
  void Exec(const std::string& sSql) const;
  // One row of CONFIG (sIsoDay: a literal of IsoDay), as the database set-up would write it.
  void Row(const std::string& sName, const std::string& sWert, int iBnr,
           const std::string& sIsoDay) const;
  // The first column of every row of sSql, as text ("" for null).
  std::vector<std::string> Column(const std::string& sSql) const;

  std::string m_sDbFile;
  std::unique_ptr<ISqlConnection> m_pDirect;
};

// Files of the settings tests: written and read as bytes; the permission bits, -1 when missing.
void WriteFile(const std::string& sName, const std::string& sText);
std::string FileText(const std::string& sName);
int FileMode(const std::string& sName);

// Readable failure output for values.
void PrintTo(const TVariant& v, std::ostream* pOut);

// An ISO date-time literal of the embedded database for a day, between single quotes.
std::string IsoDay(int iYear, int iMonth, int iDay);
