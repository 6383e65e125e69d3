#pragma once
// The pieces of SQL text that every statement of the system is built from. The system writes
// its SQL by concatenation, so these are the only way a value may enter a statement:
// - every value, numbers included, becomes a quoted text literal that the database converts
//   to the column's type;
// - an empty or missing value becomes the keyword null;
// - on Oracle (iConfDatabaseType 1), where an empty text is null, a comparison with an empty
//   text compares with a single blank instead.
// All texts are Windows-1252. The results depend on iConfDatabaseType and, for date-times, on
// g_Qalmo.DateTimeFormat. Single thread (process-wide settings).

#include <string>

#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"
#include "platform/datetime/DateTime.h"

// The value as the database expects it in SQL text, without quotes. A non-empty
// g_Qalmo.DateTimeFormat pattern wins; otherwise SQL Server (iConfDatabaseType 0 and 2) gets
// "yyyy-mm-ddThh:nn:ss.zzz" (ISO, which the embedded SQLite client stores and compares as text)
// and Oracle (1) "dd.mm.yyyy hh:nn:ss". Any other type is reported through GMessageBox
// ("Variable iConfDatabaseType falsch konfiguriert!") and gives an empty text.
// A value outside the years 1 ... 9999 raises EConvertError.
std::string GDateTimeToSql(TDateTime dt);
// "'" + GDateTimeToSql(dt) + "'", with any single quote of the text doubled so that a
// DateTimeFormat holding one cannot end the literal early.
std::string GDateTimeToSqlQuoted(TDateTime dt);

// "null" when bNullIfNotPositive and n <= 0; otherwise n in decimal between single quotes.
std::string GSqlIntLiteral(int n, bool bNullIfNotPositive = false);
// x in fixed notation with six decimals and a full stop, between single quotes ("'2.500000'"),
// whatever the process's locale.
std::string GSqlFloatLiteral(double x);
// The quoted date-time literal of the configured database (GDateTimeToSqlQuoted).
std::string GSqlDateLiteral(TDateTime dt);
// s between single quotes, every single quote doubled.
std::string GSqlTextLiteral(const std::string& s);
// "null" for a null value or an empty text form; the date-time literal for date, time,
// date-time and timestamp fields; otherwise GSqlTextLiteral of the value's text form.
std::string GSqlFieldLiteral(TFieldType eType, const TVariant& vValue);

// " (" + column + " " + operator + " " + value + ") ". Column and operator come from the
// program, never from outside input; the value is made a literal here.
std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator, double dValue);
// On Oracle an empty text compares with "' '"; otherwise GSqlTextLiteral.
std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator,
                          const std::string& sValue);
std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator,
                          const char* pszValue);
// The date-time form (TDateTime is a double, so the value travels in its variant wrapper:
// GSqlCondition("DATUM", "<=", TVarDateTime{dt})).
std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator,
                          TVarDateTime dtValue);
std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator, int iValue);

// The token after the first token containing FROM of the upper-cased select text, unchanged
// (a trailing comma or bracket stays). Raises Exception "GSqlExtractTableName: Kein
// Tabellenname gefunden in: <TEXT>" (translated) when there is none.
std::string GSqlExtractTableName(const std::string& sSql);
// The column name between double quotes for the database types 0, 1 and 2 (a double quote in
// the name is doubled, so the name cannot end the quoting); unchanged for higher types.
std::string GSqlQuoteName(const std::string& sName);
