// The text routines of the host helpers, one table each.

#include <gtest/gtest.h>

#include "common/Host.h"

TEST(HostText, StrReplace) {
  struct TCase {
    std::string sText, sSearch, sReplace, sExpected;
    int iCount;
  };
  constexpr int UNTOUCHED = -7;
  for (const TCase& c : std::vector<TCase>{
           {"...", "..", ".", "..", 1},  // the inserted text is not searched again
           {"aXbXc", "X", "", "abc", 2},
           {"aaa", "a", "aa", "aaaaaa", 3},
           {"xAbcab", "ab", "Q", "xAbcQ", 1},    // case-sensitive
           {"abcab", "abd", "Q", "abcab", 0},    // first character occurs, no match
           {"abc", "z", "y", "abc", UNTOUCHED},  // early returns leave the counter alone
           {"Abc", "a", "x", "Abc", UNTOUCHED},
           {"", "a", "b", "", UNTOUCHED},
           {"abc", "", "x", "abc", UNTOUCHED}}) {
    int iCount = UNTOUCHED;
    EXPECT_EQ(GStrReplace(c.sText, c.sSearch, c.sReplace, &iCount), c.sExpected) << c.sText;
    EXPECT_EQ(iCount, c.iCount) << c.sText << " / " << c.sSearch;
    EXPECT_EQ(GStrReplace(c.sText, c.sSearch, c.sReplace), c.sExpected);
  }
}

TEST(HostText, StripBlanks) {
  struct TCase {
    std::string sText, sExpected;
  };
  for (const TCase& c :
       std::vector<TCase>{{" a b\tc ", "abc"},
                          {"\r\n a b \r\n", "ab"},
                          {"\x01x\x02y\x03", "x\x02y"},  // inner control characters stay
                          {" \t ", ""},
                          {"", ""}}) {
    std::string s = c.sText;
    GStripBlanks(s);
    EXPECT_EQ(s, c.sExpected);
  }
}

TEST(HostText, XorChars) {
  struct TCase {
    std::string sText;
    int iExpected;
  };
  for (const TCase& c : std::vector<TCase>{{"", 0},
                                           {"\xC8", -56},  // code 200 as a signed 8-bit value
                                           {"AB", 'A' ^ 'B'},
                                           {"\xC8\xC8", 0},
                                           {"\xC8"
                                            "A",
                                            -56 ^ 65},
                                           {"\xFF", -1}})
    EXPECT_EQ(GXorChars(c.sText), c.iExpected);
}

TEST(HostText, YearOf) {
  struct TCase {
    TDateTime dt;
    int iYear;
  };
  for (const TCase& c :
       std::vector<TCase>{{EncodeDate(2024, 2, 29) + 0.75, 2024},
                          {EncodeDate(2023, 12, 31) + EncodeTime(23, 59, 59, 999), 2023},
                          {0, 1899},
                          {EncodeDate(1, 1, 1), 1}})
    EXPECT_EQ(GYearOf(c.dt), c.iYear);
}
