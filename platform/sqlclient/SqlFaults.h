#pragma once
// Fault injection for tests of the layers above: makes every SQL connection behave as if its
// database were lost in the middle of a run, and lets a test see every statement sent. Built
// only into test builds (VELQOR_TEST_HOOKS, which `make test` sets); shipped programs neither
// contain nor read it.
//
// In a test build CreateSqlConnection wraps each connection, of either client, in a decorator.
// After the first N statements (every Open and every Execute counts one, across all
// connections of the process), every further Open and Execute fails with EDatabaseError
// "disk I/O error" (native code 10, SQLSTATE 08S01) without reaching the database; once one
// has failed, StartTransaction and Commit fail the same way, and Rollback only forgets the
// transaction. The commit of the N-th statement still succeeds. Connecting is not affected.
//
// Two ways to arm it:
// - the environment variable VELQOR_SQL_FAIL_AFTER=<N>, read once, when the process creates
//   its first connection (for tests that run a whole program);
// - SetSqlFailAfter(N) from a test in the same process; -1 disarms.
// Thread-safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sqlclient/SqlClient.h"

void SetSqlFailAfter(int64_t iStatements);

// Every Open and Execute of every connection is first handed to fnWatch with its text, on the
// calling thread, also when it then fails; an empty function stops the watch. Set it while no
// other thread runs statements.
void SetSqlStatementWatch(std::function<void(const std::string& sSql)> fnWatch);

// Used by CreateSqlConnection: reads the environment once, then wraps pConnection.
std::unique_ptr<ISqlConnection> WithSqlFaults(std::unique_ptr<ISqlConnection> pConnection);
