#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calendar/Holidays.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

std::string Iso(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }

std::vector<int> RulesOf(int iYear, const std::string& sRegion) {
  std::vector<int> ai;
  for (const THoliday& day : GHolidayList(iYear, sRegion)) ai.push_back(day.iRule);
  return ai;
}

std::vector<int> Plus(std::vector<int> aBase, std::initializer_list<int> aMore) {
  aBase.insert(aBase.end(), aMore);
  std::sort(aBase.begin(), aBase.end());
  return aBase;
}

const std::vector<int> BASE = {1, 4, 5, 6, 9, 14, 15, 16, 28, 39, 40, 41, 42};

// The list of every region, as the rule book states it.
TEST(Holidays, RulesPerRegion) {
  // clang-format off
  const std::map<std::string, std::vector<int>> aExpected = {
      {"B", BASE}, {"HB", BASE}, {"HH", BASE}, {"N", BASE}, {"XYZ", BASE},
      {"BA", Plus(BASE, {2, 17, 33})}, {"BW", Plus(BASE, {2, 17, 33})},
      {"BA2", Plus(BASE, {2, 17, 25, 33})},
      {"BR", Plus(BASE, {32})}, {"ME", Plus(BASE, {32})}, {"T", Plus(BASE, {32})},
      {"H", Plus(BASE, {17})},
      {"NRW", Plus(BASE, {17, 33})}, {"RPF", Plus(BASE, {17, 33})},
      {"S", Plus(BASE, {32, 35})}, {"S2", Plus(BASE, {17, 32, 35})},
      {"SA", Plus(BASE, {2, 32})}, {"SL", Plus(BASE, {17, 25, 33})},
      {"T2", Plus(BASE, {17, 32})},
      {"AT", {1, 2, 5, 6, 9, 14, 15, 16, 17, 25, 31, 33, 37, 39, 40, 41, 42}},
      {"CH", {1, 4, 5, 6, 14, 15, 16, 24, 39, 40, 41, 42}},
      {"LI", {1, 2, 5, 6, 9, 14, 15, 16, 17, 26, 27, 33, 37, 39, 40, 41, 42}},
      {"F", {1, 5, 6, 9, 12, 14, 15, 16, 22, 25, 33, 34, 39, 40, 42}},
      {"L", {1, 5, 6, 9, 15, 16, 21, 25, 33, 39, 40, 41, 42}},
      {"BG", {1, 5, 6, 9, 14, 15, 16, 23, 25, 33, 34, 39, 40, 42}},
      {"NL", {1, 4, 5, 6, 8, 11, 14, 15, 16, 39, 40, 41, 42}},
      {"DK", {1, 3, 4, 5, 6, 13, 14, 15, 16, 19, 39, 40, 41, 42}},
      {"PL", {1, 2, 5, 6, 9, 10, 15, 17, 25, 33, 34, 39, 40, 41, 42}},
      {"ES", {1, 2, 3, 4, 5, 9, 15, 25, 30, 33, 38, 39, 40, 42}},
      {"PO", {1, 4, 5, 7, 9, 15, 17, 20, 25, 29, 33, 36, 37, 39, 40, 42}},
      {"IT", {1, 2, 4, 5, 6, 7, 9, 15, 16, 18, 25, 33, 37, 39, 40, 41, 42}},
  };
  // clang-format on
  for (const std::string& sRegion : GKnownRegions())
    EXPECT_TRUE(aExpected.count(sRegion)) << "no expectation for " << sRegion;
  for (const auto& [sRegion, aRows] : aExpected) {
    // Output follows the rule book's row order, whatever the dates.
    EXPECT_EQ(RulesOf(2024, sRegion), aRows) << sRegion;
    EXPECT_LE(aRows.size(), static_cast<size_t>(HOLIDAYS_MAX)) << sRegion;
  }
}

TEST(Holidays, CodesAreComparedExactly) {
  for (const char* psz : {"ba", "BA ", " BA", "B'A", "BA;", "", "bA2"})
    EXPECT_EQ(RulesOf(2024, psz), BASE) << "'" << psz << "'";
}

struct TDayCase {
  const char* pszDate;
  const char* pszName;  // UTF-8
  const char* pszDayType;
};

void ExpectList(int iYear, const std::string& sRegion, const std::vector<TDayCase>& aCases) {
  const std::vector<THoliday> aList = GHolidayList(iYear, sRegion);
  ASSERT_EQ(aList.size(), aCases.size()) << sRegion;
  for (size_t i = 0; i < aCases.size(); ++i) {
    EXPECT_EQ(Iso(aList[i].dDate), aCases[i].pszDate) << sRegion << " #" << i;
    EXPECT_EQ(ToUtf8(aList[i].sName), aCases[i].pszName) << sRegion << " #" << i;
    EXPECT_EQ(aList[i].sDayType, aCases[i].pszDayType) << sRegion << " #" << i;
    EXPECT_EQ(aList[i].dDate, DateOf(aList[i].dDate)) << "not at midnight";
  }
}

