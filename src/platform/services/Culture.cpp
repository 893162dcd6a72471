/*
 * Formats and parses numbers by the rules of a culture, and picks a culture by name or from the
 * process's locale variables. knownCultures builds the table, registry wraps it once into Culture
 * objects that live until the program ends, and the lookups hand out references or pointers into
 * it. Parsing runs in two stages: scanNumber turns text into a NumberText of digits and scale,
 * then toFloat or parseInt converts that. Signs and separators are compared through matchSymbol,
 * while formatting writes the same symbols but no group separators.
 */
#include "platform/services/Culture.h"

#include "platform/services/internal/FloatDigits.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace cr {
namespace {

// Invisible characters spelled out; everything else is written as UTF-8 directly.
#define CR_NBSP "\u00A0"
#define CR_NNBSP "\u202F"
#define CR_MINUS "\u2212"

CultureData invariantData() { return CultureData{}; }

// Values as the .NET runtime reports them for each culture (ICU-based data); de-DE keeps the
// "vorm."/"nachm." designators that the game's reference texts carry.
std::vector<CultureData> knownCultures() {
  std::vector<CultureData> all;
  all.reserve(16);  // add() hands out pointers into the vector
  // Has to stay the first entry: Culture::invariant() returns the front of the registry.
  all.push_back(invariantData());
  auto add = [&](std::string name, std::string dec, std::string group, std::string dateSep, std::string shortDate,
                 std::string longTime, std::string shortTime, std::string am, std::string pm,
                 std::array<std::string, 12> months) {
    CultureData d;
    d.name = std::move(name);
    d.decimalSeparator = std::move(dec);
    d.groupSeparator = std::move(group);
    d.positiveInfinitySymbol = "∞";
    d.negativeInfinitySymbol = "-∞";
    d.dateSeparator = std::move(dateSep);
    d.shortDatePattern = std::move(shortDate);
    d.longTimePattern = std::move(longTime);
    d.shortTimePattern = std::move(shortTime);
    d.amDesignator = std::move(am);
    d.pmDesignator = std::move(pm);
    d.abbreviatedMonthNames = std::move(months);
    all.push_back(std::move(d));
    // Lets the caller set fields that add() has no parameter for, such as the NaN symbol of ru-RU
    // or the minus of sv-SE.
    return &all.back();
  };
  const std::array<std::string, 12> en = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  add("en-US", ".", ",", "/", "M/d/yyyy", "h:mm:ss tt", "h:mm tt", "AM", "PM", en);
  add("en-GB", ".", ",", "/", "dd/MM/yyyy", "HH:mm:ss", "HH:mm", "am", "pm",
      {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"});
  add("de-DE", ",", ".", ".", "dd.MM.yyyy", "HH:mm:ss", "HH:mm", "vorm.", "nachm.",
      {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."});
  add("fr-FR", ",", CR_NNBSP, "/", "dd/MM/yyyy", "HH:mm:ss", "HH:mm", "AM", "PM",
      {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."});
  add("es-ES", ",", ".", "/", "d/M/yyyy", "H:mm:ss", "H:mm", "a." CR_NBSP "m.", "p." CR_NBSP "m.",
      {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"});
  add("it-IT", ",", ".", "/", "dd/MM/yyyy", "HH:mm:ss", "HH:mm", "AM", "PM",
      {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"});
  add("nl-NL", ",", ".", "-", "d-M-yyyy", "HH:mm:ss", "HH:mm", "a.m.", "p.m.",
      {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"});
  add("pl-PL", ",", CR_NBSP, ".", "dd.MM.yyyy", "HH:mm:ss", "HH:mm", "AM", "PM",
      {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"});
  add("pt-BR", ",", ".", "/", "dd/MM/yyyy", "HH:mm:ss", "HH:mm", "AM", "PM",
      {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"});
  add("ru-RU", ",", CR_NBSP, ".", "dd.MM.yyyy", "H:mm:ss", "H:mm", "AM", "PM",
      {"янв.", "февр.", "март", "апр.", "май", "июнь", "июль", "авг.", "сент.", "окт.", "нояб.", "дек."})
      ->nanSymbol = "не число";
  CultureData* sv =
      add("sv-SE", ",", CR_NBSP, "-", "yyyy-MM-dd", "HH:mm:ss", "HH:mm", "fm", "em",
          {"jan.", "feb.", "mars", "apr.", "maj", "juni", "juli", "aug.", "sep.", "okt.", "nov.", "dec."});
  sv->negativeSign = CR_MINUS;  // U+2212, not the ASCII hyphen
  // The infinity text holds its own copy of the sign, so it has to change along with negativeSign.
  sv->negativeInfinitySymbol = CR_MINUS "∞";
  add("tr-TR", ",", ".", ".", "d.MM.yyyy", "HH:mm:ss", "HH:mm", "ÖÖ", "ÖS",
      {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"});
  add("ja-JP", ".", ",", "/", "yyyy/MM/dd", "H:mm:ss", "H:mm", "午前", "午後",
      {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"});
  return all;
}

// Built on first use and not changed afterwards. Each Culture sits in its own allocation, so the
// pointers and references given out stay valid.
const std::vector<std::unique_ptr<Culture>>& registry() {
  static const std::vector<std::unique_ptr<Culture>> cultures = [] {
    std::vector<std::unique_ptr<Culture>> v;
    for (CultureData& d : knownCultures()) v.push_back(std::make_unique<Culture>(std::move(d)));
    return v;
  }();
  return cultures;
}

// Folds ASCII letters only and ignores the C locale. Bytes of multi-byte UTF-8 characters pass
// unchanged, so letters such as Ö or Я match only in the same case.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// "de_DE.UTF-8@euro" -> "de_DE"; "C.UTF-8" -> "C".
std::string_view stripLocaleSuffix(std::string_view s) {
  const std::size_t cut = s.find_first_of(".@");
  return cut == std::string_view::npos ? s : s.substr(0, cut);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---- float formatting -------------------------------------------------------------------------

// Seven significant digits of |v| (v finite, non-zero), rounded half away from zero on the exact
// binary value, as d1..d7 with value = d1.d2...d7 x 10^exponent.
// ---- number parsing ---------------------------------------------------------------------------

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A sign that is not the ASCII hyphen still lets the hyphen through, as .NET does.
bool hyphenAlsoNegative(const CultureData& d) { return d.negativeSign != "-"; }

// Parsed number before conversion: value = 0.DIGITS x 10^scale.
struct NumberText {
  bool negative = false;
  // "123.45" gives digits 12345 with scale 3, and "0.0012" gives digits 12 with scale -2. The
  // digits stay empty when the number is zero.
  std::string digits;  // significant digits, no leading zeros; capped with a sticky last digit
  // Set when a non-zero digit was dropped because the digits were already at the cap.
  bool nonZeroTail = false;
  int64_t scale = 0;
};

constexpr std::size_t kMaxDigits = 120;  // beyond a float's longest exact expansion

// .NET's number scanner for NumberStyles.Float | AllowThousands (allowDecimal/exponent on) or
// NumberStyles.Integer (both off). Returns false unless the whole text is consumed.
bool scanNumber(std::string_view s, const CultureData& d, bool decimalAndExponent, NumberText& out) {
  std::size_t p = 0;
  const std::size_t n = s.size();
  while (p < n && isWhite(s[p])) ++p;
  // At most one sign is taken, and digits or a decimal separator must follow directly: "- 5" fails
  // because no digit has been seen when the loop stops at the space.
  if (std::size_t len = culture_detail::matchSymbol(s, p, d.positiveSign)) {
    p += len;
  } else if (std::size_t neg = culture_detail::matchSymbol(s, p, d.negativeSign)) {
    p += neg;
    out.negative = true;
  } else if (hyphenAlsoNegative(d) && p < n && s[p] == '-') {
    ++p;
    out.negative = true;
  }
  bool anyDigit = false, inFraction = false;
  while (p < n) {
    const char c = s[p];
    if (isDigit(c)) {
      anyDigit = true;
      // Leading zeros are not stored. Before the separator they count for nothing ("007" is digits
      // 7, scale 1); after it each one lowers the scale ("0.05" is digits 5, scale -1).
      if (c != '0' || !out.digits.empty()) {
        if (out.digits.size() < kMaxDigits) out.digits.push_back(c);
        else if (c != '0') out.nonZeroTail = true;
        // Counts integer digits beyond the cap as well, so a very long number keeps its magnitude
        // although its tail is not stored.
        if (!inFraction) ++out.scale;
      } else if (inFraction) {
        --out.scale;  // leading zero after the separator
      }
      ++p;
      continue;
    }
    // The separator is accepted once and needs no digit before it, so ".5" is valid where the
    // separator is a point. A second one stops the loop and fails as trailing text.
    if (decimalAndExponent && !inFraction) {
      if (std::size_t len = culture_detail::matchSymbol(s, p, d.decimalSeparator)) {
        inFraction = true;
        p += len;
        continue;
      }
    }
    // Group separators may stand anywhere after the first digit of the integer part, and group
    // sizes are not checked. Under de-DE, where the point separates groups, "1.5" therefore reads
    // as 15.
    if (decimalAndExponent && anyDigit && !inFraction) {
      if (std::size_t len = culture_detail::matchSymbol(s, p, d.groupSeparator)) {
        p += len;
        continue;
      }
    }
    break;
  }
  if (!anyDigit) return false;
  if (decimalAndExponent && p < n && (s[p] == 'E' || s[p] == 'e')) {
    // A separate cursor: p moves past the 'E' only once a digit of the exponent has been found.
    std::size_t q = p + 1;
    bool negExp = false;
    if (std::size_t len = culture_detail::matchSymbol(s, q, d.positiveSign)) {
      q += len;
    } else if (std::size_t neg = culture_detail::matchSymbol(s, q, d.negativeSign)) {
      q += neg;
      negExp = true;
    } else if (hyphenAlsoNegative(d) && q < n && s[q] == '-') {
      ++q;
      negExp = true;
    }
    if (q < n && isDigit(s[q])) {
      int64_t exp = 0;
      while (q < n && isDigit(s[q])) {
        if (exp <= 1000) exp = exp * 10 + (s[q] - '0');
        else exp = 9999;  // far beyond any float; keep the sign only
        ++q;
      }
      // The exponent adds to the scale from the digits: "1e39" has scale 1 + 39 = 40.
      out.scale += negExp ? -exp : exp;
      p = q;
    }  // else: the 'E' is not an exponent and is left to fail as trailing text
  }
  while (p < n && isWhite(s[p])) ++p;
  while (p < n && s[p] == '\0') ++p;  // trailing NULs are tolerated
  if (p != n) return false;
  // Keeps a trace of the dropped digits, so text slightly above the midpoint between two floats
  // rounds up and is not taken for an exact tie.
  if (out.nonZeroTail && out.digits.size() == kMaxDigits) out.digits.back() = '1';
  return true;
}

float toFloat(const NumberText& num) {
  // The sign survives on zero, so "-0" gives negative zero, also when a tiny negative number
  // underflows.
  const float zero = num.negative ? -0.0f : 0.0f;
  if (num.digits.empty()) return zero;
  // The first digit is not zero, so a scale above 40 means at least 1e40, past the largest float
  // (about 3.4e38). A scale below -50 lies far under the smallest one.
  if (num.scale > 40) return num.negative ? -HUGE_VALF : HUGE_VALF;
  if (num.scale < -50) return zero;
  // from_chars ignores the locale and expects a point, so the text is rebuilt in that form
  // whatever separator the input used.
  std::string text = "0." + num.digits + "e" + std::to_string(num.scale);
  float v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // On a range error from_chars leaves v untouched and does not say which end was passed, so the
  // scale decides: "1e39" (scale 40) becomes infinity, "1e-46" (scale -45) becomes zero.
  if (r.ec == std::errc::result_out_of_range) v = num.scale > 0 ? HUGE_VALF : 0.0f;
  return num.negative ? -v : v;
}

}  // namespace

// Length of `sym` matched at s[pos], 0 when it does not match (an empty symbol never matches).
// A no-break space in the symbol (U+00A0, U+202F) also matches a plain space, as people type one.
std::size_t culture_detail::matchSymbol(std::string_view s, std::size_t pos, std::string_view sym) {
  if (sym.empty()) return 0;
  std::size_t p = pos, i = 0;
  while (i < sym.size()) {
    // Bytes of the no-break space at this point of the symbol: two for U+00A0, three for U+202F, 0
    // for anything else.
    const std::size_t spaceLen = sym.substr(i, 2) == CR_NBSP ? 2 : sym.substr(i, 3) == CR_NNBSP ? 3 : 0;
    if (spaceLen && p < s.size() && s[p] == ' ') {
      i += spaceLen;
      ++p;
      continue;
    }
    if (p >= s.size() || s[p] != sym[i]) return 0;
    ++p;
    ++i;
  }
  // The length consumed in the text, which can be shorter than the symbol: a plain space typed for
  // U+202F counts 1, not 3. Callers advance by this value.
  return p - pos;
}

Culture::Culture(CultureData data) : _d(std::move(data)) {}

const Culture& Culture::invariant() { return *registry().front(); }

// Ignores ASCII case and takes '_' for '-', so "de_DE" and "DE-de" both find de-DE. An unknown
// name gives nullptr, with no fallback to another culture.
const Culture* Culture::byName(std::string_view name) {
  if (name.empty() || equalsIgnoreCase(name, "invariant")) return &invariant();
  for (const auto& c : registry()) {
    const std::string& n = c->name();
    if (n.size() != name.size() || n.empty()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size() && same; ++i) {
      const char a = name[i] == '_' ? '-' : lowerAscii(name[i]);
      same = a == lowerAscii(n[i]);
    }
    if (same) return c.get();
  }
  return nullptr;
}

const Culture& Culture::fromLocale(const char* lcAll, const char* lcNumeric, const char* lang) {
  const char* chosen = nullptr;
  for (const char* v : {lcAll, lcNumeric, lang}) {
    // An empty variable counts as unset, so the next one in the order is tried.
    if (v && *v) {
      chosen = v;
      break;
    }
  }
  if (!chosen) return invariant();
  const std::string_view name = stripLocaleSuffix(chosen);
  if (name.empty() || name == "C" || name == "POSIX") return invariant();
  // A full name has to be in the table: "de_AT" is not, and since it names a region it skips the
  // language search below and ends as invariant.
  if (const Culture* c = byName(name)) return *c;
  // A bare language ("de") takes the first culture of that language in the table.
  if (name.find_first_of("_-") == std::string_view::npos) {
    // Table order decides between cultures of one language: "en" gives en-US because it is added
    // before en-GB.
    for (const auto& c : registry()) {
      const std::string& n = c->name();
      // The size test guards the index, and the hyphen test makes the whole language part match,
      // not just its beginning.
      if (n.size() > name.size() && n[name.size()] == '-' &&
          equalsIgnoreCase(std::string_view(n).substr(0, name.size()), name))
        return *c;
    }
  }
  return invariant();
}

const Culture& Culture::fromEnvironment() {
  return fromLocale(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG"));
}

std::vector<std::string> Culture::knownNames() {
  std::vector<std::string> names;
  for (const auto& c : registry()) names.push_back(c->name());
  return names;
}

std::string Culture::formatFloat(float v) const {
  if (std::isnan(v)) return _d.nanSymbol;
  if (std::isinf(v)) return v > 0 ? _d.positiveInfinitySymbol : _d.negativeInfinitySymbol;
  // Also catches negative zero, which is written without a sign.
  if (v == 0.0f) return "0";
  char digits[7];
  int exponent = 0;
  sevenSignificantDigits(v, digits, exponent);
  // Trailing zeros are trimmed, but one digit always remains.
  int count = 7;
  while (count > 1 && digits[count - 1] == '0') --count;

  std::string out = v < 0 ? _d.negativeSign : std::string();
  // Plain notation covers exponents -4 to 6. In en-US 1234567 stays as it is, 12345678 becomes
  // "1.234568E+07", 0.0001 stays plain and 0.00001 becomes "1E-05".
  if (exponent < -4 || exponent > 6) {
    out += digits[0];
    if (count > 1) {
      out += _d.decimalSeparator;
      out.append(digits + 1, digits + count);
    }
    out += 'E';
    out += exponent < 0 ? _d.negativeSign : _d.positiveSign;
    const int e = exponent < 0 ? -exponent : exponent;
    if (e < 10) out += '0';
    out += std::to_string(e);
  } else if (exponent >= 0) {
    // Places whose zeros were trimmed are filled again: 1500000 has digits 15 and exponent 6, so
    // five zeros follow.
    for (int i = 0; i <= exponent; ++i) out += i < count ? digits[i] : '0';
    if (count > exponent + 1) {
      out += _d.decimalSeparator;
      out.append(digits + exponent + 1, digits + count);
    }
  } else {
    out += '0';
    out += _d.decimalSeparator;
    // Zeros between the separator and the first digit: 0.05 has exponent -2 and gets one.
    out.append(std::size_t(-exponent - 1), '0');
    out.append(digits, digits + count);
  }
  return out;
}

// Uses the culture's sign, so -5 under sv-SE starts with U+2212, which parseInt accepts back.
std::string Culture::formatInt(long long v) const {
  if (v >= 0) return std::to_string(v);
  // Negate in unsigned arithmetic so the most negative value has a magnitude.
  const unsigned long long magnitude = 0ull - static_cast<unsigned long long>(v);
  return _d.negativeSign + std::to_string(magnitude);
}

std::optional<float> Culture::parseFloat(std::string_view s) const {
  NumberText num;
  // A number too large for a float still succeeds and returns infinity; nullopt is kept for text
  // that is not a number.
  if (scanNumber(s, _d, true, num)) return toFloat(num);

  // Not a number: the culture's symbols, after trimming white space.
  std::size_t b = 0, e = s.size();
  while (b < e && (isWhite(s[b]) || s[b] == '\0')) ++b;
  while (e > b && (isWhite(s[e - 1]) || s[e - 1] == '\0')) --e;
  std::string_view t = s.substr(b, e - b);
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (equalsIgnoreCase(t, _d.positiveInfinitySymbol)) return inf;
  if (equalsIgnoreCase(t, _d.negativeInfinitySymbol)) return -inf;
  if (equalsIgnoreCase(t, _d.nanSymbol)) return std::numeric_limits<float>::quiet_NaN();
  // An empty symbol must not count as a prefix, or every text would seem to carry that sign.
  auto startsWith = [&](std::string_view prefix) {
    return !prefix.empty() && t.size() >= prefix.size() && equalsIgnoreCase(t.substr(0, prefix.size()), prefix);
  };
  if (startsWith(_d.positiveSign)) {
    const std::string_view rest = t.substr(_d.positiveSign.size());
    if (equalsIgnoreCase(rest, _d.positiveInfinitySymbol)) return inf;
    if (equalsIgnoreCase(rest, _d.nanSymbol)) return std::numeric_limits<float>::quiet_NaN();
    return std::nullopt;
  }
  // NaN is accepted behind a minus as well, and the sign is dropped.
  if ((startsWith(_d.negativeSign) && equalsIgnoreCase(t.substr(_d.negativeSign.size()), _d.nanSymbol)) ||
      (hyphenAlsoNegative(_d) && startsWith("-") && equalsIgnoreCase(t.substr(1), _d.nanSymbol)))
    return std::numeric_limits<float>::quiet_NaN();
  return std::nullopt;
}

std::optional<int32_t> Culture::parseInt(std::string_view s) const {
  NumberText num;
  // With decimals and exponents off, group separators are refused too, so "1,000" and "1.0" both
  // fail.
  if (!scanNumber(s, _d, false, num)) return std::nullopt;
  // An int32_t has at most ten digits. Leading zeros were not stored, so they don't count here,
  // and ten digits cannot overflow the int64_t below.
  if (num.digits.size() > 10) return std::nullopt;
  int64_t v = 0;
  for (char c : num.digits) v = v * 10 + (c - '0');
  // Negated before the range check, so -2147483648 is accepted while 2147483648 is not.
  if (num.negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return int32_t(v);
}

}  // namespace cr
