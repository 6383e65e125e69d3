#pragma once
// What the window "Systemkonfiguration" does, without a display: the catalogue's keys with
// the value in force today and where it comes from, the selected key's history, and a change
// of the selected key's value from a valid-from date, written through GConfigWrite (whose
// questions the message box asks) with its GLLOG audit row. Changing needs the update right
// on the program function CONFIG of the current user (g_sCurrentUser, g_sCurrentPassword);
// without it the window only shows.
//
// Needs the data modules and a connected database. Texts are Windows-1252. Main thread.

#include <string>
#include <vector>

#include "config/ConfigValues.h"

// The program function whose update right allows changing.
inline constexpr const char* SYSTEMKONFIG_RIGHTS_FUNCTION = "CONFIG";

struct TSystemKonfigRow {
  const TConfigKeyInfo* pKey = nullptr;
  TConfigValueNow value;
};

class CSystemKonfig {
public:
  enum class TSaveResult { Saved, Unchanged, NotWritten, Refused };

  // Reads every key's value in force today and checks the user's right; the selection is
  // kept by name (the first key when there was none).
  void Load();
  const std::vector<TSystemKonfigRow>& Rows() const { return m_aRows; }
  bool MayChange() const { return m_bMayChange; }

  // Selects row iRow (an index into Rows()) and reads its history; false for no such row.
  bool Select(int iRow);
  // Selects the key of that name (any case); false when it is not in the list.
  bool SelectName(const std::string& sName);
  int Selected() const { return m_iSelected; }
  const TSystemKonfigRow* SelectedRow() const;
  // The selected key's rows, oldest first.
  const std::vector<TConfigRow>& History() const { return m_aHistory; }

  // What a change of the selected key from the texts of the window would be refused for
  // (no right, a key of CONFIGADMIN, a value of the wrong kind, a date that is no date), or
  // an empty text.
  std::string Problem(const std::string& sValue, const std::string& sFrom) const;
  // Changes the selected key's value from the date sFrom (dd.mm.yyyy; empty: today), unless
  // Problem() refuses it. On Saved the list row and the history are read again. sMessage
  // receives the text for the status line.
  TSaveResult Save(const std::string& sValue, const std::string& sFrom, std::string& sMessage);

private:
  void ReadHistory();

  std::vector<TSystemKonfigRow> m_aRows;
  std::vector<TConfigRow> m_aHistory;
  int m_iSelected = -1;
  bool m_bMayChange = false;
};
