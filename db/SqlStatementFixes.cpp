#include "db/SqlStatementFixes.h"

#include <vector>

#include "common/Globals.h"
#include "common/Host.h"
#include "platform/text/Text.h"

namespace {

bool IsSqlServer() { return iConfDatabaseType == 0 || iConfDatabaseType == 2; }

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == '#' || static_cast<unsigned char>(c) > 127;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Position (0-based) of the first ORDER that stands as a word and is followed, after blanks,
// by the word BY; npos when there is none. Sets iBy to the position of that BY.
size_t FindOrderBy(const std::string& sUpper, size_t& iBy) {
  size_t iPos = sUpper.find("ORDER");
  while (iPos != std::string::npos) {
    const bool bWordStart = iPos == 0 || !IsNameChar(sUpper[iPos - 1]);
    size_t i = iPos + 5;
    const bool bWordEnd = i < sUpper.size() && IsBlank(sUpper[i]);
    while (i < sUpper.size() && IsBlank(sUpper[i])) ++i;
    const bool bBy = sUpper.compare(i, 2, "BY") == 0 &&
                     (i + 2 >= sUpper.size() || !IsNameChar(sUpper[i + 2]));
    if (bWordStart && bWordEnd && bBy) {
      iBy = i;
      return iPos;
    }
    iPos = sUpper.find("ORDER", iPos + 1);
  }
  return std::string::npos;
}

bool ListHasSame(const std::vector<std::string>& aKept, const std::string& sEntry) {
  for (const std::string& s : aKept)
    if (SameText(s, sEntry)) return true;
  return false;
}

}  // namespace

std::string GSqlQualifyNames(const std::string& sSql) {
  if (!IsSqlServer() || !g_Qalmo.diagnosemodus || g_sDbName.empty()) return sSql;
  const std::string sLower = LowerCase(sSql);
  const std::string sPrefix = g_sDbName + "." + "dbo.";
  if (sLower.find("trigger") != std::string::npos || sLower.find("alter table") != std::string::npos ||
      UpperCase(sSql).find("INFORMATION_SCHEMA") != std::string::npos ||
      sSql.find(sPrefix) != std::string::npos)
    return sSql;
  std::string s = GStrReplace(sSql, "from ", " from " + sPrefix);
  s = GStrReplace(s, "insert into ", "insert into " + sPrefix);
  s = GStrReplace(s, "update ", " update " + sPrefix);
  return s;
}

std::string GSqlFixOrderBy(const std::string& sSql) {
  if (!IsSqlServer()) return sSql;
  const std::string sUpper = UpperCase(sSql);
  size_t iBy = 0;
  const size_t iOrder = FindOrderBy(sUpper, iBy);
  if (iOrder == std::string::npos) return sSql;
  // The list starts after "BY" and the one character that follows it.
  const size_t iList = iBy + 3;
  std::string sList = iList < sSql.size() ? sSql.substr(iList) : std::string();
  if (sList.find(',') == std::string::npos) return sSql;

  std::string sResult = sSql.substr(0, iOrder) + " order by ";
  std::string sCompact;
  for (char c : sList)
    if (c != ' ') sCompact += c;

  std::vector<std::string> aKept;
  size_t iStart = 0;
  while (true) {
    const size_t iComma = sCompact.find(',', iStart);
    std::string sEntry = UpperCase(sCompact.substr(iStart, iComma == std::string::npos ? std::string::npos : iComma - iStart));
    if (sEntry.find("DESC") != std::string::npos) sEntry = GStrReplace(sEntry, "DESC", " DESC");
    const std::string sColumn = GStrReplace(sEntry, " DESC", "");
    if (!ListHasSame(aKept, sColumn) && !ListHasSame(aKept, sColumn + " DESC")) aKept.push_back(sEntry);
    if (iComma == std::string::npos) break;
    iStart = iComma + 1;
  }
  for (size_t i = 0; i < aKept.size(); ++i) {
    if (i > 0) sResult += ", ";
    sResult += aKept[i];
  }
  return sResult;
}
