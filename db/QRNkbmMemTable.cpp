#include "db/QRNkbmMemTable.h"

#include "db/SqlLayer.h"
#include "db/SqlTransaction.h"

TQRNkbmMemTable::TQRNkbmMemTable() = default;

// The writer refers to the table; it goes first.
TQRNkbmMemTable::~TQRNkbmMemTable() { m_pDeltaHandler.reset(); }

void TQRNkbmMemTable::SqlOpen(const std::string& sSql, bool bRaise, bool bQuiet,
                              std::string* psError) {
  m_sCommandText = sSql;
  GSqlOpen(this, sSql, bRaise, bQuiet, psError);
}

void TQRNkbmMemTable::EnableDelta() {
  EnableVersioning = true;
  m_pDeltaHandler = CreateDeltaHandler();
}

bool TQRNkbmMemTable::ApplyDelta() {
  if (!m_pDeltaHandler) return false;
  GSqlRunUnit([this] { Resolve(*m_pDeltaHandler); });
  return true;
}

std::unique_ptr<TDeltaHandlerBase> TQRNkbmMemTable::CreateDeltaHandler() {
  return GNewDeltaHandler(*this);
}

void TQRNkbmMemTable::CopyList(const TStringList& slFrom, TStringList& slTo) {
  if (&slFrom == &slTo) return;
  slTo.Clear();
  for (const std::string& s : slFrom) slTo.Add(s);
}
