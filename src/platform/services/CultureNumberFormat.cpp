// Custom numeric patterns and composite formats of the device culture (see Culture.h).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/services/Culture.h"
#include "platform/services/internal/CultureFloatPattern.h"
#include "platform/services/internal/FloatDigits.h"

namespace cr {
namespace {

// A number as decimal digits: value = 0.DIGITS x 10^scale, no leading or trailing zeros in
// DIGITS; zero has no digits.
struct Decimal {
  std::string digits;
  int scale = 0;
  bool negative = false;
  bool zero() const { return digits.empty(); }
};

void trimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

// Keeps `keep` digits, rounding half away from zero on the digits dropped.
void roundToDigits(Decimal& d, int keep) {
  if (keep >= int(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  bool up = d.digits[std::size_t(keep)] >= '5';
  d.digits.resize(std::size_t(keep));
  for (int i = keep - 1; up && i >= 0; --i) {
    if (d.digits[std::size_t(i)] == '9') {
      d.digits[std::size_t(i)] = '0';
    } else {
      ++d.digits[std::size_t(i)];
      up = false;
    }
  }
  if (up) {  // 0.999 -> 1.000: one more integer digit
    d.digits.insert(d.digits.begin(), '1');
    ++d.scale;
  }
  trimTrailingZeros(d);
}

// The float's exact binary value taken to 7 significant digits, as the general form does.
Decimal fromFloat(float v) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  char digits[7];
  int exponent = 0;
  sevenSignificantDigits(v, digits, exponent);
  d.digits.assign(digits, 7);
  d.scale = exponent + 1;
  trimTrailingZeros(d);
  return d;
}

Decimal fromInt(long long v) {
  Decimal d;
  d.negative = v < 0;
  const unsigned long long magnitude =
      d.negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (magnitude == 0) return d;
  d.digits = std::to_string(magnitude);
  d.scale = int(d.digits.size());
  trimTrailingZeros(d);
  return d;
}

// Sections split at ';' outside quotes and escapes.
std::vector<std::string_view> splitSections(std::string_view pattern) {
  std::vector<std::string_view> out;
  std::size_t begin = 0;
  char quote = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      ++i;
    } else if (c == ';') {
      out.push_back(pattern.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  out.push_back(pattern.substr(begin));
  return out;
}

// What one section asks for, read before it is written.
struct SectionShape {
  int intPlaceholders = 0;
  int firstZeroInt = -1;  // index of the first '0' among the integer placeholders
  int fracPlaceholders = 0;
  int lastZeroFrac = -1;  // index of the last '0' among the fraction placeholders
  bool hasPoint = false;
  bool grouping = false;
  int scaleShift = 0;  // powers of ten: +2 a '%', +3 a per-mille sign, -3 a scaling comma
};

const std::string_view kPerMille = "\u2030";

SectionShape shapeOf(std::string_view s) {
  SectionShape sh;
  int pendingCommas = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = s.find(c, i + 1);
      i = end == std::string_view::npos ? s.size() : end;
    } else if (c == '\\') {
      ++i;
    } else if (c == '0' || c == '#') {
      if (sh.hasPoint) {
        if (c == '0') sh.lastZeroFrac = sh.fracPlaceholders;
        ++sh.fracPlaceholders;
      } else {
        if (pendingCommas > 0) sh.grouping = true;
        pendingCommas = 0;
        if (c == '0' && sh.firstZeroInt < 0) sh.firstZeroInt = sh.intPlaceholders;
        ++sh.intPlaceholders;
      }
    } else if (c == '.' && !sh.hasPoint) {
      sh.hasPoint = true;
      sh.scaleShift -= 3 * pendingCommas;
      pendingCommas = 0;
    } else if (c == ',' && !sh.hasPoint && sh.intPlaceholders > 0) {
      ++pendingCommas;
    } else if (c == '%') {
      sh.scaleShift += 2;
    } else if (s.substr(i, kPerMille.size()) == kPerMille) {
      sh.scaleShift += 3;
      i += kPerMille.size() - 1;
    }
  }
  sh.scaleShift -= 3 * pendingCommas;  // commas ending the number scale it too
  return sh;
}

std::string groupDigits(const std::string& digits, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// Writes one section for the rounded, scaled number (its sign is handled by the caller).
std::string writeSection(std::string_view s, const SectionShape& sh, const Decimal& d, const CultureData& c) {
  std::string intDigits;
  for (int i = 0; i < d.scale; ++i) intDigits += i < int(d.digits.size()) ? d.digits[std::size_t(i)] : '0';
  const int minInt = sh.firstZeroInt < 0 ? 0 : sh.intPlaceholders - sh.firstZeroInt;
  if (int(intDigits.size()) < minInt) intDigits.insert(0, std::size_t(minInt) - intDigits.size(), '0');
  std::string frac;
  for (int j = 0; j < sh.fracPlaceholders; ++j) {
    const int at = d.scale + j;
    frac += at >= 0 && at < int(d.digits.size()) ? d.digits[std::size_t(at)] : '0';
  }
  while (int(frac.size()) > sh.lastZeroFrac + 1 && frac.back() == '0') frac.pop_back();

  std::string out;
  int intIndex = 0, fracIndex = 0;
  bool inFraction = false, intWritten = false;
  auto writeWholeInteger = [&] {
    out += sh.grouping ? groupDigits(intDigits, c.groupSeparator) : intDigits;
    intWritten = true;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '\'' || ch == '"') {
      const std::size_t end = s.find(ch, i + 1);
      out += s.substr(i + 1, (end == std::string_view::npos ? s.size() : end) - i - 1);
      i = end == std::string_view::npos ? s.size() : end;
    } else if (ch == '\\') {
      if (i + 1 < s.size()) out += s[++i];
    } else if ((ch == '0' || ch == '#') && !inFraction) {
      if (sh.grouping) {
        if (!intWritten) writeWholeInteger();
      } else {
        if (intIndex == 0) {  // digits beyond the placeholders go before the first one
          const int excess = int(intDigits.size()) - sh.intPlaceholders;
          if (excess > 0) out.append(intDigits, 0, std::size_t(excess));
          intWritten = true;
        }
        const int fromRight = sh.intPlaceholders - 1 - intIndex;
        if (fromRight < int(intDigits.size())) out += intDigits[intDigits.size() - 1 - std::size_t(fromRight)];
      }
      ++intIndex;
    } else if (ch == '.' && !inFraction) {
      if (!intWritten) writeWholeInteger();
      if (!frac.empty()) out += c.decimalSeparator;
      inFraction = true;
    } else if ((ch == '0' || ch == '#') && inFraction) {
      if (fracIndex < int(frac.size())) out += frac[std::size_t(fracIndex)];
      ++fracIndex;
    } else if (ch == ',') {
      // grouping or scaling, already taken into account
    } else {
      out += ch;  // '%', the per-mille sign and any other character stand for themselves
    }
  }
  return out;
}

std::string formatDecimal(const Decimal& value, std::string_view pattern, const CultureData& c) {
  const std::vector<std::string_view> sections = splitSections(pattern);
  auto pick = [&](std::size_t i) { return i < sections.size() && !sections[i].empty() ? i : 0; };
  std::size_t section = value.zero() ? pick(2) : value.negative ? pick(1) : 0;
  Decimal d;
  SectionShape sh;
  for (int pass = 0; pass < 2; ++pass) {
    sh = shapeOf(sections[section]);
    d = value;
    if (!d.zero()) d.scale += sh.scaleShift;
    roundToDigits(d, d.scale + sh.fracPlaceholders);
    // A value that rounds to zero takes the zero section when there is one.
    if (!d.zero() || section == 2 || pick(2) != 2) break;
    section = 2;
  }
  std::string out;
  if (section == 0 && value.negative && !d.zero()) out = c.negativeSign;
  return out + writeSection(sections[section], sh, d, c);
}

// Reads a decimal number at s[i], moving i past it; -1 without digits.
long long readNumber(std::string_view s, std::size_t& i) {
  long long v = -1;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000) v = (v < 0 ? 0 : v * 10) + (s[i++] - '0');
  return v;
}

}  // namespace

