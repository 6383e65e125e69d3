#pragma once
// The command line of konfig, read into one record before anything connects:
//
//   konfig [--database FILE] list [--json]
//   konfig [--database FILE] get NAME [--user BNR] [--date DD.MM.YYYY] [--force]
//   konfig [--database FILE] history NAME [--user BNR] [--json] [--force]
//   konfig [--database FILE] set NAME VALUE [--from DD.MM.YYYY] [--user BNR] [--yes] [--force]
//                                           [--login NAME]
//
// Options may stand anywhere after the program name; "--" ends them. A VALUE of "-" is read
// from standard input (one line), so that a secret need not appear on a command line.

#include <optional>
#include <string>
#include <vector>

#include "platform/datetime/DateTime.h"

enum class TKonfigCommand { List, Get, History, Set };

struct TKonfigOptions {
  TKonfigCommand eCommand = TKonfigCommand::List;
  std::string sDatabase;            // an embedded database file; empty: qalmo.ini
  std::string sName;                // the key, as typed (UTF-8)
  std::string sValue;               // set: the value (UTF-8)
  std::optional<int> iUser;         // --user BNR: whose value
  std::optional<TDateTime> dtDate;  // get --date, set --from
  std::string sLogin;               // --login NAME: who changes (set)
  bool bJson = false;
  bool bYes = false;
  bool bForce = false;
};

// Reads aArgs (without the program name). On a command line that cannot be used, returns
// false with the reason in sProblem. Dates are read with the process's short date format.
bool GParseKonfigOptions(const std::vector<std::string>& aArgs, TKonfigOptions& options,
                         std::string& sProblem);
