#pragma once
// Fault injection for tests of the layers above: makes the sqlite client behave as if its
// database were lost in the middle of a run.
//
// After the first N statements (every Open and every Execute counts one, across all sqlite
// connections of the process), every further Open and Execute fails with EDatabaseError
// "disk I/O error" (native code 10, SQLSTATE 08S01), without touching the file; once one has
// failed, StartTransaction and Commit fail the same way, and Rollback only forgets the
// transaction. The commit of the N-th statement still succeeds. Connecting is not affected.
//
// Two ways to arm it:
// - the environment variable VELQOR_SQLITE_FAIL_AFTER=<N>, read once, when the process opens
//   its first sqlite connection (for tests that run a whole program);
// - SetSqliteFailAfter(N) from a test in the same process; -1 disarms.
// Thread-safe.

#include <cstdint>

void SetSqliteFailAfter(int64_t iStatements);
// Used by the client. With bStatement the call counts as a statement; true when it must fail.
bool SqliteFaultDue(bool bStatement);
// Arms from VELQOR_SQLITE_FAIL_AFTER unless armed or read already. Used by the client.
void SqliteFaultsFromEnvironment();
