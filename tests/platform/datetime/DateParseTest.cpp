// Reading dates and times typed by people.

#include "platform/datetime/DateTime.h"

#include "platform/errors/Errors.h"

#include <gtest/gtest.h>

namespace {

class CDateParseTest : public testing::Test {
protected:
  void SetUp() override {
    // The clock is fixed at noon on 15.6.2026. A date typed without a year takes 2026, and
    // two-digit years are placed around this date: in the table below, 75 gives 2075 and 76 gives
    // 1976.
    SetClock([] { return EncodeDate(2026, 6, 15) + 0.5; });
  }
};

TEST_F(CDateParseTest, DatesTable) {
  // clang-format off
  struct {
    const char* s;
    // Some cases are worth noting. A three-digit year such as "024" is taken as written, giving
    // year 24. A single-digit "1" gives 2001.
    int y, m, d;   // y = 0: no date
  } cases[] = {
      {"5.3.2024", 2024, 3, 5},   {"05.03.2024", 2024, 3, 5}, {" 5.3.2024 ", 2024, 3, 5},
      {"5. 3. 2024", 2024, 3, 5}, {"5.3", 2026, 3, 5},        {"05.03.24", 2024, 3, 5},
      {"5.3.75", 2075, 3, 5},     {"5.3.76", 1976, 3, 5},     {"5.3.80", 1980, 3, 5},
      {"5.3.00", 2000, 3, 5},     {"5.3.024", 24, 3, 5},      {"29.02.2024", 2024, 2, 29},
      {"1.1.1", 2001, 1, 1},      {"31.12.9999", 9999, 12, 31},
      {"31.02.2024", 0, 0, 0},    {"29.02.2023", 0, 0, 0},    {"0.1.2024", 0, 0, 0},
      {"5.13.2024", 0, 0, 0},     {"5", 0, 0, 0},             {"5.3.", 0, 0, 0},
      {"5/3/2024", 0, 0, 0},      {"", 0, 0, 0},              {"a.b.c", 0, 0, 0},
      {"5.3.2024 x", 0, 0, 0},    {"5.3.20241", 0, 0, 0},     {"-5.3.2024", 0, 0, 0},
      {"12.2024", 0, 0, 0},       {"1.1.0000", 0, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The -7 must survive every failed parse, which shows that TryStrToDate writes dt only on
    // success.
    TDateTime dt = -7;
    const bool bOk = TryStrToDate(c.s, dt);
    EXPECT_EQ(c.y != 0, bOk) << "'" << c.s << "'";
    if (c.y != 0 && bOk) {
      EXPECT_EQ(EncodeDate(c.y, c.m, c.d), dt) << c.s;
    }
    if (!bOk) {
      EXPECT_EQ(-7, dt) << c.s;
    }
  }
}

TEST_F(CDateParseTest, ErrorTextQuotesTheInput) {
  try {
    StrToDate("31.02.");
    FAIL();
  } catch (const EConvertError& e) {
    // The expected text is written as UTF-8 and converted with Cp1252 before it is compared with
    // the message.
    EXPECT_EQ(Cp1252("'31.02.' ist kein gültiges Datum"), e.Message());
  }
}

TEST_F(CDateParseTest, CenturyWindowZeroMeansTheCurrentCentury) {
  // With a window of 0, a two-digit year stays in the clock's century, so "80" becomes 2080
  // instead of the 1980 seen in the table.
  FormatSettings().TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(EncodeDate(2080, 3, 5), StrToDate("5.3.80"));
}

TEST_F(CDateParseTest, OrderAndSeparatorFromTheSettings) {
  // The field order comes from ShortDateFormat and the separator from DateSeparator. Once both are
  // changed, the dotted form used elsewhere is rejected.
  FormatSettings().ShortDateFormat = "mm/dd/yyyy";
  FormatSettings().DateSeparator = '/';
  EXPECT_EQ(EncodeDate(2024, 3, 5), StrToDate("3/5/2024"));
  EXPECT_EQ(EncodeDate(2026, 3, 5), StrToDate("3/5"));
  FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  FormatSettings().DateSeparator = '-';
  EXPECT_EQ(EncodeDate(2024, 3, 5), StrToDate("2024-3-5"));
  EXPECT_THROW(StrToDate("5.3.2024"), EConvertError);
}

TEST_F(CDateParseTest, TimesAndDateTimes) {
  EXPECT_EQ(EncodeTime(14, 7, 0, 0), StrToTime("14:07"));
  EXPECT_EQ(EncodeTime(14, 7, 9, 0), StrToTime("14:07:09"));
  EXPECT_EQ(EncodeTime(14, 7, 9, 45), StrToTime("14:07:09.045"));
  // Digits after the point are a fraction of a second, not a count of milliseconds: ".5" is 500 ms
  // and ".045" is 45 ms.
  EXPECT_EQ(EncodeTime(14, 7, 9, 500), StrToTime("14:07:09.5"));
  for (const char* s : {"24:00", "14", "14:60", "14:07:", "x"}) {
    TDateTime dt;
    EXPECT_FALSE(TryStrToTime(s, dt)) << s;
  }
  EXPECT_THROW(StrToTime("25:00"), EConvertError);
  EXPECT_EQ(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0), StrToDateTime("05.03.2024 14:07:09"));
  EXPECT_EQ(EncodeDate(2024, 3, 5), StrToDateTime("05.03.2024"));
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), StrToDateTime("6:00"));
  // Before day zero the time still counts forward from the start of the day: 29.12.1899 is day -1,
  // and 06:00 makes it -1.25.
  EXPECT_EQ(-1.25, StrToDateTime("29.12.1899 06:00"));
  EXPECT_THROW(StrToDateTime("05.03.2024 x"), EConvertError);
}

}  // namespace
