#pragma once
// Pieces shared by the files of the query layer; not for other subsystems.

#include <string>

#include "platform/errors/Errors.h"

class TSQLConnection;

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
// gives them (SQLSTATE HYT00, HYT01, 40001, 40P01; SQL Server's 1205; ORA-00060; the embedded
// client maps SQLite's busy and locked to HYT00); only an error without codes is judged by
// the words "deadlock", "lock conflict", "timeout" or "Timeout" in the driver's message. The
// statement is never searched: a column named Timeout is no lock timeout.
bool GSqlIsLockConflict(const Exception& e);
// Oracle's ORA-00000 (normal, successful completion) in the driver's message.
bool GSqlIsOracleSuccess(const Exception& e);

// GSqlTransactionStart for GSqlExec: an error of starting that is a lock conflict is raised,
// with the depth unchanged, so that the wait it cost counts as one attempt of the statement.
int GSqlTransactionStartForStatement();

// Table names are qualified with database and owner (GSqlQualifyNames) only on SQL Server
// and only where the connected database knows such names: the embedded client and other
// databases reached through ODBC run the statements as written.
bool GSqlQualifiesNames();
