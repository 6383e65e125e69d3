// Windows-1252 conversions, case and trimming.

#include "platform/text/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, GermanTextRoundTrips) {
  const std::string s = Cp1252("Gründonnerstag");
  ASSERT_EQ(14u, s.size());
  EXPECT_EQ('\xFC', s[2]);
  EXPECT_EQ("Gründonnerstag", ToUtf8(s));
  EXPECT_EQ(s, FromUtf16(ToUtf16(s)));
  EXPECT_EQ(u"Gründonnerstag", ToUtf16(s));
}

TEST(Cp1252, EuroAndTheOtherHighControlBytes) {
  EXPECT_EQ("\x80", Cp1252("€"));
  EXPECT_EQ("€", ToUtf8("\x80"));
  EXPECT_EQ(u"\u20AC", ToUtf16("\x80"));
  // every byte survives UTF-8 and UTF-16, the five undefined ones included
  std::string sAll;
  for (int i = 0; i < 256; ++i) sAll += static_cast<char>(i);
  EXPECT_EQ(sAll, Cp1252(ToUtf8(sAll)));
  EXPECT_EQ(sAll, FromUtf16(ToUtf16(sAll)));
}

TEST(Cp1252, WhatItCannotHold) {
  EXPECT_EQ("a?b", Cp1252("a\u4E2Db"));      // CJK
  EXPECT_EQ("?", Cp1252("\U0001F600"));      // outside the BMP
  EXPECT_EQ("?", FromUtf16(u"\U0001F600"));  // a surrogate pair is one character
  // bytes that are no UTF-8 are taken as Windows-1252 already, so converting twice is harmless
  EXPECT_EQ("Gr\xFCn", Cp1252("Gr\xFCn"));
  EXPECT_EQ(Cp1252("Grün"), Cp1252(Cp1252("Grün")));
  EXPECT_EQ("\xC0\x80", Cp1252("\xC0\x80"));  // overlong form is no character
}

TEST(Case, WindowsLettersAndUmlauts) {
  struct {
    const char* sUtf8;
    const char* sUpper;
    const char* sLower;
  } cases[] = {
      {"äöü", "ÄÖÜ", "äöü"},
      {"ÄÖÜ", "ÄÖÜ", "äöü"},
      {"straße", "STRAßE", "straße"},  // ß has no capital form
      {"šœžÿ", "ŠŒŽŸ", "šœžÿ"},
      {"÷×", "÷×", "÷×"},  // signs, not letters
      {"Müller-Lüdenscheidt 12", "MÜLLER-LÜDENSCHEIDT 12", "müller-lüdenscheidt 12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252(c.sUpper), UpperCase(Cp1252(c.sUtf8))) << c.sUtf8;
    EXPECT_EQ(Cp1252(c.sLower), LowerCase(Cp1252(c.sUtf8))) << c.sUtf8;
  }
}

TEST(Case, CompareWithoutCase) {
  EXPECT_TRUE(SameText(Cp1252("ÄRGER"), Cp1252("ärger")));
  EXPECT_FALSE(SameText("abc", "abcd"));
  EXPECT_EQ(0, CompareText("Qalmo.INI", "qalmo.ini"));
  EXPECT_LT(CompareText("a", "B"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
  EXPECT_LT(CompareText("ab", "ABC"), 0);
}

TEST(Trim, BytesUpToBlank) {
  EXPECT_EQ("a b", Trim(" \t\r\n a b \x01\x20"));
  EXPECT_EQ("a b \n", TrimLeft("\t a b \n"));
  EXPECT_EQ("\t a b", TrimRight("\t a b \n"));
  EXPECT_EQ("", Trim(" \t "));
  EXPECT_EQ("\xA0x\xA0", Trim("\xA0x\xA0"));  // a no-break space is above 32
}

TEST(PosAndCopy, CountFromOne) {
  EXPECT_EQ(3u, Pos("c", "abcabc"));
  EXPECT_EQ(0u, Pos("x", "abc"));
  EXPECT_EQ(0u, Pos("", "abc"));
  EXPECT_EQ("bc", Copy("abcd", 2, 2));
  EXPECT_EQ("abcd", Copy("abcd", 0, 100));
  EXPECT_EQ("", Copy("abcd", 5, 1));
  EXPECT_EQ("", Copy("abcd", 2, -1));
  EXPECT_EQ("d", Copy("abcd", 4, INT64_MAX));
}

}  // namespace