TEST(Holidays, Bavaria2024) {
  ExpectList(2024, "BA",
             {{"2024-01-01", "Neujahr", "F001"},
              {"2024-01-06", "Hl. Drei Könige", "F001"},
              {"2024-03-29", "Karfreitag", "F001"},
              {"2024-03-31", "Ostersonntag", "F002"},
              {"2024-04-01", "Ostermontag", "F001"},
              {"2024-05-01", "Tag der Arbeit", "F001"},
              {"2024-05-09", "Himmelfahrt", "F001"},
              {"2024-05-19", "Pfingstsonntag", "F002"},
              {"2024-05-20", "Pfingstmontag", "F001"},
              {"2024-05-30", "Fronleichnam", "F001"},
              {"2024-10-03", "Tag der deutschen Einheit", "F001"},
              {"2024-11-01", "Allerheiligen", "F001"},
              {"2024-12-24", "Heiligabend", "F003"},
              {"2024-12-25", "1. Weihnachtsfeiertag", "F001"},
              {"2024-12-26", "2. Weihnachtsfeiertag", "F001"},
              {"2024-12-31", "Silvester", "F003"}});
}

TEST(Holidays, Austria2025NamesAndSundays) {
  ExpectList(2025, "AT",
             {{"2025-01-01", "Neujahr", "F001"},
              {"2025-01-06", "Hl. Drei Könige", "F001"},
              {"2025-04-20", "Ostersonntag", "F002"},
              {"2025-04-21", "Ostermontag", "F001"},
              {"2025-05-01", "Staatsfeiertag", "F001"},
              {"2025-05-29", "Himmelfahrt", "F001"},
              {"2025-06-08", "Pfingstsonntag", "F002"},
              {"2025-06-09", "Pfingstmontag", "F001"},
              {"2025-06-19", "Fronleichnam", "F001"},
              {"2025-08-15", "Mariae Himmelfahrt", "F001"},
              {"2025-10-26", "Nationalfeiertag", "F002"},
              {"2025-11-01", "Allerheiligen", "F001"},
              {"2025-12-08", "Mariae Empfaengnis", "F001"},
              {"2025-12-24", "Heiligabend", "F003"},
              {"2025-12-25", "Christtag", "F001"},
              {"2025-12-26", "Stefanitag", "F001"},
              {"2025-12-31", "Silvester", "F003"}});
}

// Names that depend on the region, and the table order against the date order.
TEST(Holidays, RegionalNamesAndOrder) {
  struct TCase {
    const char* pszRegion;
    int iRule;
    const char* pszName;
  } aCases[] = {
      {"CH", 14, "Auffahrt"},
      {"CH", 41, "Stefanstag"},
      {"LI", 41, "Stefanstag"},
      {"IT", 41, "Stefanstag"},
      {"LI", 26, "Staatsfeiertag"},
      {"PL", 34, "Unabhängigkeitstag"},
      {"F", 34, "Armistice"},
      {"BG", 34, "Armistice"},
      {"DK", 13, "Buss- und Bettag"},
      {"DK", 19, "Tag der dän. Verfassung"},
      {"NL", 8, "Königinnentag"},
      {"DK", 3, "Gründonnerstag"},
      {"N", 9, "Tag der Arbeit"},
      {"N", 40, "1. Weihnachtsfeiertag"},
      {"N", 41, "2. Weihnachtsfeiertag"},
  };
  for (const TCase& c : aCases) {
    bool bFound = false;
    for (const THoliday& day : GHolidayList(2024, c.pszRegion))
      if (day.iRule == c.iRule) {
        bFound = true;
        EXPECT_EQ(ToUtf8(day.sName), c.pszName) << c.pszRegion << " rule " << c.iRule;
      }
    EXPECT_TRUE(bFound) << c.pszRegion << " rule " << c.iRule;
  }
  const std::vector<THoliday> aEs = GHolidayList(2024, "ES");
  ASSERT_GE(aEs.size(), 4u);
  EXPECT_EQ(Iso(aEs[aEs.size() - 4].dDate), "2024-12-06");  // row 38 after row 33
}

