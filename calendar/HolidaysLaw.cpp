#include "calendar/HolidaysLaw.h"

#include <algorithm>

#include "calendar/HolidayRule.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

using enum THolidayDate;
using enum THolidayRegionMode;
using enum THolidayDayType;

constexpr int ALWAYS = HOLIDAYS_LAW_FIRST_YEAR;  // as far back as the law set goes
constexpr int OPEN = HOLIDAY_YEAR_LAST;          // until the law changes

// The law, one row per rule with its regions and the years it is in force (first, last). A
// change of law ends a row (its last year) and adds one. The first number is the rule book's
// row that a rule continues, 0 for a holiday the rule book does not have. Each change names the
// law or decision behind it, with its date, so that it can be checked.
const std::vector<THolidayRule>& LawRules() {
  // clang-format off
  static const std::vector<THolidayRule> aRules = {
    {1, "Neujahr", Fixed, 1, 1, All, {}, Weekday, {}, ALWAYS, OPEN},
    {2, "Hl. Drei Könige", Fixed, 1, 6, Only, {"BA", "BA2", "BW", "SA", "AT", "LI", "ES", "IT"},
     BySunday, {}, ALWAYS, OPEN},
    // PL: from 2011 by the Ustawa of 24 September 2010 amending the Kodeks pracy.
    {2, "Hl. Drei Könige", Fixed, 1, 6, Only, {"PL"}, BySunday, {}, 2011, OPEN},
    {0, "Internationaler Frauentag", Fixed, 3, 8, Only, {"B"}, BySunday, {}, 2019, OPEN},
    {0, "Internationaler Frauentag", Fixed, 3, 8, Only, {"ME"}, BySunday, {}, 2023, OPEN},
    // IT: 150 years of the Kingdom of Italy, once (Decreto-legge n. 5 of 22 February 2011).
    {0, "150 Jahre Einheit Italiens", Fixed, 3, 17, Only, {"IT"}, BySunday, {}, 2011, 2011},
    {3, "Gründonnerstag", Easter, 0, -3, Only, {"DK", "ES"}, Weekday, {}, ALWAYS, OPEN},
    {4, "Karfreitag", Easter, 0, -2, AllExcept, {"AT", "F", "L", "BG", "PL", "LI", "IT"},
     Weekday, {}, ALWAYS, OPEN},
    {5, "Ostersonntag", Easter, 0, 0, All, {}, Sunday, {}, ALWAYS, OPEN},
    {6, "Ostermontag", Easter, 0, 1, AllExcept, {"ES", "PO"}, Weekday, {}, ALWAYS, OPEN},
    {7, "Tag der Befreiung", Fixed, 4, 25, Only, {"PO", "IT"}, BySunday, {}, ALWAYS, OPEN},
    {8, "Königinnentag", FixedNotSunday, 4, 30, Only, {"NL"}, BySunday, {}, 1980, 2013},
    {0, "Königstag", FixedNotSunday, 4, 27, Only, {"NL"}, BySunday, {}, 2014, OPEN},
    {9, "Tag der Arbeit", Fixed, 5, 1, AllExcept, {"CH", "NL", "DK"}, BySunday,
     {{{"AT"}, "Staatsfeiertag"}}, ALWAYS, OPEN},
    {10, "Nationalfeiertag", Fixed, 5, 3, Only, {"PL"}, BySunday, {}, ALWAYS, OPEN},
    {11, "Befreiungstag", Fixed, 5, 5, Only, {"NL"}, BySunday, {}, ALWAYS, OPEN},
    {12, "Tag des Sieges", Fixed, 5, 8, Only, {"F"}, BySunday, {}, ALWAYS, OPEN},
    {0, "Tag der Befreiung", Fixed, 5, 8, Only, {"B"}, BySunday, {}, 2020, 2020},
    {0, "Tag der Befreiung", Fixed, 5, 8, Only, {"B"}, BySunday, {}, 2025, 2025},
    {0, "Europatag", Fixed, 5, 9, Only, {"L"}, BySunday, {}, 2019, OPEN},
    {13, "Buss- und Bettag", Easter, 0, 26, Only, {"DK"}, BySunday, {}, ALWAYS, 2023},
    {14, "Himmelfahrt", Easter, 0, 39, AllExcept, {"PL", "ES", "PO", "IT"}, BySunday,
     {{{"CH"}, "Auffahrt"}}, ALWAYS, OPEN},
    {15, "Pfingstsonntag", Easter, 0, 49, All, {}, Sunday, {}, ALWAYS, OPEN},
    {16, "Pfingstmontag", Easter, 0, 50, AllExcept, {"PL", "ES", "PO", "IT"}, Weekday, {}, ALWAYS,
     OPEN},
    {17, "Fronleichnam", Easter, 0, 60, Only,
     {"BA", "BA2", "BW", "H", "NRW", "RPF", "SL", "S2", "T2", "AT", "PL", "LI"}, BySunday, {},
     ALWAYS, OPEN},
    // PO: Fronleichnam, 5 October, 1 November and 1 December suspended from 2013 by Lei
    // n.º 23/2012 of 25 June 2012, holidays again from 2016 by Lei n.º 8/2016 of 1 April 2016.
    {17, "Fronleichnam", Easter, 0, 60, Only, {"PO"}, BySunday, {}, ALWAYS, 2012},
    {17, "Fronleichnam", Easter, 0, 60, Only, {"PO"}, BySunday, {}, 2016, OPEN},
    // IT: moved to the first Sunday of June by Legge n. 54 of 5 March 1977, back on 2 June
    // from 2001 by Legge n. 336 of 20 November 2000.
    {18, "Tag der Republik", Fixed, 6, 2, Only, {"IT"}, BySunday, {}, 2001, OPEN},
    // B: the 75th anniversary of the uprising of 17 June 1953, once (Berlin's Feiertagsgesetz
    // as amended in 2024, with 8 May 2025).
    {0, "Jahrestag des Volksaufstands", Fixed, 6, 17, Only, {"B"}, BySunday, {}, 2028, 2028},
    // DK: Grundlovsdag (5 June), row 19 of the rule book, is none of the public holidays of
    // Danish law (the holidays of the folk church); it is a day off by agreement only.
    {20, "Nationalfeiertag", Fixed, 6, 10, Only, {"PO"}, BySunday, {}, ALWAYS, OPEN},
    {21, "Nationalfeiertag", Fixed, 6, 23, Only, {"L"}, BySunday, {}, ALWAYS, OPEN},
    {22, "Nationalfeiertag", Fixed, 7, 14, Only, {"F"}, BySunday, {}, ALWAYS, OPEN},
    {23, "Nationalfeiertag", Fixed, 7, 21, Only, {"BG"}, BySunday, {}, ALWAYS, OPEN},
    // CH: a federal holiday from 1994 (popular vote of 26 September 1993; Art. 110 BV).
    {24, "Bundesfeier", Fixed, 8, 1, Only, {"CH"}, BySunday, {}, 1994, OPEN},
    {25, "Mariae Himmelfahrt", Fixed, 8, 15, Only,
     {"BA2", "SL", "AT", "F", "L", "BG", "PL", "ES", "PO", "IT"}, BySunday, {}, ALWAYS, OPEN},
    {26, "Staatsfeiertag", Fixed, 8, 15, Only, {"LI"}, BySunday, {}, ALWAYS, OPEN},
    {27, "Mariae Geburt", Fixed, 9, 8, Only, {"LI"}, BySunday, {}, ALWAYS, OPEN},
    {0, "Weltkindertag", Fixed, 9, 20, Only, {"T", "T2"}, BySunday, {}, 2019, OPEN},
    {28, "Tag der deutschen Einheit", Fixed, 10, 3, AllExcept,
     {"AT", "LI", "CH", "F", "L", "BG", "NL", "DK", "PL", "ES", "PO", "IT"}, BySunday, {}, ALWAYS,
     OPEN},
    {0, "Hl. Franz von Assisi", Fixed, 10, 4, Only, {"IT"}, BySunday, {}, 2026, OPEN},
    {29, "Tag der Republik", Fixed, 10, 5, Only, {"PO"}, BySunday, {}, ALWAYS, 2012},
    {29, "Tag der Republik", Fixed, 10, 5, Only, {"PO"}, BySunday, {}, 2016, OPEN},
    {30, "Nationalfeiertag", Fixed, 10, 12, Only, {"ES"}, BySunday, {}, ALWAYS, OPEN},
    {31, "Nationalfeiertag", Fixed, 10, 26, Only, {"AT"}, BySunday, {}, ALWAYS, OPEN},
    {32, "Reformationstag", Fixed, 10, 31, Only, {"BR", "ME", "S", "S2", "SA", "T", "T2"},
     BySunday, {}, ALWAYS, OPEN},
    {32, "Reformationstag", Fixed, 10, 31, Only, {"HB", "HH", "N", "SH"}, BySunday, {}, 2018, OPEN},
    // The 500th year of the Reformation: once in every German region.
    {32, "Reformationstag", Fixed, 10, 31, Only,
     {"B", "BA", "BA2", "BW", "H", "HB", "HH", "N", "NRW", "RPF", "SL", "SH"}, BySunday, {}, 2017,
     2017},
    {33, "Allerheiligen", Fixed, 11, 1, Only,
     {"BA", "BA2", "BW", "NRW", "RPF", "SL", "AT", "LI", "F", "L", "BG", "PL", "ES", "IT"},
     BySunday, {}, ALWAYS, OPEN},
    {33, "Allerheiligen", Fixed, 11, 1, Only, {"PO"}, BySunday, {}, ALWAYS, 2012},
    {33, "Allerheiligen", Fixed, 11, 1, Only, {"PO"}, BySunday, {}, 2016, OPEN},
    {34, "Armistice", Fixed, 11, 11, Only, {"F", "BG", "PL"}, BySunday,
     {{{"PL"}, "Unabhängigkeitstag"}}, ALWAYS, OPEN},
    // PL: the 100th Independence Day, once (Ustawa of 7 November 2018).
    {0, "100 Jahre Unabhängigkeit", Fixed, 11, 12, Only, {"PL"}, BySunday, {}, 2018, 2018},
    // Every German region until 1994; from 1995 Saxony only, since the other states gave it up
    // for the nursing care insurance (Pflege-Versicherungsgesetz of 26 May 1994).
    {35, "Buss- und Bettag", BussUndBettag, 0, 0, AllExcept,
     {"AT", "LI", "CH", "F", "L", "BG", "NL", "DK", "PL", "ES", "PO", "IT"}, BySunday, {}, ALWAYS,
     1994},
    {35, "Buss- und Bettag", BussUndBettag, 0, 0, Only, {"S", "S2"}, BySunday, {}, 1995, OPEN},
    {36, "Unabhängigkeitstag", Fixed, 12, 1, Only, {"PO"}, BySunday, {}, ALWAYS, 2012},
    {36, "Unabhängigkeitstag", Fixed, 12, 1, Only, {"PO"}, BySunday, {}, 2016, OPEN},
    {38, "Tag der Verfassung", Fixed, 12, 6, Only, {"ES"}, BySunday, {}, ALWAYS, OPEN},
    {37, "Mariae Empfaengnis", Fixed, 12, 8, Only, {"AT", "LI", "IT", "PO", "ES"}, BySunday, {},
     ALWAYS, OPEN},
    {39, "Heiligabend", Fixed, 12, 24, AllExcept, {"PL"}, HalfDay, {}, ALWAYS, OPEN},
    {39, "Heiligabend", Fixed, 12, 24, Only, {"PL"}, HalfDay, {}, ALWAYS, 2024},
    {39, "Heiligabend", Fixed, 12, 24, Only, {"PL"}, BySunday, {}, 2025, OPEN},
    {40, "1. Weihnachtsfeiertag", Fixed, 12, 25, All, {}, BySunday, {{{"AT"}, "Christtag"}}, ALWAYS,
     OPEN},
    {41, "2. Weihnachtsfeiertag", Fixed, 12, 26, AllExcept, {"F", "BG", "ES", "PO"}, BySunday,
     {{{"AT"}, "Stefanitag"}, {{"CH", "LI", "IT"}, "Stefanstag"}}, ALWAYS, OPEN},
    {42, "Silvester", Fixed, 12, 31, All, {}, HalfDay, {}, ALWAYS, OPEN},
  };
  // clang-format on
  return aRules;
}

}  // namespace

