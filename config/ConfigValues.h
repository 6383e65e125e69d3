#pragma once
// The configuration values of the catalogue's keys with their history, read and changed as
// an administrator's tool needs them: every row of a key, the value in force on a day with
// where it comes from, and a change written through GConfigWrite (its questions included)
// together with a GLLOG audit row. Uses the query layer on the one connection; main thread.

#include <optional>
#include <string>
#include <vector>

#include "config/ConfigKeys.h"
#include "platform/datetime/DateTime.h"

// One row of CONFIG.
struct TConfigRow {
  std::string sValue;
  TDateTime dtFrom = 0;
  int iBnr = 0;
};

// The value of a key in force on a day.
struct TConfigValueNow {
  std::string sValue;
  TConfigSource eSource = TConfigSource::BuiltIn;
  TDateTime dtFrom = 0;  // the row's valid-from date; 0 for CONFIGADMIN and built-in values
  int iBnr = 0;
};

// Every row of sName, oldest first (then by user number); only user iBnr's rows when given.
// Database errors follow the query layer's convention (shown, then EAbort).
std::vector<TConfigRow> GConfigHistory(const std::string& sName,
                                       std::optional<int> iBnr = std::nullopt);

// The value of key in force on dtDate (0: today), as the programs read it: the row with the
// greatest valid-from date not after dtDate, of every user unless iBnr is given (so the
// system's own reading, user 0 without user condition, gives the same); a key of CONFIGADMIN
// from its row not marked deleted; the built-in value when there is no row.
TConfigValueNow GConfigValueOn(const TConfigKeyInfo& key, std::optional<int> iBnr = std::nullopt,
                               TDateTime dtDate = 0);

enum class TConfigChangeResult {
  Written,    // a row was written (or updated), with its audit row
  Unchanged,  // the value in force on that day is the value already: nothing to do
  NotWritten  // cancelled at a question, or the database refused it (the layer showed why)
};

struct TConfigChange {
  const TConfigKeyInfo* pKey = nullptr;  // a key of CONFIG, never of CONFIGADMIN
  std::string sValue;                    // checked with GConfigValueProblem by the caller;
                                         // in clear also for a key stored scrambled
  int iBnr = 0;                          // whose value: 0 for the whole system
  TDateTime dtFrom = 0;                  // valid from (0: today)
};

// Writes the change with GConfigWrite (which asks for the valid-from date when the value in
// force differs, and whether newer changes are overwritten), labelled with the key's name.
// When a row was written, one GLLOG row follows: FUNKTION 32, TABELLE "CONFIG", NR the name,
// INFO name + ": " + old + " -> " + new + " ab " + date, BNR dAuditBnr (the person, not the
// value's user). pdtWritten receives the valid-from date written: the first row of a name is
// always dated 01.01.2000. A key stored scrambled (LDAPPASSWORD) is scrambled here, as the
// programs decode it when they read it, and its audit row shows "***" for both values.
TConfigChangeResult GConfigChangeValue(const TConfigChange& change, double dAuditBnr,
                                       TDateTime* pdtWritten = nullptr);