TEST(Holidays, DayTypeEdgeCases) {
  struct TCase {
    int iYear;
    const char* pszRegion;
    const char* pszDate;
    const char* pszDayType;
  } aCases[] = {
      {2023, "N", "2023-01-01", "F001"},  // Neujahr on a Sunday stays F001
      {2023, "N", "2023-12-24", "F003"},  // Heiligabend on a Sunday
      {2023, "N", "2023-12-31", "F003"},  // Silvester on a Sunday
      {2022, "N", "2022-12-25", "F002"},  // 1. Weihnachtsfeiertag on a Sunday
      {2022, "N", "2022-12-26", "F001"},
      {2020, "NRW", "2020-11-01", "F002"},  // Allerheiligen on a Sunday
      {2049, "N", "2049-04-18", "F002"},    // Easter on 18 April
      {2049, "N", "2049-04-16", "F001"},
      {2076, "N", "2076-04-19", "F002"},  // Easter on 19 April
      {2023, "S", "2023-11-22", "F001"},  // Buss- und Bettag
      {2024, "S", "2024-11-20", "F001"},
      {2025, "S2", "2025-11-19", "F001"},
      {2032, "S", "2032-11-17", "F001"},
      {2026, "S", "2026-11-18", "F001"},
  };
  for (const TCase& c : aCases) {
    bool bFound = false;
    for (const THoliday& day : GHolidayList(c.iYear, c.pszRegion))
      if (Iso(day.dDate) == c.pszDate) {
        bFound = true;
        EXPECT_EQ(day.sDayType, c.pszDayType) << c.pszRegion << " " << c.pszDate;
      }
    EXPECT_TRUE(bFound) << c.pszRegion << " " << c.pszDate;
  }
}

TEST(Holidays, BussUndBettagIsTheWednesdayBetween16And22November) {
  for (int iYear = 1; iYear <= 9999; iYear += 7) {
    const std::vector<THoliday> aList = GHolidayList(iYear, "S");
    const THoliday* pDay = nullptr;
    for (const THoliday& day : aList)
      if (day.iRule == 35) pDay = &day;
    ASSERT_NE(pDay, nullptr);
    int y = 0, m = 0, d = 0;
    DecodeDate(pDay->dDate, y, m, d);
    ASSERT_EQ(DayOfTheWeek(pDay->dDate), 3) << iYear;
    ASSERT_TRUE(y == iYear && m == 11 && d >= 16 && d <= 22) << Iso(pDay->dDate);
  }
}

TEST(GGetFeiertage, FillsArraysWithTerminatorAndLeavesTheRest) {
  TDateTime adDates[31];
  std::string asNames[31], asTypes[31];
  for (int i = 0; i < 31; ++i) {
    adDates[i] = 12345.0;
    asNames[i] = "untouched";
    asTypes[i] = "X";
  }
  GGetFeiertage(2025, "AT", adDates, asNames, asTypes);
  const std::vector<THoliday> aList = GHolidayList(2025, "AT");
  ASSERT_EQ(aList.size(), 17u);
  for (size_t i = 0; i < aList.size(); ++i) {
    EXPECT_EQ(adDates[i], aList[i].dDate);
    EXPECT_EQ(asNames[i], aList[i].sName);
    EXPECT_EQ(asTypes[i], aList[i].sDayType);
  }
  EXPECT_EQ(adDates[17], 0.0);
  EXPECT_EQ(asNames[17], "0");
  EXPECT_EQ(asTypes[17], "0");
  EXPECT_EQ(adDates[18], 12345.0);
  EXPECT_EQ(asNames[18], "untouched");
  EXPECT_EQ(asTypes[18], "X");
}

TEST(GGetFeiertage, RefusesArraysTooShortAndYearsOutOfRange) {
  TDateTime adDates[18] = {};
  std::string asNames[18], asTypes[18];
  // 16 holidays of BA need 17 entries: exactly enough, one fewer is refused.
  EXPECT_NO_THROW(GGetFeiertage(2024, "BA", std::span(adDates, 17), std::span(asNames, 17),
                                std::span(asTypes, 17)));
  EXPECT_EQ(asNames[16], "0");
  asNames[0] = "keep";
  EXPECT_THROW(GGetFeiertage(2024, "BA", std::span(adDates, 16), asNames, asTypes),
               EInvalidOperation);
  EXPECT_THROW(GGetFeiertage(2024, "BA", adDates, asNames, std::span(asTypes, 3)),
               EInvalidOperation);
  for (int16_t iYear : {int16_t(0), int16_t(-5), int16_t(10000), int16_t(32767)})
    EXPECT_THROW(GGetFeiertage(iYear, "BA", adDates, asNames, asTypes), EConvertError) << iYear;
  EXPECT_EQ(asNames[0], "keep");
}

TEST(Holidays, ExtremeYears) {
  EXPECT_EQ(Iso(GHolidayList(1, "BA")[0].dDate), "0001-01-01");
  const std::vector<THoliday> a = GHolidayList(9999, "S");
  EXPECT_EQ(Iso(a.back().dDate), "9999-12-31");
}

}  // namespace
