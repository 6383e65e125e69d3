#include "calendar/Holidays.h"

#include <algorithm>

#include "calendar/HolidayRule.h"

namespace {

using enum THolidayDate;
using enum THolidayRegionMode;
using enum THolidayDayType;

// The rule book, one row per holiday in output order; every row is in force in every year.
const std::vector<THolidayRule>& Rules() {
  // clang-format off
  static const std::vector<THolidayRule> aRules = {
    {1, "Neujahr", Fixed, 1, 1, All, {}, Weekday, {}},
    {2, "Hl. Drei Könige", Fixed, 1, 6, Only,
     {"BA", "BA2", "BW", "SA", "AT", "PL", "LI", "ES", "IT"}, BySunday, {}},
    {3, "Gründonnerstag", Easter, 0, -3, Only, {"DK", "ES"}, Weekday, {}},
    {4, "Karfreitag", Easter, 0, -2, AllExcept, {"AT", "F", "L", "BG", "PL", "LI"}, Weekday, {}},
    {5, "Ostersonntag", Easter, 0, 0, All, {}, Sunday, {}},
    {6, "Ostermontag", Easter, 0, 1, AllExcept, {"ES", "PO"}, Weekday, {}},
    {7, "Tag der Befreiung", Fixed, 4, 25, Only, {"PO", "IT"}, BySunday, {}},
    {8, "Königinnentag", Fixed, 4, 30, Only, {"NL"}, BySunday, {}},
    {9, "Tag der Arbeit", Fixed, 5, 1, AllExcept, {"CH", "NL", "DK"}, BySunday,
     {{{"AT"}, "Staatsfeiertag"}}},
    {10, "Nationalfeiertag", Fixed, 5, 3, Only, {"PL"}, BySunday, {}},
    {11, "Befreiungstag", Fixed, 5, 5, Only, {"NL"}, BySunday, {}},
    {12, "Tag des Sieges", Fixed, 5, 8, Only, {"F"}, BySunday, {}},
    {13, "Buss- und Bettag", Easter, 0, 26, Only, {"DK"}, BySunday, {}},
    {14, "Himmelfahrt", Easter, 0, 39, AllExcept, {"L", "PL", "ES", "PO", "IT"}, BySunday,
     {{{"CH"}, "Auffahrt"}}},
    {15, "Pfingstsonntag", Easter, 0, 49, All, {}, Sunday, {}},
    {16, "Pfingstmontag", Easter, 0, 50, AllExcept, {"PL", "ES", "PO"}, Weekday, {}},
    {17, "Fronleichnam", Easter, 0, 60, Only,
     {"BA", "BA2", "BW", "H", "NRW", "RPF", "SL", "S2", "T2", "AT", "PL", "LI", "PO"}, BySunday, {}},
    {18, "Tag der Republik", Fixed, 6, 2, Only, {"IT"}, BySunday, {}},
    {19, "Tag der dän. Verfassung", Fixed, 6, 5, Only, {"DK"}, BySunday, {}},
    {20, "Nationalfeiertag", Fixed, 6, 10, Only, {"PO"}, BySunday, {}},
    {21, "Nationalfeiertag", Fixed, 6, 23, Only, {"L"}, BySunday, {}},
    {22, "Nationalfeiertag", Fixed, 7, 14, Only, {"F"}, BySunday, {}},
    {23, "Nationalfeiertag", Fixed, 7, 21, Only, {"BG"}, BySunday, {}},
    {24, "Bundesfeier", Fixed, 8, 1, Only, {"CH"}, BySunday, {}},
    {25, "Mariae Himmelfahrt", Fixed, 8, 15, Only,
     {"BA2", "SL", "AT", "F", "L", "BG", "PL", "ES", "PO", "IT"}, BySunday, {}},
    {26, "Staatsfeiertag", Fixed, 8, 15, Only, {"LI"}, BySunday, {}},
    {27, "Mariae Geburt", Fixed, 9, 8, Only, {"LI"}, BySunday, {}},
    {28, "Tag der deutschen Einheit", Fixed, 10, 3, AllExcept,
     {"AT", "LI", "CH", "F", "L", "BG", "NL", "DK", "PL", "ES", "PO", "IT"}, BySunday, {}},
    {29, "Tag der Republik", Fixed, 10, 5, Only, {"PO"}, BySunday, {}},
    {30, "Nationalfeiertag", Fixed, 10, 12, Only, {"ES"}, BySunday, {}},
    {31, "Nationalfeiertag", Fixed, 10, 26, Only, {"AT"}, BySunday, {}},
    {32, "Reformationstag", Fixed, 10, 31, Only, {"BR", "ME", "S", "S2", "SA", "T", "T2"},
     BySunday, {}},
    {33, "Allerheiligen", Fixed, 11, 1, Only,
     {"BA", "BA2", "BW", "NRW", "RPF", "SL", "AT", "LI", "F", "L", "BG", "PL", "ES", "PO", "IT"},
     BySunday, {}},
    {34, "Armistice", Fixed, 11, 11, Only, {"F", "BG", "PL"}, BySunday,
     {{{"PL"}, "Unabhängigkeitstag"}}},
    {35, "Buss- und Bettag", BussUndBettag, 0, 0, Only, {"S", "S2"}, BySunday, {}},
    {36, "Unabhängigkeitstag", Fixed, 12, 1, Only, {"PO"}, BySunday, {}},
    {37, "Mariae Empfaengnis", Fixed, 12, 8, Only, {"AT", "LI", "IT", "PO"}, BySunday, {}},
    {38, "Tag der Verfassung", Fixed, 12, 6, Only, {"ES"}, BySunday, {}},
    {39, "Heiligabend", Fixed, 12, 24, All, {}, HalfDay, {}},
    {40, "1. Weihnachtsfeiertag", Fixed, 12, 25, All, {}, BySunday, {{{"AT"}, "Christtag"}}},
    {41, "2. Weihnachtsfeiertag", Fixed, 12, 26, AllExcept, {"F", "BG", "ES", "PO"}, BySunday,
     {{{"AT"}, "Stefanitag"}, {{"CH", "LI", "IT"}, "Stefanstag"}}},
    {42, "Silvester", Fixed, 12, 31, All, {}, HalfDay, {}},
  };
  // clang-format on
  return aRules;
}

}  // namespace

std::vector<THoliday> GHolidayList(int iYear, const std::string& sRegion) {
  return GApplyHolidayRules(Rules(), iYear, sRegion);
}

void GGetFeiertage(int16_t iYear, const std::string& sRegion, std::span<TDateTime> adDates,
                   std::span<std::string> asNames, std::span<std::string> asDayTypes) {
  GFillFeiertage(GHolidayList(iYear, sRegion), "GGetFeiertage", sRegion, adDates, asNames,
                 asDayTypes);
}

const std::vector<std::string>& GKnownRegions() {
  static const std::vector<std::string> asRegions = {
      "B",  "BA", "BA2", "BR", "BW", "H",  "HB", "HH", "ME", "N",  "NRW", "RPF", "S",  "S2", "SA",
      "SL", "T",  "T2",  "AT", "CH", "LI", "F",  "L",  "BG", "NL", "DK",  "PL",  "ES", "PO", "IT"};
  return asRegions;
}

bool GIsKnownRegion(const std::string& sRegion) {
  const auto& as = GKnownRegions();
  return std::find(as.begin(), as.end(), sRegion) != as.end();
}
