#pragma once
// Every message of the database layer passes through GDbMessage, which hands it to
// GMessageBox (log/MessageBox.h). The hook exists so that tests and host programs can watch
// or divert what the layer reports without a message box; it is process-wide and must be set
// before any database call runs on another thread.

#include <functional>
#include <string>

// Text (Windows-1252) and GMessageBox flags; returns the message box result. When empty,
// GMessageBox is called.
extern std::function<int(const std::string& sText, int iFlags)> g_pfnDbMessageBox;

int GDbMessage(const std::string& sText, int iFlags);

// Flags the layer uses: an information notice with one button, and OK/Abbruch.
constexpr int MB_DBNOTICE = 0x40;
constexpr int MB_DBASK = 0x41;
constexpr int MB_DBNOALARM = 0x100;
