#include "db/AuditRows.h"

#include "common/Host.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

constexpr size_t GLLOG_INFO_MAX = 255;
constexpr size_t GLALARM_INFOTEXT_MAX = 1024;

std::string WithoutQuotes(const std::string& s) { return GStrReplace(s, "'", ""); }

}  // namespace

std::string GLogInsertSql(int iFunktion, const std::string& sInfo, const std::string& sNr,
                          TDateTime dtDatzeit, double dBnr, const std::string& sTabelle) {
  const std::string sInfoRow = WithoutQuotes(sInfo).substr(0, GLLOG_INFO_MAX);
  return "insert into GLLOG(DATZEIT, BNR, FUNKTION, INFO, TABELLE, NR) values(" +
         GDateTimeToSqlQuoted(dtDatzeit) + "," + GSqlFloatLiteral(dBnr) + "," +
         GSqlTextLiteral(IntToStr(iFunktion)) + "," + GSqlTextLiteral(sInfoRow) + ", " +
         GSqlTextLiteral(sTabelle) + ", " + GSqlTextLiteral(sNr) + ")";
}

void GLogInsert(int iFunktion, const std::string& sInfo, const std::string& sNr,
                TDateTime dtDatzeit, double dBnr, const std::string& sTabelle) {
  std::string sSql;
  try {
    sSql = GLogInsertSql(iFunktion, sInfo, sNr, dtDatzeit, dBnr, sTabelle);
  } catch (const Exception&) {
    return;  // a date that has no literal: the row is lost like any other failed row
  }
  GSqlExec(sSql, true, true);
}

std::string GAlarmInsertSql(int iAlarmTyp, int iAlarmGruppe, int iAlarmGruppe2, TDateTime dtDatzeit,
                            double dBnr, int iAlarmStufe, const std::string& sSender,
                            const std::string& sInfoText, int iTnr, int iTuerNr, bool bAussen,
                            int iAuswNr, int iCode, int iAlNr) {
  std::string sText = WithoutQuotes(sInfoText);
  sText = GStrReplace(sText, "\r", " ");
  sText = GStrReplace(sText, "\n", " ");
  sText = sText.substr(0, GLALARM_INFOTEXT_MAX);
  return "insert into GLALARM(DATZEIT, BNR, ALARMTYP, ALARMGRUPPE, ALARMGRUPPE2, ALARMSTUFE, "
         "SENDER, INFOTEXT, FLAG, TNR, TUERNR, AUSSEN, AUSWNR, CODE, ALNR) values(" +
         GDateTimeToSqlQuoted(dtDatzeit) + "," + GSqlFloatLiteral(dBnr) + "," +
         GSqlIntLiteral(iAlarmTyp) + "," + GSqlIntLiteral(iAlarmGruppe) + "," +
         GSqlIntLiteral(iAlarmGruppe2) + "," + GSqlIntLiteral(iAlarmStufe) + "," +
         GSqlTextLiteral(sSender) + "," + GSqlTextLiteral(sText) + ", '0', " +
         GSqlIntLiteral(iTnr) + ", " + GSqlIntLiteral(iTuerNr) + ", " + (bAussen ? "'1'" : "'0'") +
         ", " + GSqlIntLiteral(iAuswNr) + ", " + GSqlIntLiteral(iCode) + ", " +
         GSqlIntLiteral(iAlNr) + ")";
}

void GAlarmInsert(int iAlarmTyp, int iAlarmGruppe, int iAlarmGruppe2, TDateTime dtDatzeit,
                  double dBnr, int iAlarmStufe, const std::string& sSender,
                  const std::string& sInfoText, int iTnr, int iTuerNr, bool bAussen, int iAuswNr,
                  int iCode, int iAlNr) {
  std::string sSql;
  try {
    sSql = GAlarmInsertSql(iAlarmTyp, iAlarmGruppe, iAlarmGruppe2, dtDatzeit, dBnr, iAlarmStufe,
                           sSender, sInfoText, iTnr, iTuerNr, bAussen, iAuswNr, iCode, iAlNr);
  } catch (const Exception&) {
    return;  // a date that has no literal: the row is lost like any other failed row
  }
  GSqlExec(sSql, true, true);
}

void GRegisterAlarmInsert() {
  g_pfnAlarmInsert = [](const TAlarmRequest& r) {
    GAlarmInsert(r.iAlarmTyp, r.iAlarmGruppe, r.iAlarmGruppe2, r.dtDatzeit, r.dBnr, r.iAlarmStufe,
                 r.sSender, r.sInfoText, r.iTnr, r.iTuerNr, r.bAussen, r.iAuswNr, r.iCode, r.iAlNr);
  };
}

void GUnregisterAlarmInsert() { g_pfnAlarmInsert = nullptr; }
