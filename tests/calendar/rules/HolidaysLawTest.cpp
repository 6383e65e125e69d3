// The holidays by the law of each year: every change of law against the rule book at its
// boundary years, the rule book's list wherever no change is in force, and the date order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/Holidays.h"
#include "calendar/HolidaysLaw.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

std::string Iso(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }

struct TLawCase {
  const char* pszRegion;
  int iYear;
  const char* pszName;  // UTF-8
  const char* pszDate;  // nullptr: no holiday of that name in that year
  const char* pszDayType;
};

// Each change at the last year before it and the first year in force (and, for a change
// that ends, the first year after it).
TEST(HolidaysLaw, EveryChangeAtItsBoundaryYears) {
  const std::vector<TLawCase> aCases = {
      // Reformationstag: every German region in 2017 only; HB, HH, N and SH from 2018.
      {"BA", 2016, "Reformationstag", nullptr, nullptr},
      {"BA", 2017, "Reformationstag", "2017-10-31", "F001"},
      {"BA", 2018, "Reformationstag", nullptr, nullptr},
      {"B", 2017, "Reformationstag", "2017-10-31", "F001"},
      {"B", 2018, "Reformationstag", nullptr, nullptr},
      {"NRW", 2017, "Reformationstag", "2017-10-31", "F001"},
      {"HB", 2016, "Reformationstag", nullptr, nullptr},
      {"HB", 2017, "Reformationstag", "2017-10-31", "F001"},
      {"HB", 2018, "Reformationstag", "2018-10-31", "F001"},
      {"HH", 2018, "Reformationstag", "2018-10-31", "F001"},
      {"N", 2016, "Reformationstag", nullptr, nullptr},
      {"N", 2018, "Reformationstag", "2018-10-31", "F001"},
      {"SH", 2016, "Reformationstag", nullptr, nullptr},
      {"SH", 2017, "Reformationstag", "2017-10-31", "F001"},
      {"SH", 2018, "Reformationstag", "2018-10-31", "F001"},
      {"BR", 1991, "Reformationstag", "1991-10-31", "F001"},
      // Internationaler Frauentag: B from 2019, ME from 2023.
      {"B", 2018, "Internationaler Frauentag", nullptr, nullptr},
      {"B", 2019, "Internationaler Frauentag", "2019-03-08", "F001"},
      {"B", 2026, "Internationaler Frauentag", "2026-03-08", "F002"},
      {"ME", 2022, "Internationaler Frauentag", nullptr, nullptr},
      {"ME", 2023, "Internationaler Frauentag", "2023-03-08", "F001"},
      // Weltkindertag: T and T2 from 2019.
      {"T", 2018, "Weltkindertag", nullptr, nullptr},
      {"T", 2019, "Weltkindertag", "2019-09-20", "F001"},
      {"T2", 2018, "Weltkindertag", nullptr, nullptr},
      {"T2", 2019, "Weltkindertag", "2019-09-20", "F001"},
      // Tag der Befreiung, 8 May: B in 2020 and 2025 only.
      {"B", 2019, "Tag der Befreiung", nullptr, nullptr},
      {"B", 2020, "Tag der Befreiung", "2020-05-08", "F001"},
      {"B", 2021, "Tag der Befreiung", nullptr, nullptr},
      {"B", 2024, "Tag der Befreiung", nullptr, nullptr},
      {"B", 2025, "Tag der Befreiung", "2025-05-08", "F001"},
      {"B", 2026, "Tag der Befreiung", nullptr, nullptr},
      // B: 17 June 2028 once.
      {"B", 2027, "Jahrestag des Volksaufstands", nullptr, nullptr},
      {"B", 2028, "Jahrestag des Volksaufstands", "2028-06-17", "F001"},
      {"B", 2029, "Jahrestag des Volksaufstands", nullptr, nullptr},
      // L: Himmelfahrt in every year; Europatag from 2019.
      {"L", 1991, "Himmelfahrt", "1991-05-09", "F001"},
      {"L", 2024, "Himmelfahrt", "2024-05-09", "F001"},
      {"L", 2018, "Europatag", nullptr, nullptr},
      {"L", 2019, "Europatag", "2019-05-09", "F001"},
      // NL: 30 April, the Saturday before when it is a Sunday (since 1980); Königstag on
      // 27 April, or the 26th before a Sunday, from 2014.
      {"NL", 1991, "Königinnentag", "1991-04-30", "F001"},
      {"NL", 1995, "Königinnentag", "1995-04-29", "F001"},
      {"NL", 2013, "Königinnentag", "2013-04-30", "F001"},
      {"NL", 2014, "Königinnentag", nullptr, nullptr},
      {"NL", 2013, "Königstag", nullptr, nullptr},
      {"NL", 2014, "Königstag", "2014-04-26", "F001"},
      {"NL", 2015, "Königstag", "2015-04-27", "F001"},
      // DK: the Easter + 26 day until 2023.
      {"DK", 2023, "Buss- und Bettag", "2023-05-05", "F001"},
      {"DK", 2024, "Buss- und Bettag", nullptr, nullptr},
      // PL: Heiligabend a full holiday from 2025.
      {"PL", 2024, "Heiligabend", "2024-12-24", "F003"},
      {"PL", 2025, "Heiligabend", "2025-12-24", "F001"},
      {"PL", 2028, "Heiligabend", "2028-12-24", "F002"},
      {"BA", 2025, "Heiligabend", "2025-12-24", "F003"},
      // ES: Mariae Empfaengnis in every year.
      {"ES", 1991, "Mariae Empfaengnis", "1991-12-08", "F002"},
      {"ES", 2024, "Mariae Empfaengnis", "2024-12-08", "F002"},
      // IT: no Karfreitag and no Pfingstmontag; San Francesco from 2026.
      {"IT", 1991, "Karfreitag", nullptr, nullptr},
      {"IT", 2024, "Karfreitag", nullptr, nullptr},
      {"IT", 2024, "Pfingstmontag", nullptr, nullptr},
      {"IT", 2025, "Hl. Franz von Assisi", nullptr, nullptr},
      {"IT", 2026, "Hl. Franz von Assisi", "2026-10-04", "F002"},
      // DK: Grundlovsdag is no public holiday in any year.
      {"DK", 1991, "Tag der dän. Verfassung", nullptr, nullptr},
      {"DK", 2024, "Tag der dän. Verfassung", nullptr, nullptr},
      // PL: Hl. Drei Könige from 2011; 12 November 2018 once.
      {"PL", 2010, "Hl. Drei Könige", nullptr, nullptr},
      {"PL", 2011, "Hl. Drei Könige", "2011-01-06", "F001"},
      {"PL", 2017, "100 Jahre Unabhängigkeit", nullptr, nullptr},
      {"PL", 2018, "100 Jahre Unabhängigkeit", "2018-11-12", "F001"},
      {"PL", 2018, "Unabhängigkeitstag", "2018-11-11", "F002"},
      {"PL", 2019, "100 Jahre Unabhängigkeit", nullptr, nullptr},
      // PO: four holidays suspended from 2013 to 2015.
      {"PO", 2012, "Fronleichnam", "2012-06-07", "F001"},
      {"PO", 2013, "Fronleichnam", nullptr, nullptr},
      {"PO", 2015, "Fronleichnam", nullptr, nullptr},
      {"PO", 2016, "Fronleichnam", "2016-05-26", "F001"},
      {"PO", 2012, "Tag der Republik", "2012-10-05", "F001"},
      {"PO", 2013, "Tag der Republik", nullptr, nullptr},
      {"PO", 2015, "Tag der Republik", nullptr, nullptr},
      {"PO", 2016, "Tag der Republik", "2016-10-05", "F001"},
      {"PO", 2012, "Allerheiligen", "2012-11-01", "F001"},
      {"PO", 2013, "Allerheiligen", nullptr, nullptr},
      {"PO", 2015, "Allerheiligen", nullptr, nullptr},
      {"PO", 2016, "Allerheiligen", "2016-11-01", "F001"},
      {"PO", 2012, "Unabhängigkeitstag", "2012-12-01", "F001"},
      {"PO", 2013, "Unabhängigkeitstag", nullptr, nullptr},
      {"PO", 2015, "Unabhängigkeitstag", nullptr, nullptr},
      {"PO", 2016, "Unabhängigkeitstag", "2016-12-01", "F001"},
      {"PO", 2014, "Mariae Empfaengnis", "2014-12-08", "F001"},
      // IT: 17 March 2011 once; 2 June not before 2001.
      {"IT", 2010, "150 Jahre Einheit Italiens", nullptr, nullptr},
      {"IT", 2011, "150 Jahre Einheit Italiens", "2011-03-17", "F001"},
      {"IT", 2012, "150 Jahre Einheit Italiens", nullptr, nullptr},
      {"IT", 1991, "Tag der Republik", nullptr, nullptr},
      {"IT", 2000, "Tag der Republik", nullptr, nullptr},
      {"IT", 2001, "Tag der Republik", "2001-06-02", "F001"},
      // Buss- und Bettag: every German region until 1994, from 1995 Saxony only.
      {"BA", 1991, "Buss- und Bettag", "1991-11-20", "F001"},
      {"BA", 1994, "Buss- und Bettag", "1994-11-16", "F001"},
      {"BA", 1995, "Buss- und Bettag", nullptr, nullptr},
      {"B", 1994, "Buss- und Bettag", "1994-11-16", "F001"},
      {"B", 1995, "Buss- und Bettag", nullptr, nullptr},
      {"SH", 1994, "Buss- und Bettag", "1994-11-16", "F001"},
      {"SH", 1995, "Buss- und Bettag", nullptr, nullptr},
      {"XYZ", 1994, "Buss- und Bettag", "1994-11-16", "F001"},
      {"XYZ", 1995, "Buss- und Bettag", nullptr, nullptr},
      {"S", 1994, "Buss- und Bettag", "1994-11-16", "F001"},
      {"S", 1995, "Buss- und Bettag", "1995-11-22", "F001"},
      {"S2", 1995, "Buss- und Bettag", "1995-11-22", "F001"},
      {"AT", 1994, "Buss- und Bettag", nullptr, nullptr},
      // CH: Bundesfeier from 1994.
      {"CH", 1993, "Bundesfeier", nullptr, nullptr},
      {"CH", 1994, "Bundesfeier", "1994-08-01", "F001"},
  };
  for (const TLawCase& c : aCases) {
    const std::string sWhat =
        std::string(c.pszRegion) + " " + std::to_string(c.iYear) + " " + c.pszName;
    std::vector<const THoliday*> aFound;
    const std::vector<THoliday> aList = GHolidayLawList(c.iYear, c.pszRegion);
    for (const THoliday& day : aList)
      if (ToUtf8(day.sName) == c.pszName) aFound.push_back(&day);
    if (!c.pszDate) {
      EXPECT_TRUE(aFound.empty()) << sWhat << " on " << Iso(aFound[0]->dDate);
      continue;
    }
    ASSERT_EQ(aFound.size(), 1u) << sWhat;
    EXPECT_EQ(Iso(aFound[0]->dDate), c.pszDate) << sWhat;
    EXPECT_EQ(aFound[0]->sDayType, c.pszDayType) << sWhat;
  }
}

