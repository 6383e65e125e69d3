#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Password.h"
#include "platform/text/Text.h"

namespace {

std::string Hex(const std::string& s) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string sHex;
  for (char c : s) {
    sHex += HEX[static_cast<unsigned char>(c) >> 4];
    sHex += HEX[static_cast<unsigned char>(c) & 0x0F];
  }
  return sHex;
}

std::string AllCodesFrom32() {
  std::string s;
  for (int c = 32; c <= 255; ++c) s += static_cast<char>(c);
  return s;
}

TEST(Password, BuiltInKeyAndDefaultPassword) {
  if (std::getenv("VELQOR_PASSWORD_KEY") == nullptr) {
    EXPECT_EQ(GPasswordKey().size(), 72u);
    int iAbove127 = 0;
    for (char c : GPasswordKey()) iAbove127 += static_cast<unsigned char>(c) > 127;
    EXPECT_EQ(iAbove127, 2);
  }
  if (std::getenv("VELQOR_DEFAULT_PASSWORD") == nullptr) {
    EXPECT_EQ(GDefaultPassword().size(), 9u);
    for (char c : GDefaultPassword()) EXPECT_TRUE(c >= 'a' && c <= 'z');
  }
}

// Values written by this build must stay readable by later ones: pinned results, worked out
// with an independent model of the scrambler.
TEST(Password, StoredValuesStayReadable) {
  const std::string sKey =
      Cp1252("Vq7#Lm2$Zx9!Rt4%Kp8&Wn3*Hd6(Jf1)Gs5-Bc0=Ye_§Qa[Xu]Oi{Ev}Tl;Mr:Pz,Nw.Äk?/");
  struct TCase {
    const char* pszText;  // UTF-8
    int iNumber;
    const char* pszHex;
  } aCases[] = {
      {"Geheim123", 0, "D75DA0BF5371CBAB21"},
      {"Müller€ 42", -4711, "95CCADF5417C4396DC46"},
      {"qalmoserv", 0, "2162D1E8CA6DA5AB4B"},
  };
  for (const TCase& c : aCases) {
    EXPECT_EQ(Hex(GEncodeString(Cp1252(c.pszText), sKey, c.iNumber)), c.pszHex) << c.pszText;
  }
  EXPECT_EQ(GEncodePassword("ADMIN", "geheim", "0123456789ABCDEF"),
            "D8FE2E54F9FC70829D9F7C9F8A49566B");
  EXPECT_EQ(GEncodePassword(Cp1252("Jürgen"), Cp1252("pässwort"), "Schluessel-16-ok"),
            "2DC7998379CB918BAFBD3B4F5F23B3D0");
}

TEST(Password, EncodeDecodeRoundTrips) {
  const std::vector<std::string> asTexts = {"a",
                                            "Geheim123",
                                            Cp1252("Müller € ß ÿ"),
                                            AllCodesFrom32(),
                                            std::string(300, 'x'),
                                            std::string(1, '\xFF'),
                                            " "};
  const std::vector<std::string> asKeys = {
      Cp1252("Vq7#Lm2$Zx9!Rt4%Kp8&Wn3*Hd6(Jf1)Gs5-Bc0=Ye_§Qa[Xu]Oi{Ev}Tl;Mr:Pz,Nw.Äk?/"), "k",
      Cp1252("äöü€"), "", std::string(5, '\x01')};
  const int aiNumbers[] = {0, 1, -1, 976, 977, -977, 12345, -4711, INT_MAX, INT_MIN};
  for (const std::string& sText : asTexts)
    for (const std::string& sKey : asKeys)
      for (int iNumber : aiNumbers) {
        const std::string sCode = GEncodeString(sText, sKey, iNumber);
        ASSERT_EQ(sCode.size(), sText.size());
        for (char c : sCode) ASSERT_GE(static_cast<unsigned char>(c), 32);
        ASSERT_EQ(GDecodeString(sCode, sKey, iNumber), sText)
            << Hex(sText) << " key " << Hex(sKey) << " number " << iNumber;
      }
}

