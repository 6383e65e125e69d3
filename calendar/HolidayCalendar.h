#pragma once
// The holiday calendar PZKALEND kept filled from the built-in rules (calendar/Holidays.h):
// for every region of PZBUNDES that wants a calendar (KALENDER "1") a year with fewer than
// FEIERTAGE_MIN_ROWS rows counts as missing and is generated; with a person present, the
// calendar of a region that no longer wants one may be deleted.
//
// Works on the one connection through the query layer (db/SqlLayer.h) and on the shared
// memory tables SysDS->m_qDiverse (the regions) and SysDS->m_qDiverse2 (the counts), which
// must exist and must not be in use elsewhere meanwhile; both are left closed on every way
// out. Questions and messages go through GMessageBox. Main thread only.
//
// The configuration value NOFEIERTAGE = "1" switches all of it off. With FEIERTAGEGESETZ = "1"
// (read with the system configuration) the holidays come by the law of each year
// (calendar/HolidaysLaw.h) instead of from the rule book.

#include <cstdint>
#include <string>

#include "platform/datetime/DateTime.h"

// A region-year with fewer rows than this is generated (again).
inline constexpr int FEIERTAGE_MIN_ROWS = 5;

// Runs SysFeiertageJahr for the year before today's, today's and the next, in this order,
// each to completion, not forced. Returns the holidays that could not be written; when there
// are any the calendar is incomplete although the run went through. Without psError they are
// reported (GMessageBox, with the database's first reason and the console's advice); with it
// nothing is reported and psError receives that first reason, so that a window can say it in
// its own words. piWritten, when given, is increased by the rows this run stored itself (other
// programs may fill the table meanwhile).
int SysFeiertageCheck(bool bSilent, int* piWritten = nullptr, std::string* psError = nullptr);

// Checks one year for all regions. A missing region-year is generated without a question
// when bSilent is set and bForce is not; otherwise the user is asked ("Ja" generates).
// bForce ignores the threshold. Without bSilent, a region that wants no calendar but has rows
// is offered for deletion. A failing region list or count is reported by the query layer and
// ends the call with EAbort; so does a failing delete. Returns the holidays that could not be
// written (SysFeiertageErzeugen); psError, when given and still empty, receives the first
// reason; piWritten, when given, is increased by the rows stored.
int SysFeiertageJahr(int iYear, bool bSilent, bool bForce, std::string* psError = nullptr,
                     int* piWritten = nullptr);

// Inserts the holidays of iYear for sRegion, one statement each, as one unit of work
// (GSqlRunUnit, db/SqlTransaction.h): the region-year is written whole or not at all, so a run
// that is killed or meets a full disk leaves the year missing (below the threshold) for the
// next run to complete. A deadlock or lock conflict (also a transaction that cannot begin
// while another program writes) writes the year again from its first row, up to 10 times. A
// row the database rejects because it is there already is skipped without a message. Any
// other rejected row, a refused commit or a conflict that outlasts the repetitions rolls the
// year back; the result is then the number of the year's holidays missing from the table,
// and psError (when given and still empty) receives the database's text. 0 when the year is
// complete; piWritten, when given, is then increased by the rows this call stored. When a
// rejected insert turns out to be a lost connection, the connection check ends the program
// (GDbConnectCheck).
// Uses SysDS->m_qDiverse2 and leaves it closed.
int SysFeiertageErzeugen(int16_t iYear, const std::string& sRegion, std::string* psError = nullptr,
                         int* piWritten = nullptr);

// The statements, as they are sent (for the database type in force).
std::string GFeiertageCountSql(int iYear, const std::string& sRegion);
std::string GFeiertageCountAllSql(const std::string& sRegion);
std::string GFeiertageDeleteSql(const std::string& sRegion);
std::string GFeiertageInsertSql(TDateTime dDate, const std::string& sRegion,
                                const std::string& sDayType, const std::string& sName);
// The stored holidays of one region and year, columns DATUM, TAGESART, BEZ, by date: what a
// person is shown, whoever shows it.
std::string GStoredHolidaysSql(const std::string& sRegion, int iYear);
