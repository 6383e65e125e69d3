#include <gtest/gtest.h>

#include "calendar/Easter.h"
#include "platform/errors/Errors.h"

namespace {

struct TEasterCase {
  int iYear, iMonth, iDay;
};

// Dates of the Gregorian computus as published in Easter tables.
const TEasterCase EASTER_CASES[] = {
    {1, 4, 1},     {1583, 4, 10}, {1600, 4, 2},  {1818, 3, 22}, {1893, 4, 2},  {1894, 3, 25},
    {1943, 4, 25}, {2000, 4, 23}, {2024, 3, 31}, {2038, 4, 25}, {2049, 4, 18}, {2076, 4, 19},
    {2203, 4, 3},  {2204, 4, 22}, {2285, 3, 22}, {9999, 3, 28},
};

TEST(Easter, KnownYears) {
  for (const TEasterCase& c : EASTER_CASES) {
    int iMonth = 0, iDay = 0;
    GEasterSunday(c.iYear, iMonth, iDay);
    EXPECT_EQ(iMonth * 100 + iDay, c.iMonth * 100 + c.iDay) << "year " << c.iYear;
    EXPECT_EQ(GEasterDate(c.iYear), EncodeDate(c.iYear, c.iMonth, c.iDay)) << "year " << c.iYear;
  }
}

// The short formula of the holiday rules, as written there.
void RuleFormulaEaster(int y, int& iMonth, int& iDay) {
  const int a = y % 19;
  const int d = (19 * a + 24) % 30;
  const int e = ((y / 100 + 6 * d - y - y / 4 - y / 400 + 4) % 7 + 7) % 7;
  if (d == 29 && e == 6) {
    iMonth = 4;
    iDay = 19;
    return;
  }
  if (d == 28 && e == 6 && a > 10) {
    iMonth = 4;
    iDay = 18;
    return;
  }
  const int s = d + e + 22;
  if (s <= 31) {
    iMonth = 3;
    iDay = s;
  } else {
    iMonth = 4;
    iDay = s - 31;
  }
}

TEST(Easter, AgreesWithRuleFormulaWhereItHolds) {
  for (int y = 1894; y <= 2203; ++y) {
    int m1 = 0, d1 = 0, m2 = 0, d2 = 0;
    GEasterSunday(y, m1, d1);
    RuleFormulaEaster(y, m2, d2);
    ASSERT_EQ(m1 * 100 + d1, m2 * 100 + d2) << "year " << y;
  }
}

TEST(Easter, RuleFormulaFailsJustOutsideItsRange) {
  for (int y : {1893, 2204}) {
    int m1 = 0, d1 = 0, m2 = 0, d2 = 0;
    GEasterSunday(y, m1, d1);
    RuleFormulaEaster(y, m2, d2);
    EXPECT_NE(m1 * 100 + d1, m2 * 100 + d2) << "year " << y;
  }
}

TEST(Easter, AlwaysBetween22MarchAnd25April) {
  for (int y = 1; y <= 9999; ++y) {
    int m = 0, d = 0;
    GEasterSunday(y, m, d);
    ASSERT_TRUE((m == 3 && d >= 22 && d <= 31) || (m == 4 && d >= 1 && d <= 25)) << y;
    ASSERT_EQ(DayOfTheWeek(GEasterDate(y)), 7) << "not a Sunday in " << y;
  }
}

TEST(Easter, YearOutsideRangeIsAConversionError) {
  for (int y : {0, -1, 10000, 32767}) EXPECT_THROW(GEasterDate(y), EConvertError) << y;
}

}  // namespace
