#pragma once
// The edge between the system's Windows-1252 texts and Qt's strings. Every text that goes
// into or comes out of a widget passes here, nowhere else.

#include <QString>
#include <string>

QString GToQString(const std::string& s1252);
std::string GFromQString(const QString& s);