TEST(Password, NumberSelectsTheSequenceAndResultsRepeat) {
  const std::string sKey = GPasswordKey();
  const std::string s0 = GEncodeString("Geheim123", sKey, 0);
  EXPECT_NE(s0, GEncodeString("Geheim123", sKey, 1));
  EXPECT_NE(s0, GEncodeString("Geheim123", sKey, -1));
  EXPECT_EQ(s0, GEncodeString("Geheim123", sKey, 0));
  EXPECT_NE(GDecodeString(s0, sKey, 1), "Geheim123");
  EXPECT_EQ(GEncodeString("", sKey, 5), "");
  EXPECT_EQ(GDecodeString("", sKey, 5), "");
}

// Codes below 32 have no room of their own in 32 ... 255: they come back 224 higher.
TEST(Password, ControlCharactersComeBackShiftedInRange) {
  std::string sText = "a";
  for (int c = 0; c < 32; ++c) sText += static_cast<char>(c);
  std::string sExpected = "a";
  for (int c = 0; c < 32; ++c) sExpected += static_cast<char>(c + 224);
  const std::string sKey = GPasswordKey();
  EXPECT_EQ(GDecodeString(GEncodeString(sText, sKey, 0), sKey, 0), sExpected);
  EXPECT_EQ(GDecodeString(GEncodeString(std::string(1, '\0'), sKey, 3), sKey, 3),
            std::string(1, '\xE0'));
}

TEST(EncodePassword, ShapeAndKeyLength) {
  const std::string sHex = GEncodePassword("ADMIN", "geheim", "0123456789ABCDEF");
  ASSERT_EQ(sHex.size(), 32u);
  for (char c : sHex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << sHex;
  for (const char* pszKey : {"", "0123456789ABCDE", "0123456789ABCDEF0"})
    EXPECT_EQ(GEncodePassword("ADMIN", "geheim", pszKey), "Fehler bei GEncodePassword") << pszKey;
}

TEST(EncodePassword, WhatTakesPart) {
  const std::string K = "0123456789ABCDEF";
  const std::string sName16 = "ABCDEFGHIJKLMNOP";
  struct TCase {
    std::string sUser1, sPassword1, sUser2, sPassword2;
    bool bEqual;
  } aCases[] = {
      // the seed covers the whole name, the work area only its first 16 characters
      {sName16 + "x", "pw", sName16 + "y", "pw", false},
      {sName16 + "xy", "pw", sName16 + "yx", "pw", true},
      // only 16 password characters count; the missing ones are 127
      {"u", "0123456789abcdefXYZ", "u", "0123456789abcdef", true},
      {"u", "abc", "u", "abc" + std::string(13, '\x7F'), true},
      {"u", "", "u", std::string(16, '\x7F'), true},
      {"u", "abc", "u", "abd", false},
      // codes below 32 count as blanks
      {"u",
       std::string("a\x01"
                   "b"),
       "u", "a b", true},
      {"u", "pw", "v", "pw", false},
      {"", "pw", "", "pw", true},
      {"", "pw", std::string(1, '\0'), "pw", true},
  };
  for (const TCase& c : aCases)
    EXPECT_EQ(
        GEncodePassword(c.sUser1, c.sPassword1, K) == GEncodePassword(c.sUser2, c.sPassword2, K),
        c.bEqual)
        << Hex(c.sUser1) << "/" << Hex(c.sPassword1) << " vs " << Hex(c.sUser2) << "/"
        << Hex(c.sPassword2);
}

// Each death test runs in a fresh copy of this program, where the environment is read first.
TEST(PasswordDeathTest, EnvironmentReplacesBuiltInValues) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("VELQOR_PASSWORD_KEY", "Schlüssel", 1);
        setenv("VELQOR_DEFAULT_PASSWORD", "anderes", 1);
        const bool bOk = GPasswordKey() == Cp1252("Schlüssel") && GDefaultPassword() == "anderes";
        std::exit(bOk ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        setenv("VELQOR_PASSWORD_KEY", "", 1);
        unsetenv("VELQOR_DEFAULT_PASSWORD");
        const bool bOk = GPasswordKey().size() == 72 && GDefaultPassword().size() == 9;
        std::exit(bOk ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
