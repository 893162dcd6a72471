#include "platform/services/internal/FloatDigits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace cr {
namespace {

// Reads "d.dddd...e[+-]XX" as written by to_chars in scientific form.
int splitScientific(const char* begin, const char* end, char* out, int maxDigits, int& exponent) {
  int n = 0;
  const char* p = begin;
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && n < maxDigits) out[n++] = *p;
  // to_chars writes no terminating NUL: the exponent ends at `end`.
  if (p < end && p[1] == '+') ++p;
  exponent = 0;
  std::from_chars(p + 1, end, exponent);
  return n;
}

// Adds one unit in the last of the seven places; 9999999 carries into a new leading digit.
void roundUp(char digits[7], int& exponent) {
  for (int i = 6; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits[0] = '1';
  ++exponent;
}

// Exact integer arithmetic: a normal float is m x 2^e with m < 2^24. For e >= 0 it is the
// integer m << e; for e < 0 it is m x 5^-e x 10^e, the integer m x 5^-e read with -e decimals.
// Both fit 128 bits for -44 <= e <= 103 (|v| from about 5e-7 up), which holds every number a
// label shows; the rest take the text route below.
__extension__ using U128 = unsigned __int128;

constexpr int kMaxPow5 = 44;
constexpr int kMaxPow10 = 38;

constexpr std::array<U128, kMaxPow5 + 1> kPow5 = [] {
  std::array<U128, kMaxPow5 + 1> t{};
  t[0] = 1;
  for (int i = 1; i <= kMaxPow5; ++i) t[std::size_t(i)] = t[std::size_t(i) - 1] * 5;
  return t;
}();

constexpr std::array<U128, kMaxPow10 + 1> kPow10 = [] {
  std::array<U128, kMaxPow10 + 1> t{};
  t[0] = 1;
  for (int i = 1; i <= kMaxPow10; ++i) t[std::size_t(i)] = t[std::size_t(i) - 1] * 10;
  return t;
}();

// False when v lies outside the range above (or is a denormal).
bool exactSevenDigits(float v, char digits[7], int& exponent) {
  const uint32_t bits = std::bit_cast<uint32_t>(v) & 0x7fffffffu;
  const int biased = int(bits >> 23);
  if (biased == 0) return false;
  uint32_t m = (bits & 0x7fffffu) | 0x800000u;
  int e = biased - 150;
  int decimals = 0;
  U128 n;
  if (e >= 0) {
    if (e > 103) return false;
    n = U128(m) << e;
  } else {
    while (e < 0 && (m & 1u) == 0) {  // fewer powers of five for the same value
      m >>= 1;
      ++e;
    }
    if (-e > kMaxPow5) return false;
    decimals = -e;
    n = U128(m) * kPow5[std::size_t(decimals)];
  }
  // Decimal digits of n (n < 2^127 < 10^38): estimated from its bit length, then checked.
  const uint64_t high = uint64_t(n >> 64);
  const int bitLength = high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(uint64_t(n));
  int count = ((bitLength - 1) * 1233 >> 12) + 1;
  if (n >= kPow10[std::size_t(count)]) ++count;
  uint32_t seven;
  if (count <= 7) {
    seven = uint32_t(n) * uint32_t(kPow10[std::size_t(7 - count)]);
  } else {
    const U128 unit = kPow10[std::size_t(count - 7)];
    const U128 head = n / unit;
    const U128 rest = n - head * unit;
    seven = uint32_t(head);
    if (rest * 2 >= unit) ++seven;  // half away from zero on the exact value
    if (seven == 10000000u) {
      seven = 1000000u;
      ++count;
    }
  }
  for (int i = 6; i >= 0; --i) {
    digits[i] = char('0' + seven % 10);
    seven /= 10;
  }
  exponent = count - 1 - decimals;
  return true;
}

}  // namespace

void sevenSignificantDigits(float v, char digits[7], int& exponent) {
  if (exactSevenDigits(v, digits, exponent)) return;
  const double a = std::fabs(double(v));
  // Fast path: eight digits correctly rounded. Rounding those to seven gives the same digits as
  // rounding the exact value, except when the eighth shows 5: then the exact value may lie on
  // either side of the half, and only its full expansion can say.
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 7);
  char eight[8];
  splitScientific(buf, r.ptr, eight, 8, exponent);
  if (eight[7] != '5') {
    for (int i = 0; i < 7; ++i) digits[i] = eight[i];
    if (eight[7] > '5') roundUp(digits, exponent);
    return;
  }
  // 120 significant digits hold every float's exact decimal expansion.
  char exact[160];
  r = std::to_chars(exact, exact + sizeof exact, a, std::chars_format::scientific, 119);
  char all[120];
  const int n = splitScientific(exact, r.ptr, all, 120, exponent);
  for (int i = 0; i < 7; ++i) digits[i] = all[i];
  if (n > 7 && all[7] >= '5') roundUp(digits, exponent);
}

}  // namespace cr
