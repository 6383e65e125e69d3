// CONFIG with its valid-from history: reading the value in force, writing a new value.

#include "config/ConfigTable.h"

#include <cmath>

#include "db/DataModules.h"
#include "db/QRNkbmMemTable.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "log/InputPrompt.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

// Databases before this version keep CONFIG without the DATUM history.
const char* const FIRST_VERSION_WITH_HISTORY = "2.6.05";

std::string CutName(const std::string& sName) { return sName.substr(0, CONFIG_NAME_MAXLEN); }

// Date-times compared to the millisecond, the precision the database stores.
int64_t Msecs(TDateTime dt) { return std::llround(dt * MSecsPerDay); }

std::string NameCondition(const std::string& sName) { return GSqlCondition("NAME", "=", sName); }
std::string BnrCondition(int iBnr) { return GSqlCondition("BNR", "=", iBnr); }
std::string DatumCondition(const char* pszOperator, TDateTime dt) {
  return GSqlCondition("DATUM", pszOperator, TVarDateTime{dt});
}

// WERT of the first row of a select, empty when there is none.
std::string FirstWert(TQRNkbmMemTable& q, const std::string& sSql, bool bRaise) {
  std::string sWert;
  GWithSharedTable(q, sSql, bRaise, false, [&] {
    if (!q.IsEmpty()) sWert = q.FieldByName("WERT").AsString();
  });
  return sWert;
}

std::string InsertWithDate(const std::string& sName, const std::string& sValue, int iBnr,
                           TDateTime dtDate) {
  return "insert into CONFIG(NAME, WERT, BNR, DATUM) values( " + GSqlTextLiteral(sName) + ", " +
         GSqlTextLiteral(sValue) + ", " + GSqlIntLiteral(iBnr) + ", " + GSqlDateLiteral(dtDate) +
         ")";
}

// A CONFIG without the DATUM history: one row per name and user, inserted or updated.
void WriteWithoutHistory(const std::string& sName, const std::string& sValue, int iBnr) {
  TQRNkbmMemTable& q = GQalmoDiverse();
  bool bExists = false;
  GWithSharedTable(
      q, "select NAME from CONFIG where" + NameCondition(sName) + "and" + BnrCondition(iBnr), false,
      false, [&] { bExists = !q.IsEmpty(); });
  if (!bExists) {
    GSqlExec("insert into CONFIG(NAME, WERT, BNR) values( " + GSqlTextLiteral(sName) + ", " +
             GSqlTextLiteral(sValue) + ", " + GSqlIntLiteral(iBnr) + ")");
  } else {
    GSqlExec("update CONFIG set WERT=" + GSqlTextLiteral(sValue) + " where " +
             NameCondition(sName) + "and" + BnrCondition(iBnr));
  }
}

}  // namespace

TDateTime GConfigNothingWritten() { return EncodeDate(2099, 12, 31); }
TDateTime GConfigFirstDate() { return EncodeDate(2000, 1, 1); }

std::string GConfigRead(const std::string& sNameIn, int iBnr, bool bByBnr, TDateTime dtDate) {
  const std::string sName = CutName(sNameIn);
  if (dtDate == 0) dtDate = Date();
  if (!QalmoDS) return "";
  TQRNkbmMemTable& q = GQalmoDiverse();
  const bool bUserCondition = iBnr != 0 || bByBnr;
  const std::string sUser = bUserCondition ? "and" + BnrCondition(iBnr) : "";
  try {
    return FirstWert(q,
                     "select WERT from CONFIG where" + NameCondition(sName) + "and" +
                         DatumCondition("<=", dtDate) + sUser + "order by DATUM desc",
                     true);
  } catch (const Exception&) {
    // An older database without DATUM: its version decides whether CONFIG can be read at all.
  }
  const std::string sVersion =
      FirstWert(q, "select WERT from CONFIG where NAME='DBVERSION'", false);
  if (sVersion < FIRST_VERSION_WITH_HISTORY) {
    return FirstWert(q, "select WERT from CONFIG where" + NameCondition(sName) + sUser, false);
  }
  return "";
}

