#include "platform/services/internal/FloatDigits.h"

#include <charconv>
#include <cmath>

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

}  // namespace

void sevenSignificantDigits(float v, char digits[7], int& exponent) {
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
