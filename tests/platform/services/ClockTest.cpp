/*
 * Checks the calendar type against fixed values and then the clocks built on it. Dates are turned
 * into ticks or seconds and back, moved across month and year ends, and compared as whole values.
 * ManualClock is driven by hand, while SystemClock reads real time and so gets range checks
 * instead of exact ones.
 */
#include "platform/services/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cr {
namespace {

TEST(DateTime, TicksMatchTheDotNetCount) {
  struct Case {
    DateTime t;
    int64_t ticks;
  };
  // A tick is 100 nanoseconds, counted from the start of year 1. 1970 is 719162 days later, and
  // 719162 * 864000000000 gives the second row. The last row is the top of the range.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},
      {{2000, 1, 1, 0, 0, 0, 0}, 630822816000000000},
      {{2024, 2, 29, 23, 59, 59, 999}, 638448479999990000},
      {{9999, 12, 31, 23, 59, 59, 999}, 3155378975999990000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.t.toTicks(), c.ticks);
    EXPECT_EQ(DateTime::fromTicks(c.ticks), c.t);
  }
  // 1700000000 is 19675 whole days and 80000 seconds, which is 22:13:20.
  EXPECT_EQ(DateTime::fromUnixSeconds(1'700'000'000), (DateTime{2023, 11, 14, 22, 13, 20, 0}));
  EXPECT_EQ((DateTime{2023, 11, 14, 22, 13, 20, 0}).toUnixSeconds(), 1'700'000'000);
}

TEST(DateTime, ValidityAndWeekdays) {
  EXPECT_TRUE((DateTime{2024, 2, 29, 0, 0, 0, 0}).isValid());
  EXPECT_FALSE((DateTime{2023, 2, 29, 0, 0, 0, 0}).isValid());
  // A century year is a leap year if 400 divides it, so 1900 fails and 2000 passes.
  EXPECT_FALSE((DateTime{1900, 2, 29, 0, 0, 0, 0}).isValid());
  EXPECT_TRUE((DateTime{2000, 2, 29, 0, 0, 0, 0}).isValid());
  EXPECT_FALSE((DateTime{2026, 4, 31, 0, 0, 0, 0}).isValid());
  EXPECT_FALSE((DateTime{2026, 1, 1, 24, 0, 0, 0}).isValid());
  EXPECT_FALSE((DateTime{0, 1, 1, 0, 0, 0, 0}).isValid());
  EXPECT_EQ((DateTime{2026, 12, 22, 0, 0, 0, 0}).dayOfWeek(), 2);  // a Tuesday
  EXPECT_EQ((DateTime{1, 1, 1, 0, 0, 0, 0}).dayOfWeek(), 1);       // a Monday
}

TEST(DateTime, ArithmeticAcrossBoundariesAndClamps) {
  const DateTime newYearsEve{2023, 12, 31, 23, 59, 30, 0};
  EXPECT_EQ(newYearsEve.addSeconds(45), (DateTime{2024, 1, 1, 0, 0, 15, 0}));
  EXPECT_EQ((DateTime{2024, 2, 28, 12, 0, 0, 0}).addSeconds(86'400), (DateTime{2024, 2, 29, 12, 0, 0, 0}));
  EXPECT_EQ((DateTime{2024, 3, 1, 0, 0, 0, 0}).addSeconds(-0.5), (DateTime{2024, 2, 29, 23, 59, 59, 500}));
  EXPECT_DOUBLE_EQ(secondsBetween(newYearsEve, newYearsEve.addSeconds(200.25)), 200.25);
  EXPECT_DOUBLE_EQ(secondsBetween(newYearsEve.addSeconds(300), newYearsEve), -300.0);
  // Sums outside the calendar stop at its ends, and NaN leaves the date unchanged.
  EXPECT_EQ(newYearsEve.addSeconds(1e300), DateTime::maxValue());
  EXPECT_EQ(newYearsEve.addSeconds(-1e18), DateTime::minValue());
  EXPECT_EQ(newYearsEve.addSeconds(NAN), newYearsEve);
  EXPECT_LT(newYearsEve, newYearsEve.addMilliseconds(1));
}

TEST(Clock, ManualClockMovesOnlyWhenTold) {
  ManualClock clock({2026, 6, 30, 12, 30, 0, 0}, 120);
  EXPECT_EQ(clock.nowLocal(), (DateTime{2026, 6, 30, 12, 30, 0, 0}));
  // The offset is in minutes and is subtracted from local time: 12:30 less 120 minutes is 10:30,
  // and 00:30 less -60 is 01:30.
  EXPECT_EQ(clock.nowUtc(), (DateTime{2026, 6, 30, 10, 30, 0, 0}));
  clock.advance(200);
  EXPECT_EQ(clock.nowLocal(), (DateTime{2026, 6, 30, 12, 33, 20, 0}));
  clock.set({2027, 1, 1, 0, 30, 0, 0}, -60);
  EXPECT_EQ(clock.nowUtc(), (DateTime{2027, 1, 1, 1, 30, 0, 0}));
}

TEST(Clock, SystemClockGivesValidNearbyTimes) {
  const SystemClock clock;
  const DateTime local = clock.nowLocal(), utc = clock.nowUtc();
  EXPECT_TRUE(local.isValid());
  EXPECT_TRUE(utc.isValid());
  EXPECT_GE(utc.year, 2024);
  EXPECT_LE(std::fabs(secondsBetween(utc, local)), 15 * 3600.0);  // within any time zone's offset
}

}  // namespace
}  // namespace cr
