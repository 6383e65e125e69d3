#pragma once
// Adaptations of whole statements to Microsoft SQL Server (iConfDatabaseType 0 and 2) that the
// query layer applies before running them. Both leave the text unchanged for other databases.
// They read process-wide settings (database type, g_Qalmo.diagnosemodus, g_sDbName): single
// thread, or settings fixed before other threads start.

#include <string>

// In diagnostic mode (g_Qalmo.diagnosemodus) and with g_sDbName known, prefixes table names
// with P = g_sDbName + ".dbo.": every "from " becomes " from " + P, then every "insert into "
// becomes "insert into " + P, then every "update " becomes " update " + P (case-sensitive, so
// upper-case keywords stay untouched). Texts that contain "trigger" or "alter table" (any
// case), "INFORMATION_SCHEMA" (any case) or P already are left alone.
std::string GSqlQualifyNames(const std::string& sSql);

// SQL Server refuses a column named twice in an ORDER BY list. When the text has an
// ORDER BY keyword pair followed by a list with a comma, the list is rebuilt as
// " order by " + its entries upper-cased, blanks removed, " DESC" set apart, joined by ", ",
// keeping only the first of entries naming the same column (whatever the case or direction).
// A one-column list, or no ORDER BY, leaves the text unchanged. ORDER and BY count only as
// whole words, so a name such as PZORDER does not cut the statement.
std::string GSqlFixOrderBy(const std::string& sSql);
