#include "platform/sqlclient/SqlFaults.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

std::atomic<int64_t> g_iFailAfter{-1};  // -1: off
std::atomic<int64_t> g_iStatements{0};
std::once_flag g_EnvironmentRead;
std::function<void(const std::string&)> g_fnStatementWatch;

constexpr int FAULT_NATIVE_CODE = 10;            // SQLite's SQLITE_IOERR
constexpr const char* FAULT_SQLSTATE = "08S01";  // communication link failure

// With bStatement the call counts as a statement; true when it must fail.
bool FaultDue(bool bStatement) {
  const int64_t iLimit = g_iFailAfter.load();
  if (iLimit < 0) return false;
  if (bStatement) return g_iStatements.fetch_add(1) >= iLimit;
  return g_iStatements.load() > iLimit;
}

void FailIfDue(bool bStatement) {
  if (FaultDue(bStatement))
    throw EDatabaseError("disk I/O error", FAULT_NATIVE_CODE, FAULT_SQLSTATE);
}

void ArmFromEnvironment() {
  std::call_once(g_EnvironmentRead, [] {
    const char* pValue = std::getenv("VELQOR_SQL_FAIL_AFTER");
    if (pValue == nullptr || *pValue == '\0') return;
    int iValue = 0;
    if (TryStrToInt(pValue, iValue) && iValue >= 0) {
      g_iStatements = 0;
      g_iFailAfter = iValue;
    }
  });
}

class TFaultingConnection : public ISqlConnection {
public:
  explicit TFaultingConnection(std::unique_ptr<ISqlConnection> pInner)
      : m_pInner(std::move(pInner)) {}

  std::unique_ptr<ISqlResult> Open(const std::string& sSql) override {
    if (g_fnStatementWatch) g_fnStatementWatch(sSql);
    FailIfDue(true);
    return m_pInner->Open(sSql);
  }
  int64_t Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams) override {
    if (g_fnStatementWatch) g_fnStatementWatch(sSql);
    FailIfDue(true);
    return m_pInner->Execute(sSql, aParams);
  }
  void StartTransaction() override {
    FailIfDue(false);
    m_pInner->StartTransaction();
  }
  void Commit() override {
    FailIfDue(false);
    m_pInner->Commit();
  }
  void Rollback() override {
    if (!FaultDue(false)) return m_pInner->Rollback();
    // The database counts as lost: the transaction is dropped without a word, as a vanished
    // file would drop it.
    try {
      m_pInner->Rollback();
    } catch (const Exception&) {}
  }
  bool InTransaction() const override { return m_pInner->InTransaction(); }
  bool Connected() const override { return m_pInner->Connected(); }
  void Close() override { m_pInner->Close(); }
  std::string ClientName() const override { return m_pInner->ClientName(); }
  bool KnowsOwnerNames() const override { return m_pInner->KnowsOwnerNames(); }
  TSqlServerKind ServerKind() const override { return m_pInner->ServerKind(); }
  bool SpeaksSqlServerSession() const override { return m_pInner->SpeaksSqlServerSession(); }

private:
  std::unique_ptr<ISqlConnection> m_pInner;
};

}  // namespace

void SetSqlFailAfter(int64_t iStatements) {
  // Taking the environment's turn away keeps a later first connection from re-arming it.
  std::call_once(g_EnvironmentRead, [] {});
  g_iStatements = 0;
  g_iFailAfter = iStatements < 0 ? -1 : iStatements;
}

void SetSqlStatementWatch(std::function<void(const std::string& sSql)> fnWatch) {
  g_fnStatementWatch = std::move(fnWatch);
}

std::unique_ptr<ISqlConnection> WithSqlFaults(std::unique_ptr<ISqlConnection> pConnection) {
  ArmFromEnvironment();
  return std::make_unique<TFaultingConnection>(std::move(pConnection));
}
