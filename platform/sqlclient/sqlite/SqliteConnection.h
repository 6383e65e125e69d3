#pragma once
// The embedded client: one SQLite database file, speaking this system's SQL Server dialect.
//
// - Date-times are stored as ISO text "yyyy-mm-ddThh:nn:ss.zzz" (sorts and compares as text);
//   columns declared DATETIME come back as date-time values (see SqliteTypes.h).
// - "set language ..." and "set dateformat ..." are accepted and do nothing: the ISO text does
//   not depend on a session language.
// - DB_NAME() answers the database's name: the file name without directory and extension.
// - A write that waits out the busy timeout fails with "database is locked (Timeout after N
//   ms)", which the query layer takes for a lock timeout and repeats.
// - Transactions begin IMMEDIATE: the write lock is taken at the start, so two processes on one
//   file queue up at StartTransaction instead of both reading and then deadlocking when each
//   tries to upgrade to writing. The file is switched to WAL journal mode, so readers never wait
//   for a writer.
// - Execute runs every statement of a text in turn and returns the rows they changed.
// - Texts are Windows-1252 outside, UTF-8 inside.
// - A database file deleted or replaced (renamed over) while the connection is open is noticed
//   at the next commit, write outside a transaction, or query outside a transaction: the open
//   transaction is rolled back, what the connection had committed is moved from its WAL into the
//   file it opened (so the WAL left under the name is empty and cannot merge into a file
//   restored or moved in under that name), and from then on every call fails with a lost
//   connection (SQLSTATE 08S01). Nothing is ever written to a file that no longer has the name.
// One thread at a time per connection. Errors: EDatabaseError (SqliteError.h).

#include <string>
#include <utility>
#include <vector>

#include "platform/sqlclient/SqlClient.h"

struct sqlite3;
struct sqlite3_stmt;

class TSqliteConnection : public ISqlConnection {
public:
  // Opens params.sDatabaseFile (created only with params.bCreateDatabase). EDatabaseError with
  // SQLite's text and the file name when it cannot.
  explicit TSqliteConnection(const TSqlConnectParams& params);
  ~TSqliteConnection() override;
  TSqliteConnection(const TSqliteConnection&) = delete;
  TSqliteConnection& operator=(const TSqliteConnection&) = delete;

  std::unique_ptr<ISqlResult> Open(const std::string& sSql) override;
  int64_t Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams = {}) override;

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;

  bool Connected() const override { return m_pDb != nullptr; }
  void Close() override;
  std::string ClientName() const override { return "sqlite"; }
  TSqlServerKind ServerKind() const override { return TSqlServerKind::Sqlite; }
  bool SpeaksSqlServerSession() const override { return true; }

private:
  sqlite3* Db() const;              // EDatabaseError when closed
  void RunPlain(const char* pSql);  // a fixed statement without result
  // Raises the lost connection once the file has been deleted or replaced (see above).
  void CheckFileStillNamed();
  bool FileHasMoved() const;
  // Takes back the open transaction and empties the WAL into the file the connection opened.
  void LetGoOfMovedFile();

  sqlite3* m_pDb = nullptr;
  int m_iBusyTimeoutMs;
  std::string m_sDatabaseFile;
  bool m_bFileMoved = false;
  // RunPlain's statements, prepared on first use, finalized by Close.
  std::vector<std::pair<std::string, sqlite3_stmt*>> m_aPlainStatements;
};

// True for the session statements of SQL Server that this client accepts and ignores.
bool IsIgnoredSessionStatement(const std::string& sSql);
