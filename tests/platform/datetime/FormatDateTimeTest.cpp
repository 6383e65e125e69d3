// Pattern formatting.

#include "platform/datetime/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatDateTime, PatternTable) {
  // 5 March 2024 is a Tuesday, which is where "Dienstag" and "Di" come from.
  const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  struct {
    const char* sPattern;
    // Each expected text is converted with Cp1252 before the comparison, so the month and day
    // names are compared in that encoding.
    const char* sExpected;  // UTF-8
  } cases[] = {
      {"dd.mm.yyyy hh:nn:ss:zzz", "05.03.2024 14:07:09:045"},
      {"yyyy-mm-dd'T'hh:nn:ss.zzz", "2024-03-05T14:07:09.045"},
      {"dd.mm.yyyy hh:nn:ss", "05.03.2024 14:07:09"},
      {"yyyymmddhhnnss", "20240305140709"},
      {"yyyymmdd", "20240305"},
      {"hh:mm", "14:07"},        // mm right after hh is minutes
      {"hh dd mm", "14 05 03"},  // ... but after dd it is the month again
      {"h:n:s.z", "14:7:9.45"},
      {"d.m.yy", "5.3.24"},
      {"dd/mm/yyyy", "05.03.2024"},  // '/' is the date separator
      {"HH:NN", "14:07"},
      {"'yyyy'yyyy", "yyyy2024"},
      {"\"Heute ist\" dddd", "Heute ist Dienstag"},
      {"ddd, d. mmmm yyyy", "Di, 5. März 2024"},
      {"d. mmm", "5. Mär"},
      {"c", "05.03.2024 14:07:09"},
      {"ddddd", "05.03.2024"},
      {"t", "14:07"},
      {"tt", "14:07:09"},
      {"hh:nn am/pm", "02:07 pm"},
      {"h a/p", "2 p"},
      {"'unclosed", "unclosed"},
      {"", "05.03.2024 14:07:09"},
  };
  // The table shows a few rules. "mm" means minutes only right after an hour, and "/" prints the
  // date separator. An unclosed quote runs to the end of the pattern, and an empty pattern behaves
  // like "c".
  for (const auto& c : cases)
    EXPECT_EQ(Cp1252(c.sExpected), FormatDateTime(c.sPattern, dt)) << c.sPattern;
}

TEST(FormatDateTime, MidnightAndRoundingAndOldDates) {
  // At exactly midnight "c" leaves out the time. In 12-hour form, midnight is "12 am".
  EXPECT_EQ("05.03.2024", FormatDateTime("c", EncodeDate(2024, 3, 5)));
  EXPECT_EQ("12:00 am", FormatDateTime("hh:nn am/pm", EncodeDate(2024, 3, 5)));
  // never 24:00: a value that rounds up to midnight is shown as the next day
  EXPECT_EQ("06.03.2024 00:00:00.000", FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", 45356.9999999999));
  // 0.99999999 is still inside the day at millisecond precision, so it stays on 30.12.
  EXPECT_EQ("30.12.1899 23:59:59.999", FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", 0.99999999));
  EXPECT_EQ("29.12.1899 06:00", FormatDateTime("dd.mm.yyyy hh:nn", -1.25));
  EXPECT_EQ("01.01.0001", FormatDateTime("dd.mm.yyyy", EncodeDate(1, 1, 1)));
}

TEST(FormatDateTime, FollowsTheSettings) {
  FormatSettings().DateSeparator = '-';
  FormatSettings().TimeSeparator = '_';
  FormatSettings().ShortDateFormat = "yyyy/mm/dd";
  const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  EXPECT_EQ("2024-03-05", DateToStr(dt));
  EXPECT_EQ("14_07_09", TimeToStr(dt));
  EXPECT_EQ("2024-03-05 14_07_09", DateTimeToStr(dt));
  // Assigning a default-constructed TFormatSettings brings back the dotted date form, as the last
  // check shows.
  FormatSettings() = TFormatSettings();  // the console's
  EXPECT_EQ("05.03.2024", DateToStr(dt));
}

}  // namespace
