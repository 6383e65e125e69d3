#include <functional>
#include <mutex>
#include <vector>

#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "db/SqlStatementFixes.h"
#include "platform/text/Text.h"

std::array<std::unique_ptr<TSQLQuery>, SQL_OPEN_POOL_SIZE> g_aOpenPool;
std::array<bool, SQL_OPEN_POOL_SIZE> g_aOpenPoolBusy{};

namespace {

// Claiming a slot is a few plain steps; a small lock keeps two threads from taking one slot.
std::mutex g_csOpenPool;

// One claimed slot of the pool, freed on every way out of GSqlOpen.
class TPoolSlot {
public:
  TPoolSlot() {
    {
      std::lock_guard<std::mutex> lock(g_csOpenPool);
      for (int i = 0; i < SQL_OPEN_POOL_SIZE && m_iSlot < 0; ++i)
        if (g_aOpenPool[i] && !g_aOpenPoolBusy[i]) m_iSlot = i;
      for (int i = 0; i < SQL_OPEN_POOL_SIZE && m_iSlot < 0; ++i)
        if (!g_aOpenPool[i]) {
          g_aOpenPool[i] = std::make_unique<TSQLQuery>();
          m_iSlot = i;
        }
      if (m_iSlot >= 0) g_aOpenPoolBusy[m_iSlot] = true;
    }
    if (m_iSlot < 0) {
      GDbMessage(Cp1252("Connection Pool von GSqlOpen ist voll, Öffnen der Datenmenge wird "
                        "abgebrochen"),
                 MB_DBNOTICE);
      Abort();
    }
    // Bound anew on every claim: the data module that owns the connection may have been
    // created again since the query was made.
    g_aOpenPool[m_iSlot]->SQLConnection = GSqlConnection();
  }
  ~TPoolSlot() {
    g_aOpenPool[m_iSlot]->Close();
    std::lock_guard<std::mutex> lock(g_csOpenPool);
    g_aOpenPoolBusy[m_iSlot] = false;
  }
  TPoolSlot(const TPoolSlot&) = delete;
  TPoolSlot& operator=(const TPoolSlot&) = delete;

  TSQLQuery* Query() const { return g_aOpenPool[m_iSlot].get(); }

private:
  int m_iSlot = -1;
};

// The table's row handlers and up to SQL_OPEN_MAX_FIELD_HANDLERS field handlers, detached
// while records are loaded so that loading runs no handler code, and put back afterwards.
class THandlerDetach {
public:
  explicit THandlerDetach(TMemTable& table) : m_Table(table) {
    for (TMemTable::TDataSetEvent* pEvent : RowEvents()) {
      m_aRowEvents.push_back(std::move(*pEvent));
      *pEvent = nullptr;
    }
    m_OnFilterRecord = std::move(table.OnFilterRecord);
    table.OnFilterRecord = nullptr;
    for (int i = 0; i < table.FieldCount(); ++i) {
      if (i >= SQL_OPEN_MAX_FIELD_HANDLERS) {
        GDbMessage(Cp1252("Mehr als 500 Felder im Datensatz, Feldanzahl für OnChange muss "
                          "vergrössert werden!"),
                   MB_DBNOTICE);
        break;
      }
      m_aFieldEvents.push_back(std::move(table.Fields(i).OnChange));
      table.Fields(i).OnChange = nullptr;
    }
  }
  ~THandlerDetach() { Restore(); }
  THandlerDetach(const THandlerDetach&) = delete;
  THandlerDetach& operator=(const THandlerDetach&) = delete;

  void Restore() {
    if (m_bRestored) return;
    m_bRestored = true;
    std::vector<TMemTable::TDataSetEvent*> aEvents = RowEvents();
    for (size_t i = 0; i < aEvents.size(); ++i) *aEvents[i] = std::move(m_aRowEvents[i]);
    m_Table.OnFilterRecord = std::move(m_OnFilterRecord);
    for (size_t i = 0; i < m_aFieldEvents.size() && static_cast<int>(i) < m_Table.FieldCount(); ++i)
      m_Table.Fields(static_cast<int>(i)).OnChange = std::move(m_aFieldEvents[i]);
  }

private:
  std::vector<TMemTable::TDataSetEvent*> RowEvents() {
    return {&m_Table.AfterEdit,   &m_Table.AfterInsert,  &m_Table.AfterPost,
            &m_Table.AfterScroll, &m_Table.BeforeEdit,   &m_Table.BeforeInsert,
            &m_Table.BeforePost,  &m_Table.BeforeScroll, &m_Table.OnNewRecord};
  }

