#include "db/SqlStatementFixes.h"

#include <vector>

#include "common/Globals.h"
#include "common/Host.h"
#include "platform/text/Text.h"

namespace {

bool IsSqlServer() { return iConfDatabaseType == 0 || iConfDatabaseType == 2; }

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == '#' || c == '@' || static_cast<unsigned char>(c) > 127;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Marks the characters of text literals ('...'), quoted names ("...") and bracketed names
// ([...]), delimiters included, with QUOTED, and those of comments (-- to the end of the line,
// its line break included, and /* ... */) with COMMENT: characters that are no name, blank,
// comma or bracket, so that keyword searches and list splits see only the statement's own
// words. A quote inside a comment starts no literal, and a comment sign inside a literal
// starts no comment. Positions stay those of the text.
constexpr char QUOTED = '\x01';
constexpr char COMMENT = '\x02';

std::string WithoutQuoted(const std::string& sSql) {
  std::string sCode = sSql;
  char cClose = 0;      // the closing character of the literal or name we are in
  bool bLine = false;   // in a -- comment
  bool bBlock = false;  // in a /* */ comment
  for (size_t i = 0; i < sCode.size(); ++i) {
    const char c = sSql[i];
    const char cNext = i + 1 < sSql.size() ? sSql[i + 1] : '\0';
    if (cClose != 0) {
      sCode[i] = QUOTED;
      // A doubled quote closes and opens again; a doubled "]" stands for itself inside the
      // name, since "]" opens nothing.
      if (c == cClose && cClose == ']' && cNext == ']')
        sCode[++i] = QUOTED;
      else if (c == cClose)
        cClose = 0;
    } else if (bLine) {
      if (c == '\n') bLine = false;
      sCode[i] = COMMENT;
    } else if (bBlock) {
      sCode[i] = COMMENT;
      if (c == '*' && cNext == '/') {
        bBlock = false;
        sCode[++i] = COMMENT;
      }
    } else if (c == '-' && cNext == '-') {
      bLine = true;
      sCode[i] = COMMENT;
    } else if (c == '/' && cNext == '*') {
      bBlock = true;
      sCode[i] = sCode[i + 1] = COMMENT;
      ++i;
    } else if (c == '\'' || c == '"' || c == '[') {
      cClose = c == '[' ? ']' : c;
      sCode[i] = QUOTED;
    }
  }
  return sCode;
}

// Every sKeyword (which ends in a blank) that starts a word outside quotes is replaced by
// sReplacement, left to right; one that introduces a derived table ("from (select ...") has
// no name to qualify and stays.
std::string ReplaceKeyword(const std::string& sSql, const std::string& sKeyword,
                           const std::string& sReplacement) {
  const std::string sCode = WithoutQuoted(sSql);
  std::string sResult;
  size_t iDone = 0;
  size_t iPos = sCode.find(sKeyword);
  while (iPos != std::string::npos) {
    const size_t iAfter = iPos + sKeyword.size();
    const bool bWordStart = iPos == 0 || !IsNameChar(sCode[iPos - 1]);
    size_t iNext = iAfter;
    while (iNext < sCode.size() && IsBlank(sCode[iNext])) ++iNext;
    const bool bDerived = iNext < sCode.size() && sCode[iNext] == '(';
    if (bWordStart && !bDerived) {
      sResult += sSql.substr(iDone, iPos - iDone) + sReplacement;
      iDone = iAfter;
    }
    iPos = sCode.find(sKeyword, iAfter);
  }
  return sResult + sSql.substr(iDone);
}

// Position (0-based) of the first ORDER from iFrom on that stands as a word and is followed,
// after blanks, by the word BY; npos when there is none. Sets iBy to the position of that BY.
size_t FindOrderBy(const std::string& sUpperCode, size_t iFrom, size_t& iBy) {
  size_t iPos = sUpperCode.find("ORDER", iFrom);
  while (iPos != std::string::npos) {
    const bool bWordStart = iPos == 0 || !IsNameChar(sUpperCode[iPos - 1]);
    size_t i = iPos + 5;
    const bool bWordEnd = i < sUpperCode.size() && IsBlank(sUpperCode[i]);
    while (i < sUpperCode.size() && IsBlank(sUpperCode[i])) ++i;
    const bool bBy = sUpperCode.compare(i, 2, "BY") == 0 &&
                     (i + 2 >= sUpperCode.size() || !IsNameChar(sUpperCode[i + 2]));
    if (bWordStart && bWordEnd && bBy) {
      iBy = i;
      return iPos;
    }
    iPos = sUpperCode.find("ORDER", iPos + 1);
  }
  return std::string::npos;
}

// One entry of an order list as it is written back: blanks at its ends dropped, runs of blanks
// made one, upper-cased; quoted parts and comments keep their characters (a -- comment its
// line break too, so that it does not swallow what follows). Without bComments, comments are
// left out: what the entry sorts by.
std::string NormalEntry(const std::string& sEntry, const std::string& sEntryCode,
                        bool bComments = true) {
  std::string sResult;
  bool bBlank = false;
  for (size_t i = 0; i < sEntry.size(); ++i) {
    const char cCode = sEntryCode[i];
    if (cCode == COMMENT && !bComments) continue;
    if (cCode != QUOTED && cCode != COMMENT && IsBlank(sEntry[i])) {
      bBlank = true;
      continue;
    }
    if (bBlank && !sResult.empty()) sResult += ' ';
    bBlank = false;
    sResult +=
        cCode == QUOTED || cCode == COMMENT ? sEntry[i] : UpperCase(std::string(1, sEntry[i]))[0];
  }
  return sResult;
}

// The column an entry sorts by: the entry without its direction.
std::string SortColumn(const std::string& sEntry) {
  for (const char* pszDirection : {" DESC", " ASC"}) {
    const std::string sDirection = pszDirection;
    if (sEntry.size() > sDirection.size() &&
        sEntry.compare(sEntry.size() - sDirection.size(), sDirection.size(), sDirection) == 0)
      return sEntry.substr(0, sEntry.size() - sDirection.size());
  }
  return sEntry;
}

// An order entry as written back, and the column it sorts by.
struct TOrderEntry {
  std::string sText;
  std::string sColumn;
};

bool ListHasColumn(const std::vector<TOrderEntry>& aKept, const std::string& sColumn) {
  for (const TOrderEntry& entry : aKept)
    if (SameText(entry.sColumn, sColumn)) return true;
  return false;
}

}  // namespace