std::vector<THoliday> BookInDateOrder(int iYear, const std::string& sRegion) {
  std::vector<THoliday> aList = GHolidayList(iYear, sRegion);
  std::stable_sort(aList.begin(), aList.end(),
                   [](const THoliday& a, const THoliday& b) { return a.dDate < b.dDate; });
  return aList;
}

void ExpectSameAsBook(int iYear, const std::string& sRegion) {
  const std::vector<THoliday> aBook = BookInDateOrder(iYear, sRegion);
  const std::vector<THoliday> aLaw = GHolidayLawList(iYear, sRegion);
  ASSERT_EQ(aLaw.size(), aBook.size()) << sRegion << " " << iYear;
  for (size_t i = 0; i < aBook.size(); ++i) {
    EXPECT_EQ(Iso(aLaw[i].dDate), Iso(aBook[i].dDate)) << sRegion << " " << iYear << " #" << i;
    EXPECT_EQ(aLaw[i].sName, aBook[i].sName) << sRegion << " " << iYear << " #" << i;
    EXPECT_EQ(aLaw[i].sDayType, aBook[i].sDayType) << sRegion << " " << iYear << " #" << i;
    EXPECT_EQ(aLaw[i].iRule, aBook[i].iRule) << sRegion << " " << iYear << " #" << i;
  }
}

