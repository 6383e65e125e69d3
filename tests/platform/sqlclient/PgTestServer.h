#pragma once
// A throwaway PostgreSQL 15 server for tests: a cluster as initdb makes it, copied into a
// temporary folder, started with pg_ctl on 127.0.0.1 at a free port, password login for one
// user, stopped and removed with the object. The cluster is made once per build and
// binaries (kept below the build folder) and copied for each server. Run as root, the server
// runs as the unprivileged user "postgres" (runuser). Binaries from
// /usr/lib/postgresql/15/bin, or the folder named by VELQOR_PG_BIN.

#include <string>

#include "tests/support/TempDir.h"

struct passwd;

class CPgTestServer {
public:
  // Starts the server; std::runtime_error with the server's log when it cannot.
  CPgTestServer();
  ~CPgTestServer();
  CPgTestServer(const CPgTestServer&) = delete;
  CPgTestServer& operator=(const CPgTestServer&) = delete;

  // The one server of a test program, started on first use and stopped when the program ends.
  static CPgTestServer& Shared();

  int Port() const { return m_iPort; }
  const std::string& User() const { return m_sUser; }
  const std::string& Password() const { return m_sPassword; }
  // DSN-less ODBC connection string through psqlODBC (without user and password), to the
  // database "postgres" or to sDatabase.
  std::string OdbcConnectionString(const std::string& sDatabase = "postgres") const;
  // Creates an empty database of its own for a test (the name: lower-case letters, digits, _).
  void CreateDatabase(const std::string& sDatabase) const;
  // The lines of an odbc.ini entry (after its [NAME] line) that lead to sDatabase as the
  // server's user, the password included: a test's own data source.
  std::string OdbcDataSourceLines(const std::string& sDatabase) const;

private:
  // The folder (with data/ and password) of the cluster made once for these binaries.
  std::string PreparedCluster() const;
  // Makes a file or folder the server user's, when the server runs as another user.
  void GiveToServerUser(const std::string& sPath) const;

  CTempDir m_Dir;
  std::string m_sBin;
  std::string m_sRunAs;                   // "runuser -u postgres -- " when root, else empty
  const passwd* m_pServerUser = nullptr;  // the user "postgres" when root, else none
  std::string m_sUser = "velqor";
  std::string m_sPassword;
  int m_iPort = 0;
  bool m_bStarted = false;
};