namespace culture_detail {

std::string formatFloatGeneral(float v, std::string_view pattern, const CultureData& c) {
  if (std::isnan(v)) return c.nanSymbol;
  if (std::isinf(v)) return v > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol;
  return formatDecimal(fromFloat(v), pattern, c);
}

bool formatFloatPlain(float v, std::string_view pattern, const CultureData& c, std::string& out) {
  // The pattern's shape: placeholders, then an optional point and fraction placeholders.
  // Bounded so that the text below fits its fixed buffer.
  if (pattern.empty() || pattern.size() > 40) return false;
  if (c.negativeSign.size() > 16 || c.decimalSeparator.size() > 16) return false;
  int intPlaceholders = 0, minInt = 0, fracPlaceholders = 0, minFrac = 0;
  bool point = false;
  for (const char ch : pattern) {
    if (ch == '.' && !point) {
      point = true;
    } else if (ch != '0' && ch != '#') {
      return false;
    } else if (point) {
      ++fracPlaceholders;
      if (ch == '0') minFrac = fracPlaceholders;
    } else {
      ++intPlaceholders;
      if (ch == '0' && minInt == 0) minInt = -intPlaceholders;  // resolved below
    }
  }
  if (intPlaceholders == 0) return false;
  if (minInt < 0) minInt = intPlaceholders + minInt + 1;  // from the first '0' to the point

  if (std::isnan(v)) return out = c.nanSymbol, true;
  if (std::isinf(v)) return out = v > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol, true;

  // 0.DIGITS x 10^scale, as fromFloat, then rounded half away from zero to the pattern's
  // decimals, as roundToDigits; one spare place in front for a carry.
  char buf[8];
  char* digits = buf + 1;
  int n = 0, scale = 0;
  if (v != 0) {
    int exponent = 0;
    sevenSignificantDigits(v, digits, exponent);
    n = 7;
    scale = exponent + 1;
    while (n > 0 && digits[n - 1] == '0') --n;
    const int keep = scale + fracPlaceholders;
    if (keep < n) {
      if (keep < 0) {
        n = 0;
      } else {
        bool up = digits[keep] >= '5';
        n = keep;
        for (int i = n - 1; up && i >= 0; --i) {
          if (digits[i] == '9') {
            digits[i] = '0';
          } else {
            ++digits[i];
            up = false;
          }
        }
        if (up) {  // 0.999 -> 1.000: one more integer digit
          *--digits = '1';
          ++n;
          ++scale;
        }
        while (n > 0 && digits[n - 1] == '0') --n;
      }
    }
    if (n == 0) scale = 0;
  }

  // The sign, integer digits (at most 39 for a float, or the pattern's 40 zeros), the point and
  // the fraction (at most 40), written once into `out`.
  const std::string& sign = c.negativeSign;
  const std::string& separator = c.decimalSeparator;
  char text[128];
  int len = 0;
  if (v < 0 && n > 0) {  // a value that rounds to zero writes no sign
    std::memcpy(text, sign.data(), sign.size());
    len = int(sign.size());
  }
  const int intDigits = scale > 0 ? scale : 0;
  for (int i = intDigits; i < minInt; ++i) text[len++] = '0';
  for (int i = 0; i < intDigits; ++i) text[len++] = i < n ? digits[i] : '0';
  // Fraction places past the last digit are zeros: only the pattern's '0's keep them.
  int fracLen = fracPlaceholders;
  while (fracLen > minFrac &&
         (scale + fracLen - 1 >= n || scale + fracLen - 1 < 0 || digits[scale + fracLen - 1] == '0'))
    --fracLen;
  if (fracLen > 0) {
    std::memcpy(text + len, separator.data(), separator.size());
    len += int(separator.size());
    for (int j = 0; j < fracLen; ++j) {
      const int at = scale + j;
      text[len++] = at >= 0 && at < n ? digits[at] : '0';
    }
  }
  out.assign(text, std::size_t(len));
  return true;
}

}  // namespace culture_detail