std::optional<std::map<std::string, std::string>> GConfigReadAll(
    const std::vector<std::string>& aNames, TDateTime dtDate) {
  if (dtDate == 0) dtDate = Date();
  if (!QalmoDS) return std::nullopt;
  if (aNames.empty()) return std::map<std::string, std::string>{};
  // A server that ignores case and trailing blanks may return a name as it was stored.
  auto Comparable = [](const std::string& sName) { return UpperCase(TrimRight(sName)); };
  std::map<std::string, std::string> mapAsked;
  std::string sList;
  for (const std::string& sName : aNames) {
    const std::string sCut = CutName(sName);
    mapAsked.emplace(Comparable(sCut), sCut);
    sList += (sList.empty() ? "" : ", ") + GSqlTextLiteral(sCut);
  }
  TQRNkbmMemTable& q = GQalmoDiverse();
  std::map<std::string, std::string> mapValues;
  try {
    GWithSharedTable(q,
                     "select NAME, WERT from CONFIG where NAME in (" + sList + ") and" +
                         DatumCondition("<=", dtDate) + "order by DATUM desc",
                     true, false, [&] {
                       for (q.First(); !q.Eof(); q.Next()) {
                         const auto it =
                             mapAsked.find(Comparable(q.FieldByName("NAME").AsString()));
                         // The newest row of a name comes first and is the one kept.
                         if (it != mapAsked.end())
                           mapValues.emplace(it->second, q.FieldByName("WERT").AsString());
                       }
                     });
  } catch (const Exception&) {
    return std::nullopt;
  }
  return mapValues;
}

TDateTime GConfigWrite(const std::string& sNameIn, const std::string& sValue, int iBnr,
                       std::ostream* pProtocol, const std::string& sLabel, TDateTime dtDate) {
  TQRNkbmMemTable history;
  const std::string sName = CutName(sNameIn);
  if (pProtocol && !sValue.empty()) *pProtocol << "CONFIG$" << sName << "$" << sValue << "\r\n";

  bool bHistoryReadable = false;
  try {
    GSqlOpen(&history,
             "select NAME, WERT, DATUM from CONFIG where" + NameCondition(sName) + "and" +
                 BnrCondition(iBnr) + "order by DATUM",
             true, false);
    bHistoryReadable = true;
    if (history.IsEmpty()) {
      GSqlExec(InsertWithDate(sName, sValue, iBnr, GConfigFirstDate()), true, true);
      return dtDate;
    }
    if (Msecs(dtDate) > Msecs(GConfigFirstDate())) {
      for (history.Last(); !history.Bof(); history.Prior()) {
        if (Msecs(history.FieldByName("DATUM").AsDateTime()) > Msecs(dtDate)) continue;
        if (history.FieldByName("WERT").AsString() == sValue) return GConfigNothingWritten();
        const TDateTime dtEntered =
            GInputDate(Cp1252("Änderung im Feld: ") + "\r\n" + sLabel + "\r\n" + " ab:", dtDate);
        if (dtEntered == 0) return GConfigNothingWritten();
        dtDate = dtEntered;
        break;
      }
    }
    bool bSameDate = false;
    bool bOverwrite = false;
    for (history.First(); !history.Eof(); history.Next()) {
      const int64_t iDatum = Msecs(history.FieldByName("DATUM").AsDateTime());
      if (iDatum == Msecs(dtDate)) bSameDate = true;
      if (iDatum > Msecs(dtDate)) {
        bOverwrite =
            GMessageBox(Cp1252("Sollen neuere Änderungen des Wertes überschrieben werden?"),
                        0x04) == 6;
        break;
      }
    }
    if (bOverwrite) {
      GSqlExec("delete from CONFIG where" + NameCondition(sName) + "and" + BnrCondition(iBnr) +
               "and" + DatumCondition(">", dtDate));
    }
    if (bSameDate) {
      GSqlExec("update CONFIG set WERT=" + GSqlTextLiteral(sValue) + " where " +
               NameCondition(sName) + "and" + BnrCondition(iBnr) + "and" +
               DatumCondition("=", dtDate));
    } else {
      GSqlExec(InsertWithDate(sName, sValue, iBnr, dtDate));
    }
  } catch (const Exception&) {
    // Only a CONFIG without DATUM takes the write without history. After a failed statement
    // on a table with history (already shown) the old rows stay as they are: writing the
    // value without a date would overwrite every valid-from row of the name.
    if (bHistoryReadable) return GConfigNothingWritten();
    WriteWithoutHistory(sName, sValue, iBnr);
  }
  return dtDate;
}
