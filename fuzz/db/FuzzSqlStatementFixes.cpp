// Any text as a statement for the SQL Server adaptations of the query layer: GSqlFixOrderBy and
// GSqlQualifyNames leave every literal, quoted name and comment as it was (the same ones in the
// same order, with the same text; only an order entry dropped as a repeated column takes its
// own with it), and a second pass changes nothing. On any other database both leave the text
// alone. The first byte chooses the database type and the database name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "db/SqlStatementFixes.h"
#include "fuzz/support/SqlTokens.h"

namespace {

// Control characters as \xNN, so that the report shows the text as it is.
std::string Visible(const std::string& s) {
  std::string sVisible;
  for (unsigned char c : s) {
    char acHex[8];
    std::snprintf(acHex, sizeof acHex, "\\x%02x", c);
    sVisible += c < 32 && c != '\n' ? std::string(acHex) : std::string(1, static_cast<char>(c));
  }
  return sVisible;
}

[[noreturn]] void Fail(const char* pszWhat, const std::string& sIn, const std::string& sOut) {
  std::fprintf(stderr, "%s\n  in:  [%s]\n  out: [%s]\n", pszWhat, Visible(sIn).c_str(),
               Visible(sOut).c_str());
  std::abort();
}

bool IsSubsequence(const std::vector<TSqlToken>& aPart, const std::vector<TSqlToken>& aWhole) {
  size_t i = 0;
  for (const TSqlToken& token : aWhole)
    if (i < aPart.size() && aPart[i] == token) ++i;
  return i == aPart.size();
}

void CheckFix(const char* pszName, std::string (*Fix)(const std::string&), const std::string& sIn,
              bool bSqlServer) {
  const std::string sOut = Fix(sIn);
  if (!bSqlServer && sOut != sIn) Fail(pszName, sIn, sOut);
  // An order entry that repeats a column goes with its pieces (its separating comma too);
  // every other piece stays, in order and as written.
  size_t nCommasIn = 0, nCommasOut = 0;
  const std::vector<TSqlToken> aIn = GSqlTokens(sIn, [&](size_t i) { nCommasIn += sIn[i] == ','; });
  const std::vector<TSqlToken> aOut =
      GSqlTokens(sOut, [&](size_t i) { nCommasOut += sOut[i] == ','; });
  if (nCommasOut == nCommasIn ? aOut != aIn : !IsSubsequence(aOut, aIn)) {
    std::fprintf(stderr, "%s: a literal, quoted name or comment changed\n", pszName);
    Fail(pszName, sIn, sOut);
  }
  const std::string sAgain = Fix(sOut);
  if (sAgain != sOut) {
    std::fprintf(stderr, "%s: a second pass changed the text again: [%s]\n", pszName,
                 Visible(sAgain).c_str());
    Fail(pszName, sIn, sOut);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize == 0) return 0;
  static const int aiTypes[] = {0, 2, 1, 3};
  static const char* const apszDbNames[] = {"Orvex", "Zeit_2024", "from", "x"};
  iConfDatabaseType = aiTypes[pData[0] & 3];
  g_sDbName = apszDbNames[pData[0] >> 2 & 3];
  g_Qalmo.diagnosemodus = (pData[0] & 0x10) == 0;
  const bool bSqlServer = iConfDatabaseType == 0 || iConfDatabaseType == 2;
  const std::string sSql(reinterpret_cast<const char*>(pData + 1), nSize - 1);
  CheckFix("GSqlFixOrderBy", GSqlFixOrderBy, sSql, bSqlServer);
  CheckFix("GSqlQualifyNames", GSqlQualifyNames, sSql, bSqlServer && g_Qalmo.diagnosemodus);
  return 0;
}
