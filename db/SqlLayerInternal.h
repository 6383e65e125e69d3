#pragma once
// Pieces shared by the files of the query layer and the change writer; not for other
// subsystems. The lock, the open pool and the transaction depth are the layer's process-wide
// state (see the threads note in db/SqlLayer.h).

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "db/SqlConnection.h"
#include "platform/errors/Errors.h"

// The re-entrant lock of the layer, created by the first GSqlOpen or GSqlExec, never freed.
extern std::recursive_mutex* g_csSql;
// Creates g_csSql when it does not exist yet (thread-safe) and returns it.
std::recursive_mutex& GSqlLock();

// Holds a critical section from construction to destruction, on every way out.
class CSGuard {
public:
  explicit CSGuard(std::recursive_mutex& cs) : m_cs(cs) { m_cs.lock(); }
  ~CSGuard() { m_cs.unlock(); }
  CSGuard(const CSGuard&) = delete;
  CSGuard& operator=(const CSGuard&) = delete;

private:
  std::recursive_mutex& m_cs;
};

// The open pool: queries for GSqlOpen, created on demand and kept until the process ends.
constexpr int SQL_OPEN_POOL_SIZE = 20;
extern std::array<std::unique_ptr<TSQLQuery>, SQL_OPEN_POOL_SIZE> g_aOpenPool;
extern std::array<bool, SQL_OPEN_POOL_SIZE> g_aOpenPoolBusy;

// Nesting of the layer's transactions; only the outermost level commits or rolls back.
extern int g_iTransactionDepth;
extern const TTransactionDesc g_TransactionDesc;  // id 1, read committed

// "Exception " + class name + ", " + message.
std::string GSqlExceptionText(const Exception& e);

// The end of the error convention (db/SqlLayer.h) once the text T is built: the "Abort" test,
// then bRaise, then showing T; raises EAbort or Exception(T) where the flags ask for it.
void GSqlHandleError(const std::string& sText, bool bRaise, bool bQuiet);

// The connection of QalmoDS, or nullptr when the module does not exist.
TSQLConnection* GSqlConnection();

// SQL Server (types 0 and 2) gets the statement adaptations.
bool GSqlIsSqlServer();

// Deadlocks and lock timeouts, which GSqlExec repeats. Decided by the client's codes where it
// gives them (SQLSTATE HYT00, HYT01, 40001, 40P01, PostgreSQL's lock timeout 55P03; SQL
// Server's 1205; ORA-00060, ORA-00054, ORA-30006; the embedded
// client maps SQLite's busy and locked to HYT00); only an error without codes is judged by
// the words "deadlock", "lock conflict", "timeout" or "Timeout" in the driver's message. The
// statement is never searched: a column named Timeout is no lock timeout.
// An ESqlLockConflict is one by definition.
bool GSqlIsLockConflict(const Exception& e);
// Oracle's ORA-00000 (normal, successful completion) in the driver's message.
bool GSqlIsOracleSuccess(const Exception& e);

// Whether work done now is part of a transaction that someone else commits: one of the layer
// (g_iTransactionDepth above 0) or one opened on the connection itself.
bool GSqlInTransaction();

// Lock conflicts are waited out SQL_LOCK_RETRIES times, SQL_LOCK_WAIT_MS apart, whether a
// statement or a whole unit of work is repeated.
constexpr int SQL_LOCK_RETRIES = 10;
constexpr int SQL_LOCK_WAIT_MS = 100;
// Shows sText and "Deadlock oder Timeout, wiederhole..." (flags 0x40), then waits
// SQL_LOCK_WAIT_MS through SleepMs.
void GSqlWaitAfterLockConflict(const std::string& sText);

// Table names are qualified with database and owner (GSqlQualifyNames) only on SQL Server
// and only where the connected database knows such names: the embedded client and other
// databases reached through ODBC run the statements as written.
bool GSqlQualifiesNames();