std::string Culture::formatFloat(float v, std::string_view pattern) const {
  std::string out;
  if (culture_detail::formatFloatPlain(v, pattern, _d, out)) return out;
  return culture_detail::formatFloatGeneral(v, pattern, _d);
}

std::string Culture::formatInt(long long v, std::string_view pattern) const {
  return formatDecimal(fromInt(v), pattern, _d);
}

std::string Culture::format(std::string_view composite, std::initializer_list<FormatArg> args) const {
  const std::vector<FormatArg> list(args);
  std::string out;
  for (std::size_t i = 0; i < composite.size(); ++i) {
    const char ch = composite[i];
    if ((ch == '{' || ch == '}') && i + 1 < composite.size() && composite[i + 1] == ch) {
      out += ch;
      ++i;
      continue;
    }
    if (ch != '{') {
      out += ch;
      continue;
    }
    // {index[,alignment][:pattern]}
    const std::size_t close = composite.find('}', i);
    std::size_t p = i + 1;
    const long long index = readNumber(composite, p);
    long long align = 0;
    bool leftAlign = false, ok = close != std::string_view::npos && index >= 0 && index < (long long)list.size();
    if (ok && p < close && composite[p] == ',') {
      ++p;
      if (p < close && composite[p] == '-') leftAlign = true, ++p;
      align = readNumber(composite, p);
      ok = align >= 0;
    }
    std::string_view pattern;
    if (ok && p < close && composite[p] == ':') pattern = composite.substr(p + 1, close - p - 1);
    else ok = ok && p == close;
    if (!ok) {  // written as it stands
      out += ch;
      continue;
    }
    const FormatArg& a = list[std::size_t(index)];
    std::string text = a.kind == FormatArg::Kind::Text ? a.text
                       : a.kind == FormatArg::Kind::Int
                           ? (pattern.empty() ? formatInt(a.i) : formatInt(a.i, pattern))
                           : (pattern.empty() ? formatFloat(a.f) : formatFloat(a.f, pattern));
    if ((long long)text.size() < align) {
      const std::string pad(std::size_t(align) - text.size(), ' ');
      text = leftAlign ? text + pad : pad + text;
    }
    out += text;
    i = close;
  }
  return out;
}

}  // namespace cr