// Where no change is in force, the law is the rule book in date order.
TEST(HolidaysLaw, TheRuleBookWhereNoChangeIsInForce) {
  const int iFirst = HOLIDAYS_LAW_FIRST_YEAR;
  for (const char* pszRegion : {"S", "S2", "AT", "LI", "F", "BG"})
    for (int iYear = iFirst; iYear <= 2200; ++iYear) ExpectSameAsBook(iYear, pszRegion);
  // After the Buss- und Bettag of every German region (1994), the Bundesfeier (1994).
  for (const char* pszRegion : {"BR", "SA", "XYZ"})
    for (int iYear = 1995; iYear <= 2200; ++iYear) ExpectSameAsBook(iYear, pszRegion);
  for (int iYear = 1994; iYear <= 2200; ++iYear) ExpectSameAsBook(iYear, "CH");
  // Around the suspended years.
  for (int iYear = iFirst; iYear <= 2200; ++iYear)
    if (iYear < 2013 || iYear > 2015) ExpectSameAsBook(iYear, "PO");
  for (const char* pszRegion : {"B", "BA", "BA2", "BW", "H", "HB", "HH", "ME", "N", "NRW", "RPF",
                                "SL", "T", "T2", "SH", "PL"})
    ExpectSameAsBook(2016, pszRegion);
  ExpectSameAsBook(2024, "PL");
}

