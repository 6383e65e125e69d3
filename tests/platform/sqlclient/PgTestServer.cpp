#include "tests/platform/sqlclient/PgTestServer.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/sqlclient/SqlClient.h"
#include "tests/support/LoopbackListener.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& sPath) {
  std::ifstream in(sPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a shell command with its output appended to sLog; std::runtime_error with the log when
// it fails.
void RunLogged(const std::string& sCommand, const std::string& sLog, const std::string& sWhat) {
  if (std::system((sCommand + " >>" + sLog + " 2>&1").c_str()) != 0)
    throw std::runtime_error(sWhat + " failed:\n" + ReadFile(sLog));
}

const char* const INITDB_OPTIONS = "--no-sync -A scram-sha-256 -E UTF8 --locale=C.UTF-8";

}  // namespace

CPgTestServer::CPgTestServer() {
  const char* pBin = std::getenv("VELQOR_PG_BIN");
  m_sBin = pBin && *pBin ? pBin : "/usr/lib/postgresql/15/bin";
  if (!fs::exists(m_sBin + "/initdb"))
    throw std::runtime_error("PostgreSQL 15 is not installed (" + m_sBin +
                             "/initdb missing): install package postgresql");
  if (geteuid() == 0) {
    // The server refuses to run as root.
    m_pServerUser = getpwnam("postgres");
    if (m_pServerUser == nullptr)
      throw std::runtime_error("running as root needs the user postgres");
    m_sRunAs = "runuser -u postgres -- ";
  }
  GiveToServerUser(m_Dir.Path());

  // A copy of the prepared cluster, as initdb would make it, whose files are the server user's
  // already.
  const std::string sCluster = PreparedCluster();
  m_sPassword = ReadFile(sCluster + "/password");
  while (!m_sPassword.empty() && m_sPassword.back() == '\n') m_sPassword.pop_back();
  RunLogged("cp -a '" + sCluster + "/data' '" + m_Dir.Path() + "/data'",
            m_Dir.Path() + "/commands.log", "copying the prepared cluster");
  // A port picked a moment ago may be taken by now: try a few.
  for (int iAttempt = 0; iAttempt < 3 && !m_bStarted; ++iAttempt) {
    m_iPort = FreeLoopbackPort();
    const std::string sOptions =
        "-p " + std::to_string(m_iPort) + " -k " + m_Dir.Path() +
        " -c listen_addresses=127.0.0.1 -c fsync=off -c deadlock_timeout=200ms" +
        " -c max_connections=20 -c shared_buffers=16MB";
    const int iRc = std::system((m_sRunAs + m_sBin + "/pg_ctl -D " + m_Dir.Path() + "/data -l " +
                                 m_Dir.Path() + "/server.log -w -t 60 -o '" + sOptions +
                                 "' start >>" + m_Dir.Path() + "/commands.log 2>&1")
                                    .c_str());
    m_bStarted = iRc == 0;
  }
  if (!m_bStarted) {
    const std::string sLog =
        ReadFile(m_Dir.Path() + "/server.log") + ReadFile(m_Dir.Path() + "/commands.log");
    throw std::runtime_error("PostgreSQL did not start:\n" + sLog);
  }
}

void CPgTestServer::GiveToServerUser(const std::string& sPath) const {
  if (m_pServerUser != nullptr &&
      chown(sPath.c_str(), m_pServerUser->pw_uid, m_pServerUser->pw_gid) != 0)
    throw std::runtime_error("chown " + sPath + " failed");
}

std::string CPgTestServer::PreparedCluster() const {
  // initdb costs a second of processor time and gives the same cluster for the same binaries
  // and options every time: the first server of the build makes it, in a folder named by
  // both, and every later one, in whatever test program, copies it. It is made in a
  // temporary folder (the server user may not reach the build folder) and moved into place
  // whole, so a server never sees half of one; of two programs making it at once, the first
  // to move it in wins.
  const std::string sKey =
      std::to_string(std::hash<std::string>{}(m_sBin + "|" + INITDB_OPTIONS + "|" + m_sUser));
  const std::string sCluster = std::string(VELQOR_PG_CLUSTER_DIR) + "/" + sKey;
  if (fs::exists(sCluster)) return sCluster;

  CTempDir made;
  GiveToServerUser(made.Path());
  const std::string sPassword =
      "pw-" + std::to_string(getpid()) + "-" + std::to_string(FreeLoopbackPort());
  std::ofstream(made.File("password")) << sPassword << "\n";
  fs::permissions(made.File("password"), fs::perms::owner_read | fs::perms::owner_write);
  GiveToServerUser(made.File("password"));
  RunLogged(m_sRunAs + m_sBin + "/initdb " + INITDB_OPTIONS + " -U " + m_sUser +
                " --pwfile=" + made.File("password") + " -D " + made.File("data"),
            made.File("initdb.log"), "initdb");
  fs::create_directories(VELQOR_PG_CLUSTER_DIR);
  const std::string sMoving = sCluster + ".moving-" + std::to_string(getpid());
  fs::remove_all(sMoving);
  RunLogged("cp -a '" + made.Path() + "' '" + sMoving + "'", made.File("initdb.log"),
            "keeping the prepared cluster");
  std::error_code error;
  fs::rename(sMoving, sCluster, error);
  if (error) fs::remove_all(sMoving);  // another program moved its cluster in first
  if (!fs::exists(sCluster))
    throw std::runtime_error("the prepared cluster could not be kept in " + sCluster + ": " +
                             error.message());
  return sCluster;
}

CPgTestServer::~CPgTestServer() {
  if (m_bStarted)
    (void)std::system((m_sRunAs + m_sBin + "/pg_ctl -D " + m_Dir.Path() +
                       "/data -m immediate stop >>" + m_Dir.Path() + "/commands.log 2>&1")
                          .c_str());
}

CPgTestServer& CPgTestServer::Shared() {
  static std::unique_ptr<CPgTestServer> pServer = std::make_unique<CPgTestServer>();
  return *pServer;
}

std::string CPgTestServer::OdbcConnectionString(const std::string& sDatabase) const {
  return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(m_iPort) +
         ";Database=" + sDatabase + ";";
}

void CPgTestServer::CreateDatabase(const std::string& sDatabase) const {
  TSqlConnectParams params;
  params.sClient = "odbc";
  params.sConnectionString = OdbcConnectionString();
  params.sUser = m_sUser;
  params.sPassword = m_sPassword;
  // Outside a transaction, as CREATE DATABASE must run: the client commits each statement.
  CreateSqlConnection(params)->Execute("create database " + sDatabase);
}

std::string CPgTestServer::OdbcDataSourceLines(const std::string& sDatabase) const {
  return "Driver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" + std::to_string(m_iPort) +
         "\nDatabase=" + sDatabase + "\nUsername=" + m_sUser + "\nPassword=" + m_sPassword + "\n";
}
