// The date-time value: encoding and decoding across the whole range, weekdays, the clock.

#include "platform/datetime/DateTime.h"

#include "platform/errors/Errors.h"

#include <gtest/gtest.h>

namespace {

struct TYmd {
  int y, m, d;
  // The == and << operators let EXPECT_EQ compare whole dates and print them as d.m.y.
  bool operator==(const TYmd&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TYmd& v) {
  return os << v.d << '.' << v.m << '.' << v.y;
}

TYmd Ymd(TDateTime dt) {
  // r starts zeroed, so the {0,0,0} expected for out-of-range values holds whether DecodeDate
  // writes zeros or leaves the fields alone.
  TYmd r{};
  DecodeDate(dt, r.y, r.m, r.d);
  return r;
}

std::string Hms(TDateTime dt) {
  int h, n, s, z;
  DecodeTime(dt, h, n, s, z);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", h, n, s, z);
  return buf;
}

// Day 0 is 30.12.1899, so 29.12 is -1 and 1.1.1900 is 2. The cases also cover both ends of the
// range, 1.1.1 and 31.12.9999.
TEST(DateTime, KnownDays) {
  struct {
    TYmd date;
    double dDays;
  } cases[] = {
      {{1899, 12, 30}, 0},    {{1899, 12, 29}, -1},    {{1900, 1, 1}, 2},
      {{2024, 3, 5}, 45356},  {{1, 1, 1}, -693593},    {{9999, 12, 31}, 2958465},
      {{2000, 2, 29}, 36585}, {{1600, 3, 1}, -109511},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.dDays, EncodeDate(c.date.y, c.date.m, c.date.d)) << c.date;
    EXPECT_EQ(c.date, Ymd(c.dDays)) << c.dDays;
  }
}

TEST(DateTime, EveryDayFromYear1To9999RoundTrips) {
  TYmd expected{1, 1, 1};
  int iMismatches = 0;
  // Each day number is checked against a calendar stepped on its own by DaysInMonth. Only the
  // first four mismatches are reported; iMismatches grows only on a mismatch.
  for (int iDay = -693593; iDay <= 2958465; ++iDay) {
    if (Ymd(iDay) != expected && ++iMismatches < 5) ADD_FAILURE() << iDay << " gives " << Ymd(iDay);
    if (++expected.d > DaysInMonth(expected.y, expected.m)) {
      expected.d = 1;
      if (++expected.m > 12) {
        expected.m = 1;
        ++expected.y;
      }
    }
  }
  // The separately stepped calendar must end exactly one day past 31.12.9999, which proves the
  // loop covered the whole range.
  EXPECT_EQ((TYmd{10000, 1, 1}), expected);
}

TEST(DateTime, EncodingChecksItsRanges) {
  // 1900-02-29 is rejected because 1900 is not a leap year, while 2000 is one.
  const int bad[][3] = {{0, 1, 1},     {10000, 1, 1}, {2024, 0, 1},  {2024, 13, 1},
                        {2024, 1, 0},  {2024, 1, 32}, {2023, 2, 29}, {2024, 2, 30},
                        {2024, 4, 31}, {1900, 2, 29}, {-5, 1, 1}};
  for (const auto& b : bad) {
    // The 123 must be left unchanged after each failed TryEncodeDate.
    TDateTime dt = 123;
    EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], dt)) << b[0] << "-" << b[1] << "-" << b[2];
    EXPECT_EQ(123, dt);
    EXPECT_THROW(EncodeDate(b[0], b[1], b[2]), EConvertError);
  }
  const int badTimes[][4] = {
      {24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
  for (const auto& t : badTimes) EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(29, DaysInMonth(2024, 2));
}

TEST(DateTime, TimeOfDayAndMillisecondRounding) {
  struct {
    TDateTime dt;
    TYmd date;
    const char* sTime;
  } cases[] = {
      {EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45), {2024, 3, 5}, "14:07:09.045"},
      {0.5, {1899, 12, 30}, "12:00:00.000"},
      {0.99999999, {1899, 12, 30}, "23:59:59.999"},
      {0.999999999999, {1899, 12, 31}, "00:00:00.000"},  // rounds into the next day
      {45356.9999999999, {2024, 3, 6}, "00:00:00.000"},
      {-1.25, {1899, 12, 29}, "06:00:00.000"},  // before 1899: the fraction's size
      {-0.5, {1899, 12, 30}, "12:00:00.000"},
      {-693593.75, {1, 1, 1}, "18:00:00.000"},
      {-1.999999999999, {1899, 12, 28}, "00:00:00.000"},
      {EncodeTime(23, 59, 59, 999), {1899, 12, 30}, "23:59:59.999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date, Ymd(c.dt)) << c.dt;
    EXPECT_EQ(c.sTime, Hms(c.dt)) << c.dt;
  }
  // A negative date moves further from zero with its time: -1 and 0.25 compose to -1.25. DateOf
  // and TimeOf split it back into -1 and 0.25.
  EXPECT_EQ(-1.25, ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)));
  EXPECT_EQ(-1, DateOf(-1.25));
  EXPECT_EQ(0.25, TimeOf(-1.25));
}

