// Number texts: the leading-integer read, strict conversions and floating point.

#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(LeadingInt, Table) {
  // clang-format off
  struct {
    const char* s;
    int iExpected;
  } cases[] = {
      {" -12abc", -12}, {"abc", 0}, {"+7", 7}, {"", 0}, {"-", 0}, {"  42", 42},
      {"12 34", 12}, {"0007", 7}, {"--5", 0}, {"2147483647", INT_MAX},
      {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN}, {"-99999999999999999999x", INT_MIN}, {"\t9", 9},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.iExpected, LeadingInt(c.s)) << "'" << c.s << "'";
}

TEST(StrToInt, AcceptsOnlyWholeNumbers) {
  // clang-format off
  struct {
    const char* s;
    bool bValid;
    int iValue;
  } cases[] = {
      {"12", true, 12},   {" -12 ", true, -12}, {"+3", true, 3},   {"2147483647", true, INT_MAX},
      {"abc", false, 0},  {"12a", false, 0},    {"", false, 0},    {"2147483648", false, 0},
      {"1 2", false, 0},  {"+-1", false, 0},    {"++1", false, 0}, {"1.0", false, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    int i = -99;
    EXPECT_EQ(c.bValid, TryStrToInt(c.s, i)) << c.s;
    if (c.bValid) {
      EXPECT_EQ(c.iValue, i) << c.s;
    }
    EXPECT_EQ(c.bValid ? c.iValue : 77, StrToIntDef(c.s, 77)) << c.s;
  }
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(Cp1252("'abc' ist kein gültiger Integerwert"), e.Message());
  }
  EXPECT_EQ(int64_t{9000000000}, StrToInt64("9000000000"));
  EXPECT_THROW(StrToInt64("9x"), EConvertError);
}

TEST(IntToStr, Decimal) {
  EXPECT_EQ("0", IntToStr(0));
  EXPECT_EQ("-42", IntToStr(-42));
  EXPECT_EQ("9223372036854775807", IntToStr(INT64_MAX));
}

TEST(FloatToStr, ShortestTextThatReadsBack) {
  struct {
    double d;
    const char* s;
  } cases[] = {
      {1.5, "1.5"},
      {17, "17"},
      {0.1, "0.1"},
      {-0.25, "-0.25"},
      {0, "0"},
      {1e20, "1e+20"},
      {123456789012345.0, "123456789012345"},
      {0.0001, "0.0001"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.s, FloatToStr(c.d)) << c.d;
  for (double d : {1.0 / 3, 2.0 / 3, 1e-300, 6.02214076e23, -123.456})
    EXPECT_EQ(d, StrToFloat(FloatToStr(d))) << d;
}

TEST(FloatToStr, FollowsTheDecimalSeparator) {
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ("1,5", FloatToStr(1.5));
  EXPECT_EQ(2.25, StrToFloat("2,25"));
  double d;
  EXPECT_FALSE(TryStrToFloat("2.25", d));
}

TEST(StrToFloat, RejectsWhatIsNoNumber) {
  double d = 0;
  for (const char* s : {"", "abc", "1.2.3", "nan", "inf", "0x10", "1e", "++1", "+-1", "1,5"})
    EXPECT_FALSE(TryStrToFloat(s, d)) << s;
  EXPECT_TRUE(TryStrToFloat(" -1.5e3 ", d));
  EXPECT_EQ(-1500, d);
  EXPECT_THROW(StrToFloat("x"), EConvertError);
}

}  // namespace
