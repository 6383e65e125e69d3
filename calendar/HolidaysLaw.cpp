#include "calendar/HolidaysLaw.h"

#include <algorithm>

#include "calendar/HolidayRule.h"

namespace {

using enum THolidayDate;
using enum THolidayRegionMode;
using enum THolidayDayType;

constexpr int ALWAYS = HOLIDAY_YEAR_FIRST;  // as far back as the calendar goes
constexpr int OPEN = HOLIDAY_YEAR_LAST;     // until the law changes

// The law, one row per rule with its regions and the years it is in force (first, last). A
// change of law ends a row (its last year) and adds one. The first number is the rule book's
// row that a rule continues, 0 for a holiday the rule book does not have.
const std::vector<THolidayRule>& LawRules() {
  // clang-format off
  static const std::vector<THolidayRule> aRules = {
    {1, "Neujahr", Fixed, 1, 1, All, {}, Weekday, {}, ALWAYS, OPEN},
    {2, "Hl. Drei Könige", Fixed, 1, 6, Only,
     {"BA", "BA2", "BW", "SA", "AT", "PL", "LI", "ES", "IT"}, BySunday, {}, ALWAYS, OPEN},
    {0, "Internationaler Frauentag", Fixed, 3, 8, Only, {"B"}, BySunday, {}, 2019, OPEN},
    {0, "Internationaler Frauentag", Fixed, 3, 8, Only, {"ME"}, BySunday, {}, 2023, OPEN},
    {3, "Gründonnerstag", Easter, 0, -3, Only, {"DK", "ES"}, Weekday, {}, ALWAYS, OPEN},
    {4, "Karfreitag", Easter, 0, -2, AllExcept, {"AT", "F", "L", "BG", "PL", "LI", "IT"},
     Weekday, {}, ALWAYS, OPEN},
    {5, "Ostersonntag", Easter, 0, 0, All, {}, Sunday, {}, ALWAYS, OPEN},
    {6, "Ostermontag", Easter, 0, 1, AllExcept, {"ES", "PO"}, Weekday, {}, ALWAYS, OPEN},
    {7, "Tag der Befreiung", Fixed, 4, 25, Only, {"PO", "IT"}, BySunday, {}, ALWAYS, OPEN},
    {8, "Königinnentag", Fixed, 4, 30, Only, {"NL"}, BySunday, {}, ALWAYS, 1979},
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
     {"BA", "BA2", "BW", "H", "NRW", "RPF", "SL", "S2", "T2", "AT", "PL", "LI", "PO"}, BySunday, {},
     ALWAYS, OPEN},
    {18, "Tag der Republik", Fixed, 6, 2, Only, {"IT"}, BySunday, {}, ALWAYS, OPEN},
    {19, "Tag der dän. Verfassung", Fixed, 6, 5, Only, {"DK"}, BySunday, {}, ALWAYS, OPEN},
    {20, "Nationalfeiertag", Fixed, 6, 10, Only, {"PO"}, BySunday, {}, ALWAYS, OPEN},
    {21, "Nationalfeiertag", Fixed, 6, 23, Only, {"L"}, BySunday, {}, ALWAYS, OPEN},
    {22, "Nationalfeiertag", Fixed, 7, 14, Only, {"F"}, BySunday, {}, ALWAYS, OPEN},
    {23, "Nationalfeiertag", Fixed, 7, 21, Only, {"BG"}, BySunday, {}, ALWAYS, OPEN},
    {24, "Bundesfeier", Fixed, 8, 1, Only, {"CH"}, BySunday, {}, ALWAYS, OPEN},
    {25, "Mariae Himmelfahrt", Fixed, 8, 15, Only,
     {"BA2", "SL", "AT", "F", "L", "BG", "PL", "ES", "PO", "IT"}, BySunday, {}, ALWAYS, OPEN},
    {26, "Staatsfeiertag", Fixed, 8, 15, Only, {"LI"}, BySunday, {}, ALWAYS, OPEN},
    {27, "Mariae Geburt", Fixed, 9, 8, Only, {"LI"}, BySunday, {}, ALWAYS, OPEN},
    {0, "Weltkindertag", Fixed, 9, 20, Only, {"T", "T2"}, BySunday, {}, 2019, OPEN},
    {28, "Tag der deutschen Einheit", Fixed, 10, 3, AllExcept,
     {"AT", "LI", "CH", "F", "L", "BG", "NL", "DK", "PL", "ES", "PO", "IT"}, BySunday, {}, ALWAYS,
     OPEN},
    {0, "Hl. Franz von Assisi", Fixed, 10, 4, Only, {"IT"}, BySunday, {}, 2026, OPEN},
    {29, "Tag der Republik", Fixed, 10, 5, Only, {"PO"}, BySunday, {}, ALWAYS, OPEN},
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
     {"BA", "BA2", "BW", "NRW", "RPF", "SL", "AT", "LI", "F", "L", "BG", "PL", "ES", "PO", "IT"},
     BySunday, {}, ALWAYS, OPEN},
    {34, "Armistice", Fixed, 11, 11, Only, {"F", "BG", "PL"}, BySunday,
     {{{"PL"}, "Unabhängigkeitstag"}}, ALWAYS, OPEN},
    {35, "Buss- und Bettag", BussUndBettag, 0, 0, Only, {"S", "S2"}, BySunday, {}, ALWAYS, OPEN},
    {36, "Unabhängigkeitstag", Fixed, 12, 1, Only, {"PO"}, BySunday, {}, ALWAYS, OPEN},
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

std::vector<THoliday> GHolidayLawList(int iYear, const std::string& sRegion) {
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
