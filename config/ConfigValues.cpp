// Configuration values with history, for administrators' tools.

#include "config/ConfigValues.h"

#include "common/Password.h"
#include "config/ConfigTable.h"
#include "db/AuditRows.h"
#include "db/QRNkbmMemTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "platform/text/Text.h"

namespace {

std::string CutName(const std::string& sName) { return sName.substr(0, CONFIG_NAME_MAXLEN); }

// Compares valid-from dates to the millisecond, as GConfigWrite does.
int64_t Msecs(TDateTime dt) { return static_cast<int64_t>(dt * 86400000.0 + 0.5); }

// The row in force on dtDate: the greatest valid-from date not after it (the first such row
// of the history, which is sorted by date and user number).
const TConfigRow* RowInForce(const std::vector<TConfigRow>& aRows, TDateTime dtDate) {
  const TConfigRow* pFound = nullptr;
  for (const TConfigRow& row : aRows) {
    if (Msecs(row.dtFrom) > Msecs(dtDate)) break;
    if (!pFound || Msecs(row.dtFrom) > Msecs(pFound->dtFrom)) pFound = &row;
  }
  return pFound;
}

std::optional<std::string> AdminValue(const std::string& sName) {
  TkbmMemTable q;
  GSqlOpen(
      &q,
      "select WERT from CONFIGADMIN where" + GSqlCondition("NAME", "=", sName) + "and DELETED='0'",
      false);
  std::optional<std::string> sValue;
  if (!q.IsEmpty()) sValue = q.FieldByName("WERT").AsString();
  GSqlClose(&q);
  return sValue;
}

}  // namespace

std::vector<TConfigRow> GConfigHistory(const std::string& sName, std::optional<int> iBnr) {
  std::string sSql =
      "select WERT, DATUM, BNR from CONFIG where" + GSqlCondition("NAME", "=", CutName(sName));
  if (iBnr) sSql += "and" + GSqlCondition("BNR", "=", *iBnr);
  TkbmMemTable q;
  GSqlOpen(&q, sSql + "order by DATUM, BNR", false);
  std::vector<TConfigRow> aRows;
  for (q.First(); !q.Eof(); q.Next()) {
    aRows.push_back({q.FieldByName("WERT").AsString(), q.FieldByName("DATUM").AsDateTime(),
                     q.FieldByName("BNR").AsInteger()});
  }
  GSqlClose(&q);
  return aRows;
}

TConfigValueNow GConfigValueOn(const TConfigKeyInfo& key, std::optional<int> iBnr,
                               TDateTime dtDate) {
  if (key.bAdmin) {
    if (std::optional<std::string> sValue = AdminValue(key.sName)) {
      return {*sValue, TConfigSource::ConfigAdmin, 0, 0};
    }
    return {key.sBuiltIn, TConfigSource::BuiltIn, 0, 0};
  }
  const std::vector<TConfigRow> aRows = GConfigHistory(key.sName, iBnr);
  if (const TConfigRow* pRow = RowInForce(aRows, dtDate == 0 ? Date() : dtDate)) {
    return {pRow->sValue, TConfigSource::Config, pRow->dtFrom, pRow->iBnr};
  }
  return {key.sBuiltIn, TConfigSource::BuiltIn, 0, 0};
}

TConfigChangeResult GConfigChangeValue(const TConfigChange& change, double dAuditBnr,
                                       TDateTime* pdtWritten) {
  const std::string& sName = change.pKey->sName;
  const TDateTime dtFrom = change.dtFrom == 0 ? Date() : change.dtFrom;
  const std::string sValue =
      change.pKey->bEncoded ? GEncodeString(change.sValue, GPasswordKey(), 0) : change.sValue;
  const std::vector<TConfigRow> aBefore = GConfigHistory(sName, change.iBnr);
  const TConfigRow* pOld = RowInForce(aBefore, dtFrom);
  if (pOld && pOld->sValue == sValue) return TConfigChangeResult::Unchanged;

  TDateTime dtWritten = GConfigWrite(sName, sValue, change.iBnr, nullptr, sName, dtFrom);
  if (Msecs(dtWritten) == Msecs(GConfigNothingWritten())) return TConfigChangeResult::NotWritten;
  if (aBefore.empty()) dtWritten = GConfigFirstDate();
  // GConfigWrite reports a failed statement only on the screen: what counts is the row.
  const std::vector<TConfigRow> aAfter = GConfigHistory(sName, change.iBnr);
  const TConfigRow* pNew = RowInForce(aAfter, dtWritten);
  if (!pNew || Msecs(pNew->dtFrom) != Msecs(dtWritten) || pNew->sValue != sValue) {
    return TConfigChangeResult::NotWritten;
  }
  const TConfigRow* pOldThen = RowInForce(aBefore, dtWritten);
  const std::string sOld = change.pKey->bEncoded ? "***"
                           : pOldThen            ? pOldThen->sValue
                                                 : change.pKey->sBuiltIn;
  const std::string sNew = change.pKey->bEncoded ? "***" : sValue;
  GLogInsert(GLLOG_RECORD_CHANGED,
             sName + ": " + sOld + " -> " + sNew + " ab " + DateToStr(dtWritten), sName, Now(),
             dAuditBnr, "CONFIG");
  if (pdtWritten) *pdtWritten = dtWritten;
  return TConfigChangeResult::Written;
}
