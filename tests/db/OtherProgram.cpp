#include "tests/db/OtherProgram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/sqlclient/SqlClient.h"
#include "tests/support/ChildProcess.h"

namespace {

constexpr int OTHER_BUSY_TIMEOUT_MS = 5000;

std::unique_ptr<ISqlConnection> Connect(const std::string& sDbFile) {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = sDbFile;
  params.iBusyTimeoutMs = OTHER_BUSY_TIMEOUT_MS;
  return CreateSqlConnection(params);
}

bool Tell(int fd) { return write(fd, "h", 1) == 1; }

bool Await(int fd) {
  char c = 0;
  return read(fd, &c, 1) == 1;
}

// A reader as a program of its own would be one: straight on SQLite, which leaves the journal
// mode alone (the embedded client switches a database to WAL, where readers never block).
int HoldRead(const std::string& sDbFile, const std::string& sSql, int fdHolding, int fdGo) {
  sqlite3* pDb = nullptr;
  if (sqlite3_open_v2(sDbFile.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 5;
  sqlite3_stmt* pStmt = nullptr;
  if (sqlite3_exec(pDb, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(pDb, sSql.c_str(), -1, &pStmt, nullptr) != SQLITE_OK ||
      sqlite3_step(pStmt) != SQLITE_ROW)
    return 6;
  sqlite3_finalize(pStmt);  // the read transaction keeps its lock until COMMIT
  if (!Tell(fdHolding) || !Await(fdGo)) return 3;
  return sqlite3_exec(pDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 7;
}

}  // namespace

COtherProgram::COtherProgram(const std::string& sDbFile, const std::string& sSql, TLock eLock) {
  int fdHolding[2], fdGo[2];
  if (pipe(fdHolding) != 0 || pipe(fdGo) != 0) {
    ADD_FAILURE() << "no pipe for the other program";
    return;
  }
  m_pid = fork();
  if (m_pid == 0) {
    close(fdHolding[0]);
    close(fdGo[1]);
    RunChildBody(
        [&] {
          if (eLock == TLock::Read) return HoldRead(sDbFile, sSql, fdHolding[1], fdGo[0]);
          std::unique_ptr<ISqlConnection> pConnection = Connect(sDbFile);
          pConnection->StartTransaction();
          pConnection->Execute(sSql);
          if (!Tell(fdHolding[1]) || !Await(fdGo[0])) return 3;
          pConnection->Commit();
          return 0;
        },
        -1);
  }
  close(fdHolding[1]);
  close(fdGo[0]);
  m_fdGo = fdGo[1];
  char c = 0;
  const bool bHolding = m_pid > 0 && read(fdHolding[0], &c, 1) == 1;
  close(fdHolding[0]);
  if (!bHolding) ADD_FAILURE() << "the other program could not take its lock";
}

COtherProgram::~COtherProgram() {
  if (m_fdGo >= 0) Release();
}

int COtherProgram::Release() {
  if (m_fdGo < 0) return -1;
  if (write(m_fdGo, "g", 1) != 1) ADD_FAILURE() << "the other program is gone";
  close(m_fdGo);
  m_fdGo = -1;
  return WaitExitCode(m_pid, 30);
}

int RunInOtherProgram(const std::string& sDbFile, const std::string& sSql) {
  const pid_t pid = fork();
  if (pid == 0) {
    RunChildBody(
        [&] {
          Connect(sDbFile)->Execute(sSql);
          return 0;
        },
        -1);
  }
  return WaitExitCode(pid, 30);
}