// Grundlovsdag apart, DK is the rule book until the Easter + 26 day ends (2023).
TEST(HolidaysLaw, DenmarkIsTheRuleBookWithoutGrundlovsdag) {
  for (int iYear : {HOLIDAYS_LAW_FIRST_YEAR, 2016, 2023}) {
    std::vector<THoliday> aBook = BookInDateOrder(iYear, "DK");
    std::erase_if(aBook, [](const THoliday& day) { return day.iRule == 19; });
    const std::vector<THoliday> aLaw = GHolidayLawList(iYear, "DK");
    ASSERT_EQ(aLaw.size(), aBook.size()) << iYear;
    for (size_t i = 0; i < aBook.size(); ++i) EXPECT_EQ(aLaw[i].sName, aBook[i].sName) << iYear;
  }
}

// The law set claims the years from 1991 on and refuses earlier ones instead of guessing.
TEST(HolidaysLaw, ClaimsTheYearsFromItsFirst) {
  const struct {
    int iYear;
    bool bClaimed;
  } aCases[] = {{1, false},   {1900, false}, {1990, false}, {1991, true},
                {2030, true}, {9999, true},  {10000, false}};
  for (const auto& c : aCases) {
    EXPECT_EQ(GHolidayLawClaims(c.iYear), c.bClaimed) << c.iYear;
    if (c.bClaimed)
      EXPECT_FALSE(GHolidayLawList(c.iYear, "B").empty()) << c.iYear;
    else
      EXPECT_THROW(GHolidayLawList(c.iYear, "B"), EConvertError) << c.iYear;
  }
  EXPECT_EQ(HOLIDAYS_LAW_FIRST_YEAR, 1991);
  try {
    GHolidayLawList(1990, "BA");
    ADD_FAILURE() << "1990 was answered";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), Cp1252("Feiertage nach Gesetz gibt es erst ab 1991, nicht für 1990"));
  }
}

