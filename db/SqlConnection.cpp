#include "db/SqlConnection.h"

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

TSQLConnection::~TSQLConnection() { Close(); }

void TSQLConnection::Open() {
  Close();
  m_pClient = CreateSqlConnection(ClientParams);
}

void TSQLConnection::Close() {
  if (!m_pClient) return;
  try {
    m_pClient->Close();
  } catch (const Exception&) {
    // A connection that is already gone cannot be closed more; dropping it is all that is left.
  }
  m_pClient.reset();
}

bool TSQLConnection::Connected() const { return m_pClient && m_pClient->Connected(); }

ISqlConnection& TSQLConnection::Require() const {
  if (!m_pClient) throw EDatabaseError(Cp1252("Keine Verbindung zur Datenbank geöffnet"));
  return *m_pClient;
}

int64_t TSQLConnection::ExecuteDirect(const std::string& sSql) { return Require().Execute(sSql); }

int64_t TSQLConnection::Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams) {
  return Require().Execute(sSql, aParams);
}

std::unique_ptr<ISqlResult> TSQLConnection::OpenResult(const std::string& sSql) {
  return Require().Open(sSql);
}

void TSQLConnection::StartTransaction(const TTransactionDesc&) { Require().StartTransaction(); }

void TSQLConnection::Commit(const TTransactionDesc&) { Require().Commit(); }

void TSQLConnection::Rollback(const TTransactionDesc&) { Require().Rollback(); }

bool TSQLConnection::InTransaction() const { return m_pClient && m_pClient->InTransaction(); }

bool TSQLConnection::KnowsOwnerNames() const { return m_pClient && m_pClient->KnowsOwnerNames(); }

TSqlServerKind TSQLConnection::ServerKind() const {
  return m_pClient ? m_pClient->ServerKind() : TSqlServerKind::Other;
}

bool TSQLConnection::SpeaksSqlServerSession() const {
  return m_pClient && m_pClient->SpeaksSqlServerSession();
}

void TSQLQuery::Open() {
  Close();
  if (!SQLConnection) throw EDatabaseError(Cp1252("Keine Verbindung zur Datenbank geöffnet"));
  m_pResult = SQLConnection->OpenResult(m_sSql);
}

void TSQLQuery::Close() { m_pResult.reset(); }

ISqlResult& TSQLQuery::Result() {
  if (!m_pResult) throw EDatabaseError("Die Abfrage ist nicht geöffnet");
  return *m_pResult;
}
