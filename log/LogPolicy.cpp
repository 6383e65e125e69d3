#include "log/LogPolicy.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/Text.h"

std::string SysLogDirectory(const std::string& sStartDir) {
  if (sStartDir.empty()) return "Logs/";
  if (sStartDir.back() == '/') return sStartDir + "Logs/";
  return sStartDir + "/Logs/";
}

bool SysLogCountWrite(int32_t& iWriteCount) {
  const int32_t iCount = iWriteCount++;
  if (iCount <= SYSLOG_CHECK_AFTER) return false;
  iWriteCount = 0;
  return true;
}

bool SysLogNeedsRotation(int64_t iSize) { return iSize > SYSLOG_MAX_SIZE; }

std::string SysLogRotatedName(const std::string& sFileName, TDateTime dtNow) {
  return sFileName + FormatDateTime("yyyymmddhhnnss", dtNow);
}

std::vector<std::string> SysLogNamesToDelete(std::vector<std::string> vsNames, bool bKeepFew) {
  const size_t iKeep = bKeepFew ? SYSLOG_KEEP_FEW : SYSLOG_KEEP_MANY;
  if (vsNames.size() <= iKeep) return {};
  std::stable_sort(vsNames.begin(), vsNames.end(), [](const std::string& a, const std::string& b) {
    return CompareText(a, b) < 0;
  });
  vsNames.resize(vsNames.size() - iKeep);
  return vsNames;
}

std::string SysLogLine(const std::string& sPrefix, TDateTime dtNow, const std::string& sMessage) {
  // Composed by hand rather than through FormatDateTime: the format is fixed whatever the
  // process's separators are, and this runs for every line.
  int iYear, iMonth, iDay, iHour, iMin, iSec, iMSec;
  DecodeDate(dtNow, iYear, iMonth, iDay);
  DecodeTime(dtNow, iHour, iMin, iSec, iMSec);
  char acStamp[32];
  std::snprintf(acStamp, sizeof acStamp, "%02d.%02d.%04d %02d:%02d:%02d:%03d", iDay, iMonth,
                iYear, iHour, iMin, iSec, iMSec);
  std::string sLine;
  sLine.reserve(sPrefix.size() + sMessage.size() + 26);
  sLine.append(sPrefix).append(" ").append(acStamp).append(" ").append(sMessage);
  return sLine;
}