bool GHolidayLawClaims(int iYear) {
  return iYear >= HOLIDAYS_LAW_FIRST_YEAR && iYear <= HOLIDAY_YEAR_LAST;
}

std::vector<THoliday> GHolidayLawList(int iYear, const std::string& sRegion) {
  if (iYear < HOLIDAYS_LAW_FIRST_YEAR)
    throw EConvertError("Feiertage nach Gesetz gibt es erst ab " +
                        IntToStr(HOLIDAYS_LAW_FIRST_YEAR) + Cp1252(", nicht für ") +
                        IntToStr(iYear));
  std::vector<THoliday> aList = GApplyHolidayRules(LawRules(), iYear, sRegion);
  std::stable_sort(aList.begin(), aList.end(),
                   [](const THoliday& a, const THoliday& b) { return a.dDate < b.dDate; });
  return aList;
}

void GGetFeiertageGesetz(int16_t iYear, const std::string& sRegion, std::span<TDateTime> adDates,
                         std::span<std::string> asNames, std::span<std::string> asDayTypes) {
  GFillFeiertage(GHolidayLawList(iYear, sRegion), "GGetFeiertageGesetz", sRegion, adDates, asNames,
                 asDayTypes);
}

const std::vector<std::string>& GKnownLawRegions() {
  static const std::vector<std::string> asRegions = [] {
    std::vector<std::string> as = GKnownRegions();
    as.insert(std::find(as.begin(), as.end(), "SL") + 1, "SH");
    return as;
  }();
  return asRegions;
}

bool GIsKnownLawRegion(const std::string& sRegion) {
  const auto& as = GKnownLawRegions();
  return std::find(as.begin(), as.end(), sRegion) != as.end();
}