// Date order, and the most holidays a region has (the room GGetFeiertageGesetz's arrays need),
// for every region of the law in every year a calendar is likely to be asked for.
TEST(HolidaysLaw, DateOrderAndTheMostHolidays) {
  size_t nMost = 0;
  for (const std::string& sRegion : GKnownLawRegions())
    for (int iYear = HOLIDAYS_LAW_FIRST_YEAR; iYear <= 2200; ++iYear) {
      const std::vector<THoliday> aList = GHolidayLawList(iYear, sRegion);
      nMost = std::max(nMost, aList.size());
      EXPECT_TRUE(
          std::is_sorted(aList.begin(), aList.end(),
                         [](const THoliday& a, const THoliday& b) { return a.dDate < b.dDate; }))
          << sRegion << " " << iYear;
    }
  EXPECT_EQ(nMost, static_cast<size_t>(HOLIDAYS_LAW_MAX));
  EXPECT_EQ(GHolidayLawList(2017, "BA2").size(), static_cast<size_t>(HOLIDAYS_LAW_MAX));
}

TEST(HolidaysLaw, RegionCodes) {
  EXPECT_TRUE(GIsKnownLawRegion("SH"));
  EXPECT_FALSE(GIsKnownRegion("SH"));
  for (const std::string& sRegion : GKnownRegions()) EXPECT_TRUE(GIsKnownLawRegion(sRegion));
  EXPECT_EQ(GKnownLawRegions().size(), GKnownRegions().size() + 1);
  EXPECT_FALSE(GIsKnownLawRegion("sh"));
}

// BA2 in 2017 has the most holidays: the arrays hold them and the terminator exactly.
TEST(GGetFeiertageGesetz, HandsTheLawListOverInTheArrays) {
  constexpr size_t nSlots = HOLIDAYS_LAW_MAX + 1;
  TDateTime adDates[nSlots] = {};
  std::string asNames[nSlots], asTypes[nSlots];
  GGetFeiertageGesetz(2017, "BA2", adDates, asNames, asTypes);
  std::vector<std::string> asGot, asWant;
  for (size_t i = 0; i < nSlots && adDates[i] != 0.0; ++i)
    asGot.push_back(Iso(adDates[i]) + ";" + asTypes[i] + ";" + asNames[i]);
  for (const THoliday& day : GHolidayLawList(2017, "BA2"))
    asWant.push_back(Iso(day.dDate) + ";" + day.sDayType + ";" + day.sName);
  EXPECT_EQ(asGot, asWant);
  EXPECT_EQ(asNames[HOLIDAYS_LAW_MAX], "0");
  EXPECT_EQ(asTypes[HOLIDAYS_LAW_MAX], "0");

  try {
    GGetFeiertageGesetz(2017, "BA2", std::span(adDates, HOLIDAYS_LAW_MAX), asNames, asTypes);
    ADD_FAILURE() << "arrays one entry short were taken";
  } catch (const EInvalidOperation& e) {
    EXPECT_NE(e.Message().find("GGetFeiertageGesetz"), std::string::npos) << e.Message();
  }
  EXPECT_THROW(GGetFeiertageGesetz(0, "B", adDates, asNames, asTypes), EConvertError);
  // A year before the law set leaves the arrays as they were.
  EXPECT_THROW(GGetFeiertageGesetz(1990, "B", adDates, asNames, asTypes), EConvertError);
  EXPECT_EQ(Iso(adDates[0]), "2017-01-01");
}

}  // namespace
