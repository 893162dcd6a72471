#include "platform/services/internal/FloatDigits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace cr {
namespace {

// The slow reference: the float's full decimal expansion, rounded half away from zero by hand.
std::string reference(float v) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.119e", std::fabs(double(v)));
  std::string all;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') all += *p;
  int exponent = std::atoi(p + 1);
  std::string d = all.substr(0, 7);
  if (all[7] >= '5') {
    int i = 6;
    for (; i >= 0 && d[std::size_t(i)] == '9'; --i) d[std::size_t(i)] = '0';
    if (i < 0) {
      d = "1000000";
      ++exponent;
    } else {
      ++d[std::size_t(i)];
    }
  }
  return d + "e" + std::to_string(exponent);
}

std::string fast(float v) {
  char digits[7];
  int exponent = 0;
  sevenSignificantDigits(v, digits, exponent);
  return std::string(digits, 7) + "e" + std::to_string(exponent);
}

bool usable(float v) { return std::isfinite(v) && v != 0.0f; }

TEST(FloatDigits, MatchesTheExactExpansionOnRandomBitPatterns) {
  std::mt19937 rng(12345);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = rng();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!usable(v)) continue;
    ASSERT_EQ(fast(v), reference(v)) << "bits " << bits;
    ++checked;
  }
  EXPECT_GT(checked, 190000);
}

TEST(FloatDigits, MatchesOnHalfwayCasesAndTheValuesTheGameShows) {
  // Eight-digit integers are exact floats: those ending in 5 sit exactly on the half.
  for (int n = 10000005; n < 16777216; n += 70) ASSERT_EQ(fast(float(n)), reference(float(n))) << n;
  // Lap times, countdowns and speeds: milliseconds up to an hour, tenths, whole km/h.
  for (int ms = 1; ms < 3600000; ms += 31) {
    const float t = float(ms) / 1000.0f;
    ASSERT_EQ(fast(t), reference(t)) << t;
    ASSERT_EQ(fast(-t), reference(-t)) << -t;
  }
  for (float v : {9999999.5f, 9999999.0f, 1e-45f, 3.4028235e38f, 0.1f, 1.0f, 123.4565f})
    EXPECT_EQ(fast(v), reference(v)) << v;
}

}  // namespace
}  // namespace cr
