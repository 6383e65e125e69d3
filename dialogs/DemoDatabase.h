#pragma once
// The demo database that the pictures of windows on a database are drawn on: made as dbinit
// --demo makes it, in a temporary folder of its own, with the data modules connected to it and
// the demo's administrator logged in, so that the windows show what they allow. Main thread.

#include <QString>
#include <QTemporaryDir>

class CDemoDatabase {
public:
  // sName: the file's name in the temporary folder; sUse: for messages ("regions' pictures").
  CDemoDatabase(const char* pszName, const char* pszUse);
  // Logs out and frees the data modules.
  ~CDemoDatabase();
  CDemoDatabase(const CDemoDatabase&) = delete;
  CDemoDatabase& operator=(const CDemoDatabase&) = delete;

  // Whether the database was made and connected (otherwise the reason is on stderr).
  bool Connected() const { return m_bConnected; }

private:
  QTemporaryDir m_Dir;
  bool m_bConnected = false;
};
