#include "db/DeltaHandler.h"

#include <algorithm>

#include "common/Globals.h"
#include "common/Host.h"
#include "common/Translation.h"
#include "db/AuditRows.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "db/SqlLiterals.h"
#include "db/SqlTransaction.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

constexpr size_t AUDIT_FIELD_MAXLEN = 20;
constexpr size_t AUDIT_INFO_MAXLEN = 255;

// --- field type classes of the writer -----------------------------------------------------

// Written through parameters.
bool IsBlobType(TFieldType eType) { return eType == ftBlob || eType == ftOraBlob; }

// Never part of a where condition chosen without key fields.
bool IsBinaryType(TFieldType eType) {
  switch (eType) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob: return true;
    default: return false;
  }
}

// A null old value of these is also matched by an empty text (Oracle stores '' as null).
bool IsTextType(TFieldType eType) {
  switch (eType) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraClob:
    case ftGuid:
    case ftFixedWideChar:
    case ftOraInterval: return true;
    default: return false;
  }
}

// --- small pieces ---------------------------------------------------------------------------

// The table's lists compare without regard to case, whatever their CaseSensitive says.
bool InList(const TStringList& sl, const std::string& sName) {
  return std::any_of(sl.begin(), sl.end(),
                     [&](const std::string& s) { return SameText(s, sName); });
}

void AppendSeparated(std::string& sList, const std::string& sSeparator, const std::string& sItem) {
  if (!sList.empty()) sList += sSeparator;
  sList += sItem;
}

std::string WithoutQuotes(const std::string& s) { return GStrReplace(s, "'", ""); }

std::string Verb(const char* pszGermanUtf8) { return GTranslate(Cp1252(pszGermanUtf8)); }

// A parameter marker must be a plain identifier to be found again by every client; a field
// name that is none (blanks, quotes) gets a neutral name instead.
std::string ParamName(const std::string& sField, size_t iIndex) {
  const bool bPlain = !sField.empty() && std::all_of(sField.begin(), sField.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  return bPlain ? sField : "BLOBPARAM" + IntToStr(static_cast<int64_t>(iIndex) + 1);
}

// A BLOB's contents are no text: the audit trail names them "(BLOB)" (its bytes could hold a
// NUL, which no statement text can carry).
std::string AuditValue(TFieldType eType, const std::string& sLiteral) {
  return IsBlobType(eType) && sLiteral != "null" ? "(BLOB)" : sLiteral;
}

// NR from LogKeyFields: the first field of exactly each listed name, its literal without
// quotes and a ';' after it, all between quotes.
std::string LogKeyNr(const TStringList& slLogKeyFields, const TDeltaRecord& record, bool bOld) {
  std::string sNr;
  for (const std::string& sName : slLogKeyFields) {
    for (const TDeltaField& field : record.aFields) {
      if (field.sName != sName) continue;
      const TVariant& vValue = bOld ? field.vOldValue : field.vValue;
      sNr += WithoutQuotes(AuditValue(field.eType, GSqlFieldLiteral(field.eType, vValue))) + ";";
      break;
    }
  }
  return "'" + sNr + "'";
}

// The where text of updates and deletes, from the old values; NR from its first condition
// when the table names no LogKeyFields.
struct TWhereText {
  std::string sText;
  std::string sFirstOld;
};

bool TakesPartInWhere(const TStringList& slKeys, const TDeltaField& field) {
  return (slKeys.Count() == 0 && !IsBinaryType(field.eType)) || InList(slKeys, field.sName);
}

void AppendCondition(TWhereText& where, const TDeltaField& field, const std::string& sOld) {
  const std::string sName = GSqlQuoteName(field.sName);
  std::string sCondition;
  if (sOld == "null" && IsTextType(field.eType))
    sCondition = "(" + sName + " is null or " + sName + "='')";
  else if (sOld == "null")
    sCondition = sName + " is null";
  else
    sCondition = sName + "=" + sOld;
  if (where.sText.empty()) where.sFirstOld = sOld;
  AppendSeparated(where.sText, " and ", sCondition);
}

// Fields that DeltaUpdateFields leaves out (unless bKey: inserts always write the key fields)
// or that DeltaNoUpdateFields names.
bool NotWritten(TQRNkbmMemTable& table, const std::string& sName, bool bKey = false) {
  const TStringList& slUpdate = table.GetDeltaUpdateFields();
  return (slUpdate.Count() > 0 && !InList(slUpdate, sName) && !bKey) ||
         InList(table.GetDeltaNoUpdateFields(), sName);
}

// Every call starts afresh: the target table (which raises for a text without FROM) and the
// kind of event.
TDeltaStatement NewStatement(TQRNkbmMemTable& table, int iFunktion) {
  TDeltaStatement statement;
  statement.iFunktion = iFunktion;
  statement.sTable = GDeltaTargetTable(table);
  return statement;
}

std::string NoKeyMessage(const char* pszOperation, const std::string& sTable) {
  return std::string("Fehler bei ") + pszOperation +
         Cp1252(", Kein Schlüsselfeld für Update gefunden, Tabelle ") + sTable + ".";
}

// Updates and deletes: what identifies the record (LogKeyFields' old values or the first
// value of the where text), and the refusal when nothing does.
void IdentifyOld(TQRNkbmMemTable& table, const TDeltaRecord& record, const TWhereText& where,
                 const char* pszOperation, TDeltaStatement& statement) {
  if (where.sText.empty()) throw Exception(NoKeyMessage(pszOperation, statement.sTable));
  statement.sNr = table.GetLogKeyFields().Count() > 0
                      ? LogKeyNr(table.GetLogKeyFields(), record, true)
                      : where.sFirstOld;
}

// --- running a record -----------------------------------------------------------------------

// One GLLOG row per log entry, each with its own current time.
void WriteAuditRows(const TDeltaStatement& statement, bool bSilent) {
  for (const std::string& sEntry : statement.aLog)
    GSqlExec(GDeltaAuditSql(sEntry, statement.iFunktion, statement.sNr, statement.sTable, Now(),
                            g_dCurrentBnr),
             bSilent, bSilent);
}

TSQLConnection& Connection() {
  TSQLConnection* pConnection = GSqlConnection();
  if (!pConnection)
    throw EDatabaseError(
        Cp1252("Keine Verbindung zur Datenbank geöffnet: die Änderungen wurden nicht gespeichert"));
  return *pConnection;
}

}  // namespace

