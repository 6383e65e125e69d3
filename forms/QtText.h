#pragma once
// The edge between narrow texts and Qt's strings. Every text that goes into or comes out of a
// widget passes here, nowhere else, and so does the one check whether a text from a widget
// can be stored at all: the system's texts are Windows-1252 (GToQString, GFromQString), the
// texts written in the source are UTF-8 (GSourceText). scripts/check-qt-text keeps the rest of
// forms/ and dialogs/ from converting on their own.

#include <QString>
#include <string>

QString GToQString(const std::string& s1252);
std::string GFromQString(const QString& s);

// A text written in the source (UTF-8, a German caption or prompt), never one of the system's
// Windows-1252 texts, which would lose its umlauts here.
QString GSourceText(const char* pszUtf8);

// The characters of s that Windows-1252 cannot hold, each once, in the order they appear;
// empty when s can be stored as it is. GFromQString would turn each of them into "?", so a
// text with any of them must be refused before it is taken, never converted.
QString GCharsOutside1252(const QString& s);
