// The one edge between the system's texts and Qt's strings: Windows-1252 both ways, and the
// UTF-8 texts of the source, which must not be read as Windows-1252 nor the other way round.

#include "forms/QtText.h"

#include <gtest/gtest.h>

namespace {

struct TTextCase {
  const char* psz1252;
  const char16_t* pszShown;
};

// The bytes 0x80 ... 0x9F are where Windows-1252 and Latin-1 differ.
const TTextCase TEXT_CASES[] = {
    {"Bayern", u"Bayern"},
    {"M\xFCller \xC4rger \xDF", u"M\u00FCller \u00C4rger \u00DF"},
    {"\x80 \x84Zitat\x93 \x8C \x9F", u"\u20AC \u201EZitat\u201C \u0152 \u0178"},
    {"", u""},
};

TEST(QtText, SystemTextsGoToQtAndBackUnchanged) {
  for (const TTextCase& c : TEXT_CASES) {
    const QString sShown = QString::fromUtf16(c.pszShown);
    EXPECT_EQ(sShown, GToQString(c.psz1252)) << c.psz1252;
    EXPECT_EQ(c.psz1252, GFromQString(sShown)) << c.psz1252;
  }
}

TEST(QtText, SourceTextsAreUtf8NotSystemTexts) {
  EXPECT_EQ(QString::fromUtf16(u"Kennwort f\u00FCr %1:"), GSourceText("Kennwort für %1:"));
  EXPECT_EQ(QString::fromUtf16(u"\u20AC"), GSourceText("€"));
  // The same bytes read as a system text are two other characters.
  EXPECT_NE(GSourceText("für"), GToQString("für"));
  EXPECT_EQ(QString(), GSourceText(""));
}

TEST(QtText, CharsOutside1252AreNamedOnceInTheirOrder) {
  EXPECT_EQ(QString(), GCharsOutside1252(QString::fromUtf16(u"\u20AC M\u00FCller")));
  EXPECT_EQ(QString::fromUtf16(u"\u0141\u017A\u2713"),
            GCharsOutside1252(QString::fromUtf16(u"\u0141\u00F3d\u017A? \u2713 \u0141")));
}

}  // namespace
