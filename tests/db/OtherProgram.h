#pragma once
// Another program on the same embedded database, as a real second process: a forked child
// with a connection of its own. Locks between processes are what other programs, windows and
// consoles meet; a connection of the test's own process would share its locks.

#include <sys/types.h>

#include <string>

class COtherProgram {
public:
  enum class TLock {
    Write,  // BEGIN IMMEDIATE, then the statements: the write lock is held
    Read    // BEGIN, then one select, on SQLite itself: a read lock is held, and the
            // database keeps its journal mode
  };
  // Starts the child and returns once it holds its lock (the test fails when it cannot).
  COtherProgram(const std::string& sDbFile, const std::string& sSql, TLock eLock = TLock::Write);
  // Releases the child when the test has not.
  ~COtherProgram();
  COtherProgram(const COtherProgram&) = delete;
  COtherProgram& operator=(const COtherProgram&) = delete;

  // Lets the child commit and end; its exit code (0 when it committed). Once only.
  int Release();

private:
  pid_t m_pid = -1;
  int m_fdGo = -1;
};

// Runs sSql (one or more statements) in another process on sDbFile and waits for it; its exit
// code (0 when the statements ran).
int RunInOtherProgram(const std::string& sDbFile, const std::string& sSql);