std::string GDeltaTargetTable(TQRNkbmMemTable& table) {
  if (!table.GetDeltaTable().empty()) return table.GetDeltaTable();
  return GSqlExtractTableName(table.GetCommandText());
}

TDeltaStatement GDeltaInsertStatement(TQRNkbmMemTable& table, const TDeltaRecord& record) {
  TDeltaStatement statement = NewStatement(table, GLLOG_RECORD_INSERTED);
  const std::string sVerb = Verb("eingefügt");
  const TStringList& slKeys = table.GetDeltaKeyFields();
  const bool bLfd = table.GetIsKeyFieldLfd();
  bool bNrOpen = table.GetLogKeyFields().Count() == 0;
  if (!bNrOpen) statement.sNr = LogKeyNr(table.GetLogKeyFields(), record, false);

  std::string sColumns, sValues;
  for (const TDeltaField& field : record.aFields) {
    const bool bKey = InList(slKeys, field.sName);
    if (bLfd && bKey) continue;
    if (NotWritten(table, field.sName, bKey)) continue;
    const bool bBlob = IsBlobType(field.eType);
    // A BLOB's literal is only needed when it identifies the record.
    const bool bTakesNr = bNrOpen && (slKeys.Count() == 0 || bKey || bLfd);
    const std::string sLiteral =
        (!bBlob || bTakesNr) ? GSqlFieldLiteral(field.eType, field.vValue) : "";
    if (bTakesNr) {
      statement.sNr = bBlob && sLiteral != "null" ? "'(BLOB)'" : sLiteral;
      bNrOpen = false;
    }
    AppendSeparated(sColumns, ", ", GSqlQuoteName(field.sName));
    if (bBlob) {
      const std::string sParam = ParamName(field.sName, statement.aParams.size());
      AppendSeparated(sValues, ", ", ":" + sParam);
      statement.aParams.push_back(TSqlParam{sParam, field.eType, field.vValue});
      statement.aLog.push_back(field.sName + ";" + sVerb + " -> (BLOB)");
    } else {
      AppendSeparated(sValues, ", ", sLiteral);
      statement.aLog.push_back(field.sName + ";" + sVerb + " -> " + sLiteral);
    }
  }
  if (sColumns.empty()) return statement;
  statement.sSql = "insert into " + statement.sTable + "(" + sColumns + ") values(" + sValues + ")";
  return statement;
}

