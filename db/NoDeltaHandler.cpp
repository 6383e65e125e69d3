#include "db/QRNkbmMemTable.h"

// Built only while the change writer is not part of the library: tables keep their edits.
std::unique_ptr<TDeltaHandlerBase> GNewDeltaHandler(TQRNkbmMemTable&) { return nullptr; }
