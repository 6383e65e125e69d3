#include "calendar/Easter.h"

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

// The anonymous Gregorian computus (Meeus/Jones/Butcher): it carries the solar and lunar
// corrections of every century, which a formula with fixed constants cannot.
void GEasterSunday(int iYear, int& iMonth, int& iDay) {
  if (iYear < 1 || iYear > 9999)
    throw EConvertError(Cp1252("Ungültiges Jahr für Ostern: ") + IntToStr(iYear));
  const int a = iYear % 19;
  const int b = iYear / 100;
  const int c = iYear % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int n = h + l - 7 * m + 114;
  iMonth = n / 31;
  iDay = n % 31 + 1;
}

TDateTime GEasterDate(int iYear) {
  int iMonth = 0, iDay = 0;
  GEasterSunday(iYear, iMonth, iDay);
  return EncodeDate(iYear, iMonth, iDay);
}
