// konfig's output in its two forms.

#include "console/konfig/KonfigOutput.h"

#include <cstdio>

#include "platform/text/Text.h"

namespace {

std::string DateText(TDateTime dt) { return dt == 0 ? "" : DateToStr(dt); }

std::string OneLine(const std::string& s) { return ControlsToBlanks(s); }

// Joins JSON objects into an array, one object a line.
std::string JsonArray(const std::vector<std::string>& aObjects) {
  std::string sJson = "[";
  for (size_t i = 0; i < aObjects.size(); ++i) {
    sJson += (i == 0 ? "\n  " : ",\n  ") + aObjects[i];
  }
  return sJson + (aObjects.empty() ? "]\n" : "\n]\n");
}

}  // namespace

std::string GJsonString(const std::string& s1252) {
  // Everything outside printable ASCII is escaped, so the literal is the same bytes in every
  // character set; UTF-16 units cover the whole of Windows-1252.
  std::string sJson = "\"";
  for (char16_t c : ToUtf16(s1252)) {
    if (c == u'"' || c == u'\\') {
      sJson += '\\';
      sJson += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      sJson += static_cast<char>(c);
    } else {
      char szEscape[8];
      std::snprintf(szEscape, sizeof szEscape, "\\u%04x", static_cast<unsigned>(c));
      sJson += szEscape;
    }
  }
  return sJson + "\"";
}

std::string GKonfigListText(const std::vector<TKonfigListEntry>& aEntries) {
  std::string sText;
  for (const TKonfigListEntry& entry : aEntries) {
    sText += entry.pKey->sName + "\t" + OneLine(entry.value.sValue) + "\t" +
             GConfigSourceText(entry.value.eSource) + "\t" + DateText(entry.value.dtFrom) + "\n";
  }
  return sText;
}

std::string GKonfigListJson(const std::vector<TKonfigListEntry>& aEntries) {
  std::vector<std::string> aObjects;
  for (const TKonfigListEntry& entry : aEntries) {
    aObjects.push_back("{\"name\": " + GJsonString(entry.pKey->sName) +
                       ", \"value\": " + GJsonString(entry.value.sValue) +
                       ", \"source\": " + GJsonString(GConfigSourceText(entry.value.eSource)) +
                       ", \"from\": " + GJsonString(DateText(entry.value.dtFrom)) +
                       ", \"kind\": " + GJsonString(GConfigKindText(entry.pKey->eKind)) + "}");
  }
  return JsonArray(aObjects);
}

std::string GKonfigHistoryText(const std::vector<TConfigRow>& aRows) {
  std::string sText;
  for (const TConfigRow& row : aRows) {
    sText += DateText(row.dtFrom) + "\t" + IntToStr(row.iBnr) + "\t" + OneLine(row.sValue) + "\n";
  }
  return sText;
}

std::string GKonfigHistoryJson(const std::vector<TConfigRow>& aRows) {
  std::vector<std::string> aObjects;
  for (const TConfigRow& row : aRows) {
    aObjects.push_back("{\"from\": " + GJsonString(DateText(row.dtFrom)) + ", \"user\": " +
                       IntToStr(row.iBnr) + ", \"value\": " + GJsonString(row.sValue) + "}");
  }
  return JsonArray(aObjects);
}