TDeltaStatement GDeltaModifyStatement(TQRNkbmMemTable& table, const TDeltaRecord& record) {
  TDeltaStatement statement = NewStatement(table, GLLOG_RECORD_CHANGED);
  const std::string sVerb = Verb("Keine Änderung");
  const TStringList& slKeys = table.GetDeltaKeyFields();
  const TStringList& slAlways = table.GetDeltaAlwaysUpdateFields();

  TWhereText where;
  std::string sSet, sCheck;
  const bool bCheckOld = table.GetDeltaCheckOldValues() && slKeys.Count() > 0;
  for (const TDeltaField& field : record.aFields) {
    // An unchanged field that neither identifies the record nor is always written needs no
    // literal at all; equal values give equal literals, so one is enough for both.
    const bool bSameValue = field.vValue == field.vOldValue;
    const bool bWhere = TakesPartInWhere(slKeys, field);
    const bool bIdentifies = slKeys.Count() == 0 || InList(slKeys, field.sName);
    const bool bAlways = slAlways.Count() > 0 && InList(slAlways, field.sName);
    if (bSameValue && !bWhere && !bIdentifies && !bAlways) continue;
    const std::string sOld = GSqlFieldLiteral(field.eType, field.vOldValue);
    const std::string sNew = bSameValue ? sOld : GSqlFieldLiteral(field.eType, field.vValue);
    if (bWhere) AppendCondition(where, field, sOld);

    const bool bSame = sNew == sOld;
    const bool bAssign = (!bSame || bAlways) && !NotWritten(table, field.sName);
    if (bAssign) {
      const std::string sName = GSqlQuoteName(field.sName);
      if (IsBlobType(field.eType)) {
        const std::string sParam = ParamName(field.sName, statement.aParams.size());
        AppendSeparated(sSet, ", ", sName + "=:" + sParam + " ");
        statement.aParams.push_back(TSqlParam{sParam, field.eType, field.vValue});
        statement.aLog.push_back(field.sName + ";(BLOB)");
      } else {
        AppendSeparated(sSet, ", ", sName + "=" + sNew);
        statement.aLog.push_back(field.sName + ";" + sOld + " -> " + sNew);
      }
      // The value this update replaces must still be the one read (not for binary values,
      // which no condition can compare).
      if (bCheckOld && !bWhere && !IsBinaryType(field.eType)) {
        TWhereText check;
        AppendCondition(check, field, sOld);
        AppendSeparated(sCheck, " and ", check.sText);
      }
    }
    // Unchanged key fields identify the record in the audit trail.
    if (bSame && bIdentifies)
      statement.aLog.push_back(field.sName + ";" + AuditValue(field.eType, sOld) + " -> " + sVerb);
  }
  if (sSet.empty()) {
    statement.aLog.clear();
    statement.aParams.clear();
    return statement;
  }
  IdentifyOld(table, record, where, "ModifyRecord", statement);
  statement.sSql = "update " + statement.sTable + " set " + sSet + " where " + where.sText;
  if (!sCheck.empty()) statement.sSql += " and " + sCheck;
  return statement;
}

TDeltaStatement GDeltaDeleteStatement(TQRNkbmMemTable& table, const TDeltaRecord& record) {
  TDeltaStatement statement = NewStatement(table, GLLOG_RECORD_DELETED);
  const std::string sVerb = Verb("gelöscht");
  const TStringList& slKeys = table.GetDeltaKeyFields();

  TWhereText where;
  for (const TDeltaField& field : record.aFields) {
    const std::string sOld = GSqlFieldLiteral(field.eType, field.vOldValue);
    if (TakesPartInWhere(slKeys, field)) AppendCondition(where, field, sOld);
    if (NotWritten(table, field.sName)) continue;
    statement.aLog.push_back(field.sName + ";" + AuditValue(field.eType, sOld) + " -> " + sVerb);
  }
  IdentifyOld(table, record, where, "DeleteRecord", statement);
  statement.sSql = "delete from " + statement.sTable + " where " + where.sText;
  return statement;
}

