#pragma once
// What the database layer's tests share: a temporary folder with an embedded database made
// from schema/sqlite.sql, the process-wide settings pointed at it, the data modules, and the
// layer's hooks turned into recorders (messages, waits, the process end, the exception
// dialog), all put back after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqlclient/SqlClient.h"
#include "tests/platform/sqlclient/TestBackends.h"
#include "tests/support/TempDir.h"

// Thrown by the test's process-end hook instead of ending the test program. Not derived from
// Exception, so no handler of the layer catches it.
struct TProcessEnded {
  int iExitCode;
};

// The schema file's text.
std::string SchemaText();
// Creates sFile from schema/sqlite.sql.
void CreateSchemaDatabase(const std::string& sFile);
// The whole content of a file, empty when it cannot be read.
std::string TestFileText(const std::string& sFile);

class CDbTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Points the settings at the embedded database file and connects QalmoDS with
  // GDbConnect(true); asserts success.
  void ConnectEmbedded();
  // Reconnects the layer so that it waits only iMs for another program's lock.
  void ShortenLockWait(int iMs = 50);
  // Another connection to the same file, as another program would have it.
  std::unique_ptr<ISqlConnection> OtherConnection(int iBusyTimeoutMs = 2000) const;
  // The first column of the first row of sSql through another connection, as text.
  std::string Scalar(const std::string& sSql) const;
  // Number of recorded messages whose text contains sPart.
  int MessagesContaining(const std::string& sPart) const;

  std::unique_ptr<CTempDir> m_pDir;
  std::string m_sDbFile;
  std::vector<std::pair<std::string, int>> m_aMessages;  // text, flags
  std::vector<int> m_aWaits;
  std::vector<std::string> m_aShownExceptions;
};