TEST(DateTime, OutsideTheRangeDecodesToZero) {
  // The values just past each end of the range, a huge value and NaN all decode to 0.0.0.
  for (double dt : {-693595.0, 2958467.0, 1e300, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ((TYmd{0, 0, 0}), Ymd(dt)) << dt;
}

TEST(DateTime, Weekdays) {
  struct {
    TYmd date;
    int iDayOfWeek;     // 1 = Sunday
    int iDayOfTheWeek;  // 1 = Monday
  } cases[] = {
      {{1899, 12, 30}, 7, 6}, {{2024, 3, 5}, 3, 2}, {{2024, 3, 10}, 1, 7},
      {{1, 1, 1}, 2, 1},      {{1800, 1, 1}, 4, 3}, {{9999, 12, 31}, 6, 5},
  };
  for (const auto& c : cases) {
    // The 0.75 time part checks that a weekday depends on the date alone, also for dates before
    // day zero such as 1800.
    const TDateTime dt = ComposeDateTime(EncodeDate(c.date.y, c.date.m, c.date.d), 0.75);
    EXPECT_EQ(c.iDayOfWeek, DayOfWeek(dt)) << c.date;
    EXPECT_EQ(c.iDayOfTheWeek, DayOfTheWeek(dt)) << c.date;
  }
}

TEST(DateTime, IncMonthKeepsTheTimeAndClampsTheDay) {
  const TDateTime dt = EncodeDate(2024, 1, 31) + EncodeTime(8, 0, 0, 0);
  // 31 January plus one month is clamped to 29 February in the leap year 2024. Minus two months
  // gives 30 November, and the time of day is kept.
  EXPECT_EQ(EncodeDate(2024, 2, 29) + EncodeTime(8, 0, 0, 0), IncMonth(dt, 1));
  EXPECT_EQ(EncodeDate(2023, 11, 30) + EncodeTime(8, 0, 0, 0), IncMonth(dt, -2));
  EXPECT_EQ(EncodeDate(2025, 1, 31) + EncodeTime(8, 0, 0, 0), IncMonth(dt, 12));
  EXPECT_THROW(IncMonth(EncodeDate(1, 1, 1), -1), EConvertError);
  EXPECT_EQ(2024, YearOf(dt));
}

TEST(DateTime, OneSettableClock) {
  const TDateTime dtFixed = EncodeDate(2049, 6, 1) + EncodeTime(12, 30, 0, 0);
  // SetClock replaces the source of Now and Date. Passing SetClock({}) afterwards brings back the
  // real clock, which the year bounds then check.
  SetClock([&] { return dtFixed; });
  EXPECT_EQ(dtFixed, Now());
  EXPECT_EQ(EncodeDate(2049, 6, 1), Date());
  SetClock({});
  const TDateTime dtReal = Now();
  EXPECT_GE(YearOf(dtReal), 2024);
  EXPECT_LT(YearOf(dtReal), 2049);
  EXPECT_EQ(DateOf(dtReal), Date());
}

}  // namespace
