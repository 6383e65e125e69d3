#pragma once
// Every message of the database layer passes through GDbMessage, which hands it to
// GMessageBox (log/MessageBox.h) or to the hook g_pfnDbMessageBox (db/DbSeams.h).

#include <string>

int GDbMessage(const std::string& sText, int iFlags);

// Flags the layer uses: an information notice with one button, and OK/Abbruch.
constexpr int MB_DBNOTICE = 0x40;
constexpr int MB_DBASK = 0x41;
constexpr int MB_DBNOALARM = 0x100;
