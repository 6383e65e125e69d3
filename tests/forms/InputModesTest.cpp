/*
 * Tests GNormaliseInput, which rewrites a field's typed text by input mode and number of decimals,
 * and GInputModeKey, which maps a single typed key by mode. A table covers text, hours, integers,
 * decimals and mode 4. Dates are completed from today's date. Text that is no number or date, and
 * decimals too large for a double's digits, throw EConvertError.
 */
#include <gtest/gtest.h>

#include "forms/InputModes.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

struct TModeCase {
  int iMode;
  int iDecimals;
  const char* pszTyped;
  const char* pszShown;
};

// Hours read both '730' and '7.5' as 7:30, and 'x' becomes 0:00. Integers lose leading zeros and
// blanks. Decimals are padded to iDecimals, and '2.5' with no decimals shows as '2'.
TEST(InputModes, LeavingAFieldNormalisesByMode) {
  const TModeCase aCases[] = {
      {INPUT_TEXT, 0, " 0042 ", " 0042 "},  {INPUT_HOURS, 0, "730", "7:30"},
      {INPUT_HOURS, 0, "7.5", "7:30"},      {INPUT_HOURS, 0, "x", "0:00"},
      {INPUT_INTEGER, 0, "0042", "42"},     {INPUT_INTEGER, 0, " -7 ", "-7"},
      {INPUT_DECIMAL, 2, "3.5", "3.50"},    {INPUT_DECIMAL, 0, "2.5", "2"},
      {INPUT_DECIMAL, 3, "-0.1", "-0.100"}, {4, 0, "abc", "abc"},
  };
  for (const TModeCase& c : aCases)
    EXPECT_EQ(GNormaliseInput(c.iMode, c.pszTyped, c.iDecimals), c.pszShown)
        << "mode " << c.iMode << " typed '" << c.pszTyped << "'";
}

TEST(InputModes, DatesAreCompletedFromToday) {
  int iYear = 0, iMonth = 0, iDay = 0;
  DecodeDate(Date(), iYear, iMonth, iDay);
  EXPECT_EQ(GNormaliseInput(INPUT_DATE, "h", 0), DateToStr(Date()));
  // '5.3' is read as day 5 of month 3, with the year taken from today.
  EXPECT_EQ(StrToDate(GNormaliseInput(INPUT_DATE, "5.3", 0)), EncodeDate(iYear, 3, 5));
}

TEST(InputModes, TextThatIsNoNumberOrDateRaisesAConversionError) {
  EXPECT_THROW(GNormaliseInput(INPUT_INTEGER, "4x", 0), EConvertError);
  // A comma is no decimal point here; it only becomes one through GInputModeKey at typing time.
  EXPECT_THROW(GNormaliseInput(INPUT_DECIMAL, "3,5", 2), EConvertError);
  EXPECT_THROW(GNormaliseInput(INPUT_DATE, "32.13.", 0), EConvertError);
}

TEST(InputModes, ADecimalNumberWithMoreDigitsThanADoubleShowsIsRefused) {
  struct TCase {
    const char* pszTyped;
    bool bShown;
  };
  const TCase aCases[] = {
      {"999999999999999", true},   {"-999999999999999", true}, {"123456789012345.5", true},
      {"1000000000000000", false}, {"-1e15", false},           {"1e308", false},
      {"-1.7e308", false},         {"1e309", false},  // beyond a double: no number at all
  };
  // Fifteen digits before the point pass; from 1e15 on, and for text beyond a double, the call
  // must throw with a message containing the typed text.
  for (const TCase& c : aCases) {
    if (c.bShown) {
      EXPECT_NO_THROW(GNormaliseInput(INPUT_DECIMAL, c.pszTyped, 2)) << c.pszTyped;
      continue;
    }
    try {
      const std::string sShown = GNormaliseInput(INPUT_DECIMAL, c.pszTyped, 2);
      ADD_FAILURE() << c.pszTyped << " was shown as a text of " << sShown.size() << " characters";
    } catch (const EConvertError& e) {
      EXPECT_NE(e.Message().find(c.pszTyped), std::string::npos) << e.Message();
    }
  }
  // The message is compared exactly, converted by Cp1252 because it holds an umlaut.
  try {
    GNormaliseInput(INPUT_DECIMAL, "1e308", 2);
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(),
              Cp1252("'1e308' ist zu groß: höchstens 15 Stellen vor dem Komma sind möglich"));
  }
}

TEST(InputModes, ACommaTypedIntoADecimalFieldIsAPoint) {
  EXPECT_EQ(GInputModeKey(INPUT_DECIMAL, ','), '.');
  EXPECT_EQ(GInputModeKey(INPUT_INTEGER, ','), ',');
  EXPECT_EQ(GInputModeKey(INPUT_DECIMAL, '5'), '5');
}

}  // namespace
