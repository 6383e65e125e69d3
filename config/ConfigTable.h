#pragma once
// Configuration values shared by all programs of the product, kept in the table CONFIG with a
// valid-from history: every change is a new row (NAME, WERT, BNR, DATUM), and the value in
// force on a day D is WERT of the row with the greatest DATUM not later than D. The first row
// of a name gets DATUM 01.01.2000. Names are cut to CONFIG_NAME_MAXLEN characters.
//
// Both routines use the query layer (db/SqlLayer.h) on the one connection and the shared
// memory table QalmoDS->m_qDiverse, which must not be open elsewhere meanwhile. Main thread.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/datetime/DateTime.h"

inline constexpr size_t CONFIG_NAME_MAXLEN = 30;

// The value of sName in force on dtDate (0: today), empty when there is none or QalmoDS does
// not exist. Rows of user iBnr only when iBnr is not 0 or bByBnr is set, else of all users.
// On a database whose CONFIG has no DATUM the query fails; then a "DBVERSION" below "2.6.05"
// reads the first row of the name without history, a newer one gives an empty text. A failure
// of that fallback is shown by the query layer and ends the call with EAbort.
std::string GConfigRead(const std::string& sName, int iBnr = 0, bool bByBnr = false,
                        TDateTime dtDate = 0);

// What GConfigRead(sName, 0, false, dtDate) gives for each of aNames, read in one statement
// instead of one per name: the values in force on dtDate (0: today) among the rows of all
// users, keyed by the names as given (cut to CONFIG_NAME_MAXLEN); a name without rows is not
// in the answer. The database compares the names, so a server that ignores case finds the row
// "syss" for SYSS here as GConfigRead does. std::nullopt, with nothing shown, when the
// statement fails (a CONFIG without DATUM, QalmoDS missing): GConfigRead then reads each name
// as it knows how.
std::optional<std::map<std::string, std::string>> GConfigReadAll(
    const std::vector<std::string>& aNames, TDateTime dtDate = 0);

// Writes sValue for sName and user iBnr, valid from dtDate, and returns the valid-from date
// written, or 31.12.2099 when nothing was written (the value in force equals sValue, or the
// user cancelled the date question). A name without rows is inserted dated 01.01.2000.
// When dtDate lies after 01.01.2000 and the value in force differs, the user confirms or
// changes the date (GInputDate, prompt naming sLabel); newer rows are deleted when the user
// agrees ("Sollen neuere Änderungen des Wertes überschrieben werden?"). pProtocol, when
// given, receives the line "CONFIG$<name>$<value>" CR LF for a non-empty value.
// For a CONFIG without DATUM the value is inserted or updated without history. A statement
// that fails on a table with history is shown by the query layer; the rows stay as they are
// and the answer is 31.12.2099.
TDateTime GConfigWrite(const std::string& sName, const std::string& sValue, int iBnr,
                       std::ostream* pProtocol, const std::string& sLabel, TDateTime dtDate);

// 31.12.2099: the answer of GConfigWrite when nothing was written.
TDateTime GConfigNothingWritten();
// 01.01.2000: the valid-from date of the first row of every name.
TDateTime GConfigFirstDate();
