#include "forms/QtText.h"

#include "platform/text/Text.h"

QString GToQString(const std::string& s1252) {
  const std::string sUtf8 = ToUtf8(s1252);
  return QString::fromUtf8(sUtf8.data(), static_cast<qsizetype>(sUtf8.size()));
}

std::string GFromQString(const QString& s) {
  const QByteArray utf8 = s.toUtf8();
  return Cp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}