std::string GDeltaAuditSql(const std::string& sEntry, int iFunktion, const std::string& sNr,
                           const std::string& sTable, TDateTime dtNow, double dBnr) {
  const size_t iSemicolon = sEntry.find(';');
  std::string sFeld, sInfo;
  if (iSemicolon == std::string::npos) {
    sInfo = sEntry.substr(0, AUDIT_INFO_MAXLEN);
  } else {
    sFeld = sEntry.substr(0, std::min(iSemicolon, AUDIT_FIELD_MAXLEN));
    sInfo = sEntry.substr(iSemicolon + 1, AUDIT_INFO_MAXLEN);
  }
  // Cut first, then strip: the stored text can end up shorter than 255.
  sInfo = WithoutQuotes(sInfo);
  // A record without identification gets a null NR rather than a hole in the value list.
  const std::string sNrValue = sNr.empty() ? "null" : sNr;
  // Built in one buffer: a save writes tens of thousands of these.
  std::string sSql;
  sSql.reserve(160 + sInfo.size() + sNrValue.size() + sTable.size() + sFeld.size());
  sSql += "insert into GLLOG(DATZEIT, BNR, FUNKTION, INFO, NR, TABELLE, FELD) values(";
  sSql += GDateTimeToSqlQuoted(dtNow);
  sSql += ", ";
  sSql += GSqlFloatLiteral(dBnr);
  sSql += ", '";
  sSql += IntToStr(iFunktion);
  sSql += "', ";
  sSql += GSqlTextLiteral(sInfo);
  sSql += ", ";
  sSql += sNrValue;
  sSql += ", ";
  sSql += GSqlTextLiteral(sTable);
  sSql += ", ";
  sSql += GSqlTextLiteral(sFeld);
  sSql += ") ";
  return sSql;
}

void TDeltaHandler::OpenResolveTransaction() {
  if (!m_pResolveTransaction) m_pResolveTransaction = std::make_unique<CSqlTransaction>();
}

void TDeltaHandler::ResolveDone() {
  // Moved out first: a failing commit leaves it to the destructor to roll back.
  const std::unique_ptr<CSqlTransaction> pTransaction = std::move(m_pResolveTransaction);
  if (pTransaction) pTransaction->Commit();
}

void TDeltaHandler::ResolveFailed() noexcept { m_pResolveTransaction.reset(); }

void TDeltaHandler::CheckChanged(const TDeltaStatement& statement, int64_t iRows) {
  if (iRows != 0 || statement.iFunktion == GLLOG_RECORD_INSERTED) return;
  std::string sRecord = WithoutQuotes(statement.sNr);
  if (!sRecord.empty() && sRecord.back() == ';') sRecord.pop_back();
  throw ERecordChanged(Cp1252(RECORD_CHANGED_TEXT) + " (Tabelle " + statement.sTable +
                       ", Datensatz " + sRecord +
                       Cp1252("). Bitte neu laden und die Änderung wiederholen."));
}

void TDeltaHandler::WriteDirect(const TDeltaStatement& statement) {
  if (statement.sSql.empty()) return;
  CSGuard guard(GSqlLock());
  OpenResolveTransaction();
  TSQLConnection& connection = Connection();
  const int64_t iRows = statement.aParams.empty()
                            ? connection.ExecuteDirect(statement.sSql)
                            : connection.Execute(statement.sSql, statement.aParams);
  CheckChanged(statement, iRows);
  if (m_Table.GetDeltaLog()) WriteAuditRows(statement, false);
}

void TDeltaHandler::InsertRecord(const TDeltaRecord& record) {
  WriteDirect(GDeltaInsertStatement(m_Table, record));
}

void TDeltaHandler::ModifyRecord(const TDeltaRecord& record) {
  WriteDirect(GDeltaModifyStatement(m_Table, record));
}

void TDeltaHandler::DeleteRecord(const TDeltaRecord& record) {
  const TDeltaStatement statement = GDeltaDeleteStatement(m_Table, record);
  CSGuard guard(GSqlLock());
  OpenResolveTransaction();
  CheckChanged(statement, GSqlExec(statement.sSql, false, false));
  // A delete's audit rows are fire-and-forget.
  if (m_Table.GetDeltaLog()) WriteAuditRows(statement, true);
}

std::unique_ptr<TDeltaHandlerBase> GNewDeltaHandler(TQRNkbmMemTable& table) {
  return std::make_unique<TDeltaHandler>(table);
}