std::string GSqlQualifyNames(const std::string& sSql) {
  if (!IsSqlServer() || !g_Qalmo.diagnosemodus || g_sDbName.empty()) return sSql;
  const std::string sLower = LowerCase(sSql);
  const std::string sPrefix = g_sDbName + "." + "dbo.";
  if (sLower.find("trigger") != std::string::npos ||
      sLower.find("alter table") != std::string::npos ||
      UpperCase(sSql).find("INFORMATION_SCHEMA") != std::string::npos ||
      sSql.find(sPrefix) != std::string::npos)
    return sSql;
  std::string s = ReplaceKeyword(sSql, "from ", " from " + sPrefix);
  s = ReplaceKeyword(s, "insert into ", "insert into " + sPrefix);
  return ReplaceKeyword(s, "update ", " update " + sPrefix);
}

std::string GSqlFixOrderBy(const std::string& sSql) {
  if (!IsSqlServer()) return sSql;
  const std::string sCode = WithoutQuoted(sSql);
  const std::string sUpperCode = UpperCase(sCode);
  std::string sResult;
  size_t iDone = 0, iBy = 0;
  size_t iOrder = FindOrderBy(sUpperCode, 0, iBy);
  while (iOrder != std::string::npos) {
    // The list runs from after BY to the parenthesis that closes a subquery, or to the end.
    const size_t iList = iBy + 2;
    std::vector<size_t> aCommas;
    size_t iEnd = iList;
    for (int iDepth = 0; iEnd < sCode.size(); ++iEnd) {
      const char c = sCode[iEnd];
      if (c == '(')
        ++iDepth;
      else if (c == ')' && iDepth-- == 0)
        break;
      else if (c == ',' && iDepth == 0)
        aCommas.push_back(iEnd);
    }
    if (!aCommas.empty()) {
      aCommas.push_back(iEnd);
      std::vector<TOrderEntry> aKept;
      size_t iStart = iList;
      for (size_t iComma : aCommas) {
        const std::string sEntry = sSql.substr(iStart, iComma - iStart);
        const std::string sEntryCode = sCode.substr(iStart, iComma - iStart);
        const std::string sColumn = SortColumn(NormalEntry(sEntry, sEntryCode, false));
        if (!ListHasColumn(aKept, sColumn))
          aKept.push_back({NormalEntry(sEntry, sEntryCode), sColumn});
        iStart = iComma + 1;
      }
      // The blank before the keywords keeps them apart from what precedes; one that stands
      // there already is enough, so a statement fixed once comes through a second fix unchanged.
      const bool bBlankBefore = iOrder > 0 && IsBlank(sSql[iOrder - 1]);
      sResult += sSql.substr(iDone, iOrder - iDone) + (bBlankBefore ? "order by " : " order by ");
      for (size_t i = 0; i < aKept.size(); ++i) sResult += (i > 0 ? ", " : "") + aKept[i].sText;
      iDone = iEnd;
    }
    iOrder = FindOrderBy(sUpperCode, iEnd, iBy);
  }
  return sResult + sSql.substr(iDone);
}
