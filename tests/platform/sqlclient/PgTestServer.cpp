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

}  // namespace

CPgTestServer::CPgTestServer() {
  const char* pBin = std::getenv("VELQOR_PG_BIN");
  m_sBin = pBin && *pBin ? pBin : "/usr/lib/postgresql/15/bin";
  if (!fs::exists(m_sBin + "/initdb"))
    throw std::runtime_error("PostgreSQL 15 is not installed (" + m_sBin +
                             "/initdb missing): install package postgresql");

  m_sPassword = "pw-" + std::to_string(getpid()) + "-" + std::to_string(FreeLoopbackPort());
  std::ofstream(m_Dir.Path() + "/pwfile") << m_sPassword << "\n";

  if (geteuid() == 0) {
    // The server refuses to run as root.
    const passwd* pUser = getpwnam("postgres");
    if (pUser == nullptr) throw std::runtime_error("running as root needs the user postgres");
    for (const fs::path& path : {fs::path(m_Dir.Path()), fs::path(m_Dir.Path()) / "pwfile"})
      if (chown(path.c_str(), pUser->pw_uid, pUser->pw_gid) != 0)
        throw std::runtime_error("chown " + path.string() + " failed");
    m_sRunAs = "runuser -u postgres -- ";
  }
  Run(m_sBin + "/initdb --no-sync -A scram-sha-256 -E UTF8 --locale=C.UTF-8 -U " + m_sUser +
          " --pwfile=" + m_Dir.Path() + "/pwfile -D " + m_Dir.Path() + "/data",
      "initdb");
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

CPgTestServer::~CPgTestServer() {
  if (m_bStarted)
    (void)std::system((m_sRunAs + m_sBin + "/pg_ctl -D " + m_Dir.Path() +
                       "/data -m immediate stop >>" + m_Dir.Path() + "/commands.log 2>&1")
                          .c_str());
}

void CPgTestServer::Run(const std::string& sCommand, const std::string& sWhat) const {
  const std::string sLog = m_Dir.Path() + "/commands.log";
  if (std::system((m_sRunAs + sCommand + " >>" + sLog + " 2>&1").c_str()) != 0) {
    const std::string sText = ReadFile(sLog);
    throw std::runtime_error(sWhat + " failed:\n" + sText);
  }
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
