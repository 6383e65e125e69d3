// The date-time value: encoding, decoding, weekdays and the clock.

#include "platform/datetime/DateTime.h"

#include "platform/datetime/DateTimeParts.h"
#include "platform/errors/Errors.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

namespace {

// Days from 1970-01-01 to 1899-12-30 are -25569; the civil-day algorithms below count from
// 1970-01-01 in the proleptic Gregorian calendar, as the value does.
constexpr int64_t UNIX_EPOCH_OFFSET = 25569;
constexpr int64_t MIN_DAYS = -693593;  // 0001-01-01
constexpr int64_t MAX_DAYS = 2958465;  // 9999-12-31

int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

std::function<TDateTime()>& Clock() {
  static std::function<TDateTime()> fnClock;
  return fnClock;
}

std::function<int64_t()>& TickClock() {
  static std::function<int64_t()> fnTicks;
  return fnTicks;
}

std::function<void(int)>& Sleeper() {
  static std::function<void(int)> fnSleep;
  return fnSleep;
}

timespec SystemClock() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return ts;
}

// Read as the system gives it, in seconds and nanoseconds: a clock of nanoseconds in 64 bits
// (std::chrono::system_clock) overflows after 11.04.2262, and a reading before 1970 (negative
// seconds, the nanoseconds still counting forward) needs no arithmetic of its own.
TDateTime SystemNow() {
  const timespec ts = SystemClock();
  const std::time_t t = ts.tv_sec;
  std::tm tmLocal{};
  if (localtime_r(&t, &tmLocal) == nullptr)
    throw EConvertError("Die Uhrzeit des Systems (" + std::to_string(t) +
                        " s seit 1970) ist kein Datum");
  return EncodeDate(tmLocal.tm_year + 1900, tmLocal.tm_mon + 1, tmLocal.tm_mday) +
         EncodeTime(tmLocal.tm_hour, tmLocal.tm_min, std::min(tmLocal.tm_sec, 59),
                    static_cast<int>(ts.tv_nsec / 1000000));
}

}  // namespace

TDateTimeParts SplitDateTime(TDateTime dt) {
  if (!std::isfinite(dt) || dt < MIN_DAYS - 1.0 || dt > MAX_DAYS + 1.0) return {0, 0, false};
  double dDays;
  const double dFrac = std::fabs(std::modf(dt, &dDays));
  auto iDays = static_cast<int64_t>(dDays);
  auto iMSecs = static_cast<int64_t>(std::llround(dFrac * MSecsPerDay));
  if (iMSecs >= static_cast<int64_t>(MSecsPerDay)) {
    // rounds up to midnight: the next day away from the epoch for negative values too
    iMSecs = 0;
    iDays += dt < 0 ? -1 : 1;
  }
  return {iDays, iMSecs, iDays >= MIN_DAYS && iDays <= MAX_DAYS};
}

bool DaysToDate(int64_t iDays, int& iYear, int& iMonth, int& iDay) {
  if (iDays < MIN_DAYS || iDays > MAX_DAYS) {
    iYear = iMonth = iDay = 0;
    return false;
  }
  int64_t y;
  CivilFromDays(iDays - UNIX_EPOCH_OFFSET, y, iMonth, iDay);
  iYear = static_cast<int>(y);
  return true;
}

bool IsLeapYear(int iYear) { return iYear % 4 == 0 && (iYear % 100 != 0 || iYear % 400 == 0); }

int DaysInMonth(int iYear, int iMonth) {
  static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (iMonth < 1 || iMonth > 12) return 0;
  return DAYS[iMonth - 1] + (iMonth == 2 && IsLeapYear(iYear) ? 1 : 0);
}

bool TryEncodeDate(int iYear, int iMonth, int iDay, TDateTime& dt) {
  if (iYear < 1 || iYear > 9999 || iMonth < 1 || iMonth > 12 || iDay < 1 ||
      iDay > DaysInMonth(iYear, iMonth))
    return false;
  dt = static_cast<double>(DaysFromCivil(iYear, iMonth, iDay) + UNIX_EPOCH_OFFSET);
  return true;
}

