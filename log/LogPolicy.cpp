/*
 * Pure decisions of the log policy with no file access and no state of their own. Each result
 * follows from its arguments alone, so tests can pass in any size, name list or time.
 */
#include "log/LogPolicy.h"

#include <algorithm>

#include "platform/text/Text.h"

std::string SysLogDirectory(const std::string& sStartDir) {
  if (sStartDir.empty()) return "Logs/";
  // A start directory of "/" gives "/Logs/", not "//Logs/".
  if (sStartDir.back() == '/') return sStartDir + "Logs/";
  return sStartDir + "/Logs/";
}

bool SysLogCountWrite(int32_t& iWritesToSkip) {
  // With 3 left, three writes return false (3 to 2, 1, 0), and the fourth returns true without
  // changing the counter.
  if (iWritesToSkip <= 0) return true;
  --iWritesToSkip;
  return false;
}

bool SysLogNeedsRotation(int64_t iSize, int64_t iMaxSize) { return iSize > iMaxSize; }

std::string SysLogRotatedName(const std::string& sFileName, TDateTime dtNow) {
  return sFileName + FormatDateTime("yyyymmddhhnnss", dtNow);
}

namespace {

// The error file or a rotated copy of the log named sLogName.
bool IsErrorFileOrCopy(const std::string& sName, const std::string& sLogName) {
  // Rejects the log itself (equal length) and any name that begins differently.
  if (sName.size() <= sLogName.size() || !SameText(sName.substr(0, sLogName.size()), sLogName))
    return false;
  const std::string sSuffix = sName.substr(sLogName.size());
  if (SameText(sSuffix, ".error")) return true;
  // Exactly 14 digits, the length of yyyymmddhhnnss; "a.log2" fails on its length.
  return sSuffix.size() == 14 &&
         std::all_of(sSuffix.begin(), sSuffix.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> SysLogNamesToDelete(std::vector<std::string> vsNames,
                                             const std::string& sLogName, bool bKeepFew) {
  std::erase_if(vsNames, [&](const std::string& s) { return !IsErrorFileOrCopy(s, sLogName); });
  const size_t iKeep = bKeepFew ? SYSLOG_KEEP_FEW : SYSLOG_KEEP_MANY;
  if (vsNames.size() <= iKeep) return {};
  std::stable_sort(vsNames.begin(), vsNames.end(), [](const std::string& a, const std::string& b) {
    return CompareText(a, b) < 0;
  });
  // After the ascending sort the first entries are the oldest: with 12 matches and keep 10, the
  // first two are returned for deletion.
  vsNames.resize(vsNames.size() - iKeep);
  return vsNames;
}

std::string SysLogLine(const std::string& sPrefix, TDateTime dtNow, const std::string& sMessage) {
  // Composed by hand rather than through FormatDateTime or printf: the format is fixed whatever
  // the process's separators are, and this runs for every line.
  int iYear, iMonth, iDay, iHour, iMin, iSec, iMSec;
  DecodeDate(dtNow, iYear, iMonth, iDay);
  DecodeTime(dtNow, iHour, iMin, iSec, iMSec);
  // 23 bytes with no terminating zero; the append below passes the length explicitly.
  char acStamp[23];  // dd.mm.yyyy hh:nn:ss:zzz
  char* p = acStamp;
  PutDigits(p, iDay, 2);
  *p++ = '.';
  PutDigits(p, iMonth, 2);
  *p++ = '.';
  PutDigits(p, iYear, 4);
  *p++ = ' ';
  PutDigits(p, iHour, 2);
  *p++ = ':';
  PutDigits(p, iMin, 2);
  *p++ = ':';
  PutDigits(p, iSec, 2);
  *p++ = ':';
  PutDigits(p, iMSec, 3);
  std::string sLine;
  sLine.reserve(sPrefix.size() + sMessage.size() + sizeof acStamp + 2);
  sLine.append(sPrefix).append(" ").append(acStamp, sizeof acStamp).append(" ").append(sMessage);
  return sLine;
}
