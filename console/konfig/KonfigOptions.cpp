// The command line of konfig.

#include "console/konfig/KonfigOptions.h"

#include <map>

#include "platform/text/Text.h"

namespace {

const std::map<std::string, TKonfigCommand> COMMANDS = {{"list", TKonfigCommand::List},
                                                        {"get", TKonfigCommand::Get},
                                                        {"history", TKonfigCommand::History},
                                                        {"set", TKonfigCommand::Set}};

// How many operands each command takes after its name.
size_t Operands(TKonfigCommand eCommand) {
  switch (eCommand) {
    case TKonfigCommand::List: return 0;
    case TKonfigCommand::Get:
    case TKonfigCommand::History: return 1;
    case TKonfigCommand::Set: break;
  }
  return 2;
}

// The options each command accepts besides --database.
bool Accepts(TKonfigCommand eCommand, const std::string& sOption) {
  switch (eCommand) {
    case TKonfigCommand::List: return sOption == "--json";
    case TKonfigCommand::Get:
      return sOption == "--user" || sOption == "--date" || sOption == "--force";
    case TKonfigCommand::History:
      return sOption == "--user" || sOption == "--json" || sOption == "--force";
    case TKonfigCommand::Set: break;
  }
  return sOption == "--user" || sOption == "--from" || sOption == "--yes" || sOption == "--force" ||
         sOption == "--login";
}

bool ReadDate(const std::string& sText, std::optional<TDateTime>& dtDate) {
  TDateTime dt = 0;
  if (!TryStrToDate(sText, dt)) return false;
  dtDate = dt;
  return true;
}

}  // namespace

bool GParseKonfigOptions(const std::vector<std::string>& aArgs, TKonfigOptions& options,
                         std::string& sProblem) {
  std::vector<std::string> aOperands;
  std::vector<std::string> aSeen;
  bool bOptionsEnded = false;
  for (size_t i = 0; i < aArgs.size(); ++i) {
    const std::string& sArg = aArgs[i];
    if (bOptionsEnded || sArg == "-" || sArg.rfind("--", 0) != 0) {
      aOperands.push_back(sArg);
      continue;
    }
    if (sArg == "--") {
      bOptionsEnded = true;
      continue;
    }
    const bool bTakesValue = sArg == "--database" || sArg == "--user" || sArg == "--date" ||
                             sArg == "--from" || sArg == "--login";
    if (bTakesValue && i + 1 >= aArgs.size()) {
      sProblem = sArg + " needs a value";
      return false;
    }
    aSeen.push_back(sArg);
    if (sArg == "--json") {
      options.bJson = true;
    } else if (sArg == "--yes") {
      options.bYes = true;
    } else if (sArg == "--force") {
      options.bForce = true;
    } else if (sArg == "--database") {
      options.sDatabase = aArgs[++i];
    } else if (sArg == "--login") {
      options.sLogin = aArgs[++i];
    } else if (sArg == "--user") {
      int iUser = 0;
      if (!TryStrToInt(aArgs[++i], iUser) || iUser < 0) {
        sProblem = "--user needs a user number (BNR, 0 or more)";
        return false;
      }
      options.iUser = iUser;
    } else if (sArg == "--date" || sArg == "--from") {
      if (!ReadDate(aArgs[++i], options.dtDate)) {
        sProblem = sArg + " needs a date DD.MM.YYYY";
        return false;
      }
    } else {
      sProblem = "unknown option " + sArg;
      return false;
    }
  }
  if (aOperands.empty()) {
    sProblem = "no command (list, get, history or set)";
    return false;
  }
  const auto it = COMMANDS.find(aOperands.front());
  if (it == COMMANDS.end()) {
    sProblem = "unknown command " + aOperands.front();
    return false;
  }
  options.eCommand = it->second;
  for (const std::string& sOption : aSeen) {
    if (sOption != "--database" && !Accepts(options.eCommand, sOption)) {
      sProblem = sOption + " does not go with " + aOperands.front();
      return false;
    }
  }
  if (aOperands.size() != Operands(options.eCommand) + 1) {
    sProblem = aOperands.front() + " takes " +
               (options.eCommand == TKonfigCommand::Set    ? "a NAME and a VALUE"
                : options.eCommand == TKonfigCommand::List ? "no operand"
                                                           : "one NAME");
    return false;
  }
  if (aOperands.size() > 1) options.sName = aOperands[1];
  if (aOperands.size() > 2) options.sValue = aOperands[2];
  return true;
}