  TMemTable& m_Table;
  bool m_bRestored = false;
  std::vector<TMemTable::TDataSetEvent> m_aRowEvents;
  std::function<bool(TMemTable&)> m_OnFilterRecord;
  std::vector<std::function<void(TField&)>> m_aFieldEvents;
};

}  // namespace

void GSqlOpen(TSQLQuery* pQuery, const std::string& sSqlIn, bool bRaise, bool bQuiet,
              std::string* psError) {
  CSGuard guard(GSqlLock());
  const std::string sSql = GSqlIsSqlServer() ? GSqlFixOrderBy(sSqlIn) : sSqlIn;
  std::string sError;
  try {
    if (!pQuery) throw EDatabaseError("GSqlOpen: keine Abfrage angegeben");
    if (pQuery->Active()) pQuery->Close();
    pQuery->SetSqlText(sSql);
    pQuery->Open();
  } catch (const Exception& e) {
    if (!bQuiet) GDbConnectCheck();
    sError = GSqlExceptionText(e) + ", in GSqlOpen, Sql-String: " + sSql;
    GSqlHandleError(sError, bRaise, bQuiet);
  }
  if (psError) *psError = sError;
}

void GSqlOpen(TMemTable* pTable, const std::string& sSqlIn, bool bRaise, bool bQuiet,
              std::string* psError) {
  if (!pTable) throw EInvalidOperation("GSqlOpen: keine Datenmenge angegeben");
  const std::string sSql = GSqlQualifiesNames() ? GSqlQualifyNames(sSqlIn) : sSqlIn;
  TPoolSlot slot;
  TSQLQuery* pQuery = slot.Query();

  GSqlOpen(pQuery, sSql, bRaise, bQuiet, psError);

  if (pTable->Active()) pTable->Close();
  const TCopyMode eMode =
      pTable->FieldCount() == 0 ? TCopyMode::CreateStructure : TCopyMode::KeepFields;
  THandlerDetach detach(*pTable);
  std::string sLoadError;
  try {
    // After a quiet failure of the query step the text is tried once more here, so that the
    // caller learns the database's message through the loading text.
    if (!pQuery->Active()) pQuery->Open();
    pTable->LoadFromResult(pQuery->Result(), eMode);
    pTable->CheckPoint();
  } catch (const Exception& e) {
    sLoadError =
        std::string("Fehler beim Einlesen der Daten: ") + e.ClassName() + ", " + e.Message();
    if (!bRaise) GDbMessage(sLoadError, MB_DBNOTICE);
    if (!bQuiet) {
      GSqlClose(pQuery);
      if (bRaise) throw Exception(sLoadError);
      Abort();
    }
  }
  GSqlClose(pQuery);
  detach.Restore();
  if (pTable->AfterScroll) pTable->AfterScroll(*pTable);
  if (psError) *psError = sLoadError;
}

namespace {

// GSqlClose's error handling: no flags, the connection check, the text unless it is an abort,
// then the silent exception.
template <class TCloseStep>
bool CloseReported(TCloseStep closeStep) {
  try {
    closeStep();
  } catch (const Exception& e) {
    GDbConnectCheck();
    const std::string sError = GSqlExceptionText(e) + "in GSqlClose";
    if (sError.find("Abort") == std::string::npos) GDbMessage(sError, MB_DBNOTICE);
    Abort();
  }
  return true;
}

}  // namespace

bool GSqlClose(TSQLQuery* pQuery) {
  if (!pQuery) return true;
  return CloseReported([pQuery] {
    if (pQuery->Active()) pQuery->Close();
    if (pQuery->Filtered) pQuery->Filtered = false;
  });
}

bool GSqlClose(TMemTable* pTable) {
  if (!pTable) return true;
  return CloseReported([pTable] {
    if (pTable->Active()) pTable->Close();
    if (pTable->Filtered()) pTable->SetFiltered(false);
  });
}
