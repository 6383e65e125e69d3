#include "forms/QtText.h"

#include <QList>

#include "platform/text/Text.h"

QString GToQString(const std::string& s1252) {
  const std::string sUtf8 = ToUtf8(s1252);
  return QString::fromUtf8(sUtf8.data(), static_cast<qsizetype>(sUtf8.size()));
}

std::string GFromQString(const QString& s) {
  const QByteArray utf8 = s.toUtf8();
  return Cp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString GSourceText(const char* pszUtf8) { return QString::fromUtf8(pszUtf8); }

QString GCharsOutside1252(const QString& s) {
  QString sOutside;
  for (const char32_t cp : s.toUcs4()) {
    const QString sChar = QString::fromUcs4(&cp, 1);
    // A character fits when it comes back from Windows-1252 as it went in; that is the
    // conversion above, so the check can never disagree with what is stored.
    if (GToQString(GFromQString(sChar)) != sChar && !sOutside.contains(sChar)) sOutside += sChar;
  }
  return sOutside;
}
