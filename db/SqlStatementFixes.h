#pragma once
// Adaptations of whole statements to Microsoft SQL Server (iConfDatabaseType 0 and 2) that the
// query layer applies before running them. Both leave the text unchanged for other databases.
// They read process-wide settings (database type, g_Qalmo.diagnosemodus, g_sDbName): single
// thread, or settings fixed before other threads start.

#include <string>

// In diagnostic mode (g_Qalmo.diagnosemodus) and with g_sDbName known, prefixes table names
// with P = g_sDbName + ".dbo.": every "from " becomes " from " + P, then every "insert into "
// becomes "insert into " + P, then every "update " becomes " update " + P (case-sensitive, so
// upper-case keywords stay untouched). Only whole words outside text literals and quoted names
// count (a value 'Daten from Import' and a column lastupdate stay as they are), and a "from ("
// of a derived table names no table. Texts that contain "trigger" or "alter table" (any
// case), "INFORMATION_SCHEMA" (any case) or P already are left alone. The query layer applies
// it only where the connected database knows owner-qualified names (db/SqlLayerInternal.h).
std::string GSqlQualifyNames(const std::string& sSql);

// SQL Server refuses a column named twice in an ORDER BY list. Each ORDER BY keyword pair
// outside literals whose list (up to the parenthesis that closes its subquery, or the end)
// has a comma gets the list rebuilt as "order by " + its entries joined by ", ", with a blank
// before it unless one stands there already (so a second fix changes nothing): each entry
// upper-cased with its blanks made single (so "B desc" stays "B DESC" and "A asc" "A ASC"),
// keeping only the first of entries naming the same column (whatever the case or direction).
// Literals keep their characters; what follows the list stays as it is. A one-column list, or
// no ORDER BY, leaves the text unchanged. ORDER and BY count only as whole words, so a name
// such as PZORDER does not cut the statement.
std::string GSqlFixOrderBy(const std::string& sSql);
