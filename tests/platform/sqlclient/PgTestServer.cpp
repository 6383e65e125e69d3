#include "tests/platform/sqlclient/PgTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& sPath) {
  std::ifstream in(sPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int FreeLoopbackPort() {
  const int iSocket = socket(AF_INET, SOCK_STREAM, 0);
  if (iSocket < 0) throw std::runtime_error("socket() failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t iLength = sizeof addr;
  if (bind(iSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(iSocket, reinterpret_cast<sockaddr*>(&addr), &iLength) != 0) {
    close(iSocket);
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  close(iSocket);
  return ntohs(addr.sin_port);
}

CPgTestServer::CPgTestServer() {
  const char* pBin = std::getenv("VELQOR_PG_BIN");
  m_sBin = pBin && *pBin ? pBin : "/usr/lib/postgresql/15/bin";
  if (!fs::exists(m_sBin + "/initdb"))
    throw std::runtime_error("PostgreSQL 15 is not installed (" + m_sBin + "/initdb missing): install package postgresql");

  std::string sTemplate = (fs::temp_directory_path() / "velqor-pg-XXXXXX").string();
  if (mkdtemp(sTemplate.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_sDir = sTemplate;
  m_sPassword = "pw-" + std::to_string(getpid()) + "-" + std::to_string(FreeLoopbackPort());
  std::ofstream(m_sDir + "/pwfile") << m_sPassword << "\n";

  if (geteuid() == 0) {
    // The server refuses to run as root.
    const passwd* pUser = getpwnam("postgres");
    if (pUser == nullptr) throw std::runtime_error("running as root needs the user postgres");
    for (const fs::path& path : {fs::path(m_sDir), fs::path(m_sDir) / "pwfile"})
      if (chown(path.c_str(), pUser->pw_uid, pUser->pw_gid) != 0)
        throw std::runtime_error("chown " + path.string() + " failed");
    m_sRunAs = "runuser -u postgres -- ";
  }
  Run(m_sBin + "/initdb --no-sync -A scram-sha-256 -E UTF8 --locale=C.UTF-8 -U " + m_sUser + " --pwfile=" +
          m_sDir + "/pwfile -D " + m_sDir + "/data",
      "initdb");
  // A port picked a moment ago may be taken by now: try a few.
  for (int iAttempt = 0; iAttempt < 3 && !m_bStarted; ++iAttempt) {
    m_iPort = FreeLoopbackPort();
    const std::string sOptions = "-p " + std::to_string(m_iPort) + " -k " + m_sDir +
                                 " -c listen_addresses=127.0.0.1 -c fsync=off -c deadlock_timeout=200ms" +
                                 " -c max_connections=20 -c shared_buffers=16MB";
    const int iRc = std::system((m_sRunAs + m_sBin + "/pg_ctl -D " + m_sDir + "/data -l " + m_sDir +
                                 "/server.log -w -t 60 -o '" + sOptions + "' start >>" + m_sDir +
                                 "/commands.log 2>&1")
                                    .c_str());
    m_bStarted = iRc == 0;
  }
  if (!m_bStarted) {
    const std::string sLog = ReadFile(m_sDir + "/server.log") + ReadFile(m_sDir + "/commands.log");
    fs::remove_all(m_sDir);
    throw std::runtime_error("PostgreSQL did not start:\n" + sLog);
  }
}

CPgTestServer::~CPgTestServer() {
  if (m_bStarted)
    (void)std::system((m_sRunAs + m_sBin + "/pg_ctl -D " + m_sDir + "/data -m immediate stop >>" + m_sDir +
                       "/commands.log 2>&1")
                          .c_str());
  std::error_code ec;
  fs::remove_all(m_sDir, ec);
}

void CPgTestServer::Run(const std::string& sCommand, const std::string& sWhat) const {
  const std::string sLog = m_sDir + "/commands.log";
  if (std::system((m_sRunAs + sCommand + " >>" + sLog + " 2>&1").c_str()) != 0) {
    const std::string sText = ReadFile(sLog);
    std::error_code ec;
    fs::remove_all(m_sDir, ec);
    throw std::runtime_error(sWhat + " failed:\n" + sText);
  }
}

CPgTestServer& CPgTestServer::Shared() {
  static std::unique_ptr<CPgTestServer> pServer = std::make_unique<CPgTestServer>();
  return *pServer;
}

std::string CPgTestServer::OdbcConnectionString() const {
  return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(m_iPort) + ";Database=postgres;";
}
