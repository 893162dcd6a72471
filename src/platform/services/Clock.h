#pragma once
// Calendar date-time without a time zone, and the clocks that give "now".
// Local time is what the player's device shows; it is what the game stores as text (cool-down
// start, last cloud save), so a DateTime carries no offset of its own.
#include <compare>
#include <cstdint>

namespace cr {

// Proleptic Gregorian date and time of day, years 1 to 9999, millisecond resolution.
// Field order makes the defaulted comparison chronological for valid values.
struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;

  auto operator<=>(const DateTime&) const = default;

  static constexpr int64_t kTicksPerSecond = 10'000'000;  // one tick = 100 ns, as .NET counts
  static constexpr int64_t kTicksPerMillisecond = 10'000;

  static bool isLeapYear(int year);
  static int daysInMonth(int year, int month);  // 0 for a month outside 1..12
  static DateTime minValue() { return {1, 1, 1, 0, 0, 0, 0}; }
  static DateTime maxValue() { return {9999, 12, 31, 23, 59, 59, 999}; }

  // Every field within its range (day within its month, hour 0..23, ...).
  bool isValid() const;
  // Ticks since 0001-01-01 00:00:00. Only meaningful for valid values.
  int64_t toTicks() const;
  // Sub-millisecond ticks are dropped; ticks are clamped to the representable range.
  static DateTime fromTicks(int64_t ticks);
  static DateTime fromUnixSeconds(int64_t seconds, int millisecond = 0);
  int64_t toUnixSeconds() const;  // whole seconds; the milliseconds are dropped

  // 0 = Sunday ... 6 = Saturday.
  int dayOfWeek() const;

  // Results are clamped to [minValue, maxValue].
  DateTime addSeconds(double seconds) const;
  DateTime addMilliseconds(int64_t milliseconds) const;
};

// Seconds from `from` to `to` (negative when `to` is earlier), millisecond precision.
double secondsBetween(const DateTime& from, const DateTime& to);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime nowLocal() const = 0;
  virtual DateTime nowUtc() const = 0;
};

// The device's real clock and time zone.
class SystemClock final : public Clock {
 public:
  DateTime nowLocal() const override;
  DateTime nowUtc() const override;
};

// A clock that moves only when told to; universal time is local time minus the offset.
class ManualClock final : public Clock {
 public:
  ManualClock() = default;
  explicit ManualClock(DateTime local, int utcOffsetMinutes = 0) { set(local, utcOffsetMinutes); }

  void set(DateTime local, int utcOffsetMinutes = 0) {
    _local = local;
    _utcOffsetMinutes = utcOffsetMinutes;
  }
  void advance(double seconds) { _local = _local.addSeconds(seconds); }

  DateTime nowLocal() const override { return _local; }
  DateTime nowUtc() const override { return _local.addSeconds(-60.0 * _utcOffsetMinutes); }
  int utcOffsetMinutes() const { return _utcOffsetMinutes; }

 private:
  DateTime _local{2026, 1, 1, 12, 0, 0, 0};
  int _utcOffsetMinutes = 0;
};

}  // namespace cr