TDateTime EncodeDate(int iYear, int iMonth, int iDay) {
  TDateTime dt;
  if (!TryEncodeDate(iYear, iMonth, iDay, dt))
    throw EConvertError(Cp1252("Ungültiges Argument für Datumskodierung"));
  return dt;
}

bool TryEncodeTime(int iHour, int iMin, int iSec, int iMSec, TDateTime& dt) {
  if (iHour < 0 || iHour > 23 || iMin < 0 || iMin > 59 || iSec < 0 || iSec > 59 || iMSec < 0 ||
      iMSec > 999)
    return false;
  dt = (((iHour * 60.0 + iMin) * 60.0 + iSec) * 1000.0 + iMSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int iHour, int iMin, int iSec, int iMSec) {
  TDateTime dt;
  if (!TryEncodeTime(iHour, iMin, iSec, iMSec, dt))
    throw EConvertError(Cp1252("Ungültiges Argument für Zeitkodierung"));
  return dt;
}

void DecodeDate(TDateTime dt, int& iYear, int& iMonth, int& iDay) {
  const TDateTimeParts parts = SplitDateTime(dt);
  if (!parts.bValid) {
    iYear = iMonth = iDay = 0;
    return;
  }
  DaysToDate(parts.iDays, iYear, iMonth, iDay);
}

void DecodeTime(TDateTime dt, int& iHour, int& iMin, int& iSec, int& iMSec) {
  int64_t ms = SplitDateTime(dt).iMSecs;
  iMSec = static_cast<int>(ms % 1000);
  ms /= 1000;
  iSec = static_cast<int>(ms % 60);
  ms /= 60;
  iMin = static_cast<int>(ms % 60);
  iHour = static_cast<int>(ms / 60);
}

int YearOf(TDateTime dt) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  return y;
}

TDateTime DateOf(TDateTime dt) { return static_cast<double>(SplitDateTime(dt).iDays); }

TDateTime TimeOf(TDateTime dt) {
  return static_cast<double>(SplitDateTime(dt).iMSecs) / MSecsPerDay;
}

TDateTime ComposeDateTime(TDateTime dtDate, TDateTime dtTime) {
  const double dDate = std::trunc(dtDate);
  const double dTime = std::fabs(dtTime - std::trunc(dtTime));
  return dDate < 0 ? dDate - dTime : dDate + dTime;
}

int DayOfWeek(TDateTime dt) {
  const int64_t iDays = SplitDateTime(dt).iDays;
  // 1899-12-30 was a Saturday
  return static_cast<int>(((iDays + 6) % 7 + 7) % 7) + 1;
}

int DayOfTheWeek(TDateTime dt) {
  const int64_t iDays = SplitDateTime(dt).iDays;
  return static_cast<int>(((iDays + 5) % 7 + 7) % 7) + 1;
}

TDateTime IncMonth(TDateTime dt, int iMonths) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  int64_t iMonthIndex = static_cast<int64_t>(y) * 12 + (m - 1) + iMonths;
  const int iYear = static_cast<int>(iMonthIndex / 12);
  const int iMonth = static_cast<int>(iMonthIndex % 12) + 1;
  const int iDay = std::min(d, DaysInMonth(iYear, iMonth));
  return ComposeDateTime(EncodeDate(iYear, iMonth, iDay), TimeOf(dt));
}

TDateTime Now() {
  const auto& fnClock = Clock();
  return fnClock ? fnClock() : SystemNow();
}

TDateTime Date() { return DateOf(Now()); }

int64_t SystemClockSeconds() { return static_cast<int64_t>(SystemClock().tv_sec); }

void SetClock(std::function<TDateTime()> fnClock) { Clock() = std::move(fnClock); }

int64_t TickCountMs() {
  if (const auto& fnTicks = TickClock()) return fnTicks();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SetTickClock(std::function<int64_t()> fnTicks) { TickClock() = std::move(fnTicks); }

void SleepMs(int iMilliseconds) {
  if (const auto& fnSleep = Sleeper()) {
    fnSleep(iMilliseconds);
    return;
  }
  if (iMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(iMilliseconds));
}

void SetSleep(std::function<void(int)> fnSleep) { Sleeper() = std::move(fnSleep); }
