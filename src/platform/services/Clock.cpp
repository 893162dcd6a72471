/*
 * Converts between calendar fields, 100 ns ticks since 0001-01-01 and Unix seconds, and reads the
 * system clock. The date arithmetic goes through a day count: daysFromCivil feeds toTicks, and
 * civilFromDays undoes it in fromTicks. Additions go through fromTicks, which clamps to the year 1
 * to 9999 range, and they limit their argument first so the tick arithmetic cannot overflow.
 */
#include "platform/services/Clock.h"

#include <cmath>
#include <ctime>

namespace cr {
namespace {

constexpr int64_t kTicksPerDay = 86'400 * DateTime::kTicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719'162;

// Days since 0001-01-01 of a proleptic Gregorian date (Hinnant's days-from-civil, shifted).
int64_t daysFromCivil(int y, int m, int d) {
  // Years start in March here, so the leap day falls at the end. 0001-01-01 becomes year 0, day
  // 306, and the return line gives 306 - 719468 + 719162 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + doe - 719'468 + kUnixEpochDays;
}

void civilFromDays(int64_t days, int& y, int& m, int& d) {
  const int64_t z = days - kUnixEpochDays + 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t doe = z - era * 146'097;
  // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999, which gives year 399 and not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

DateTime fromTm(const std::tm& tm, int millisecond) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec,
          millisecond};  // a leap second reads as :59
}

}  // namespace

bool DateTime::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::daysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::isValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 &&
         millisecond <= 999;
}

int64_t DateTime::toTicks() const {
  const int64_t seconds = daysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60 + second;
  return seconds * kTicksPerSecond + int64_t(millisecond) * kTicksPerMillisecond;
}

DateTime DateTime::fromTicks(int64_t ticks) {
  const int64_t maxTicks = maxValue().toTicks();
  if (ticks <= 0) return minValue();
  // Both ends are clamped before the split, so civilFromDays sees only days inside years 1 to
  // 9999.
  if (ticks >= maxTicks) return maxValue();
  const int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  DateTime t;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = int(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  t.minute = int(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  t.second = int(rest / kTicksPerSecond);
  t.millisecond = int(rest % kTicksPerSecond / kTicksPerMillisecond);
  return t;
}

DateTime DateTime::fromUnixSeconds(int64_t seconds, int ms) {
  // Clamp before scaling so far-off values cannot overflow the tick count.
  constexpr int64_t kLimit = 400'000'000'000;  // beyond year 9999 either way
  // At the limit the product is about 4.6e18 ticks, within int64_t's 9.2e18.
  if (seconds > kLimit) seconds = kLimit;
  if (seconds < -kLimit) seconds = -kLimit;
  return fromTicks((seconds + kUnixEpochDays * 86'400) * kTicksPerSecond + int64_t(ms) * kTicksPerMillisecond);
}

// Ticks of a valid date are not negative, so the division rounds down before 1970 too: 1969-12-31
// 23:59:59.500 gives -1.
int64_t DateTime::toUnixSeconds() const { return toTicks() / kTicksPerSecond - kUnixEpochDays * 86'400; }

// 1970-01-01 is day 719162, and 719163 % 7 = 4, a Thursday.
int DateTime::dayOfWeek() const {
  // 0001-01-01 was a Monday.
  return int((daysFromCivil(year, month, day) + 1) % 7);
}

DateTime DateTime::addSeconds(double seconds) const {
  // NaN would pass both range checks below and reach the integer cast, which is undefined for it.
  // Infinities are caught by the checks.
  if (std::isnan(seconds)) return *this;
  const double ms = std::round(seconds * 1000.0);
  constexpr double kSpan = 400'000'000'000'000.0;  // ms, more than the whole range
  if (ms >= kSpan) return maxValue();
  if (ms <= -kSpan) return minValue();
  return addMilliseconds(int64_t(ms));
}

DateTime DateTime::addMilliseconds(int64_t milliseconds) const {
  constexpr int64_t kSpan = 400'000'000'000'000;
  if (milliseconds >= kSpan) return maxValue();
  if (milliseconds <= -kSpan) return minValue();
  // At most about 3.2e18 + 4e18 ticks, so the sum fits before fromTicks clamps it.
  return fromTicks(toTicks() + milliseconds * kTicksPerMillisecond);
}

double secondsBetween(const DateTime& from, const DateTime& to) {
  return double((to.toTicks() - from.toTicks()) / DateTime::kTicksPerMillisecond) / 1000.0;
}

DateTime SystemClock::nowLocal() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &tm);
  // Truncates, so 999,999,999 ns gives 999 and the millisecond stays in range.
  return fromTm(tm, int(ts.tv_nsec / 1'000'000));
}

DateTime SystemClock::nowUtc() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  const time_t secs = ts.tv_sec;
  gmtime_r(&secs, &tm);
  return fromTm(tm, int(ts.tv_nsec / 1'000'000));
}

}  // namespace cr
