#pragma once
// The audit log GLLOG and the alarm list GLALARM: one row per call, written fire-and-forget
// with GSqlExec (bQuiet and bRaise set), so a failure is never reported and the caller goes
// on. Deadlocks and lock timeouts are still retried by GSqlExec (and ten of them end the
// program). Texts are Windows-1252.

#include <string>

#include "platform/datetime/DateTime.h"

// GLLOG kinds of event (FUNKTION).
constexpr int GLLOG_DIALOG_OPENED = 2;
constexpr int GLLOG_RECORD_INSERTED = 48;
constexpr int GLLOG_RECORD_CHANGED = 32;
constexpr int GLLOG_RECORD_DELETED = 8;

// One GLLOG row without FELD. INFO: sInfo without single quotes, cut to 255 characters.
void GLogInsert(int iFunktion, const std::string& sInfo, const std::string& sNr,
                TDateTime dtDatzeit, double dBnr, const std::string& sTabelle);

// One GLALARM row with FLAG '0'. INFOTEXT: sInfoText without single quotes, CR and LF made
// blanks, cut to 1024 characters.
void GAlarmInsert(int iAlarmTyp, int iAlarmGruppe, int iAlarmGruppe2, TDateTime dtDatzeit,
                  double dBnr, int iAlarmStufe, const std::string& sSender,
                  const std::string& sInfoText, int iTnr, int iTuerNr, bool bAussen, int iAuswNr,
                  int iCode, int iAlNr);

// The statements as the two routines execute them (tests compare them).
std::string GLogInsertSql(int iFunktion, const std::string& sInfo, const std::string& sNr,
                          TDateTime dtDatzeit, double dBnr, const std::string& sTabelle);
std::string GAlarmInsertSql(int iAlarmTyp, int iAlarmGruppe, int iAlarmGruppe2, TDateTime dtDatzeit,
                            double dBnr, int iAlarmStufe, const std::string& sSender,
                            const std::string& sInfoText, int iTnr, int iTuerNr, bool bAussen,
                            int iAuswNr, int iCode, int iAlNr);

// Points message reporting's alarm hook (log/MessageBox.h) at GAlarmInsert. The data module
// that owns the connection registers it when it is created and removes it when freed.
void GRegisterAlarmInsert();
void GUnregisterAlarmInsert();
