#include <gtest/gtest.h>

#include "forms/InputModes.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"

namespace {

struct TModeCase {
  int iMode;
  int iDecimals;
  const char* pszTyped;
  const char* pszShown;
};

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
  EXPECT_EQ(StrToDate(GNormaliseInput(INPUT_DATE, "5.3", 0)), EncodeDate(iYear, 3, 5));
}

TEST(InputModes, TextThatIsNoNumberOrDateRaisesAConversionError) {
  EXPECT_THROW(GNormaliseInput(INPUT_INTEGER, "4x", 0), EConvertError);
  EXPECT_THROW(GNormaliseInput(INPUT_DECIMAL, "3,5", 2), EConvertError);
  EXPECT_THROW(GNormaliseInput(INPUT_DATE, "32.13.", 0), EConvertError);
}

TEST(InputModes, ACommaTypedIntoADecimalFieldIsAPoint) {
  EXPECT_EQ(GInputModeKey(INPUT_DECIMAL, ','), '.');
  EXPECT_EQ(GInputModeKey(INPUT_INTEGER, ','), ',');
  EXPECT_EQ(GInputModeKey(INPUT_DECIMAL, '5'), '5');
}

}  // namespace
