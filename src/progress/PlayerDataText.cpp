/*
 * Turns a save record into line-based text and back. Writing visits the members in declared order
 * and prints one NAME=value line each, or NAME[LENGTH]=a,b,c for an array. Reading splits the text
 * into lines, looks each name up in the same member table and parses the value by that member's
 * type, so lines may come in any order. Floats are printed with enough digits to read back as the
 * same number, which is why the formatter checks itself with the parser.
 */
#include "progress/PlayerDataText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "progress/PlayerDataMembers.h"

namespace cr {
namespace {

using playerdata::forEachMember;
using playerdata::IsRefArray;
using playerdata::kMemberCount;
using playerdata::kMemberNames;

// The .NET general format with `precision` significant digits: fixed notation when the decimal
// exponent is in [-5, precision), else d.dddE+XX with at least two exponent digits; trailing
// zeros dropped.
std::string generalFormat(float value, int precision) {
  // Works from scientific output, split into sign, digits and exponent: 1234.5 at precision 7
  // gives "1.234500e+03", so digits "12345" and exponent 3, printed as "1234.5".
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(value));  // correctly rounded
  std::string_view s(buf);
  std::string out;
  if (s.front() == '-') {
    out += '-';
    s.remove_prefix(1);
  }
  const std::size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // The smallest exponent in fixed notation is -4: 0.0001 prints as "0.0001", but 0.00001 as
  // "1E-05".
  if (exponent > -5 && exponent < precision) {
    if (exponent < 0) {
      out += "0.";
      out.append(std::size_t(-exponent - 1), '0');
      out += digits;
    } else {
      // Digits dropped as trailing zeros come back here when they stand before the point: 1200000
      // has digits "12" and exponent 6, so five zeros are appended.
      const std::size_t intDigits = std::size_t(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
      }
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp;
  }
  return out;
}

// Takes the whole of s or fails. The two spellings of infinity and "NaN" are matched by hand, as
// floatText writes them; the final isfinite turns down other spellings that from_chars accepts,
// such as "inf".
bool parseFloat(std::string_view s, float& out) {
  if (s == "NaN") {
    out = std::nanf("");
    return true;
  }
  if (s == "Infinity" || s == "-Infinity") {
    out = s[0] == '-' ? -INFINITY : INFINITY;
    return true;
  }
  if (s.empty() || s.front() == '+') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Round-trip form: 7 significant digits when they read back as the same float, else 9.
std::string floatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // 16777216 shows the need for the second try: seven digits give "1.677722E+07", which reads back
  // as 16777220, so nine digits are used and give "16777216". Nine are enough to identify any
  // finite float.
  std::string seven = generalFormat(value, 7);
  float back = 0;
  if (parseFloat(seven, back) && std::bit_cast<uint32_t>(back) == std::bit_cast<uint32_t>(value)) return seven;
  return generalFormat(value, 9);
}

template <class T>
void appendValue(std::string& out, T v) {
  if constexpr (std::is_same_v<T, bool>) out += v ? '1' : '0';
  else if constexpr (std::is_same_v<T, float>) out += floatText(v);
  else out += std::to_string(v);
}

// Succeeds only if the whole text is consumed, so "12x" fails for an integer. On failure out may
// already have been written, so callers must not use it.
template <class T>
bool parseValue(std::string_view s, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (s != "0" && s != "1") return false;
    out = s == "1";
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    return parseFloat(s, out);
  } else {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
  }
}

}  // namespace

// An absent record becomes the single line "none". An absent array is written NAME=null and an
// empty one NAME[0]=, which keeps the two apart on reading.
std::string playerDataToText(const std::optional<PlayerData>& data) {
  if (!data) return "none\n";
  std::string out;
  out.reserve(4096);
  forEachMember(*data, [&](int k, const auto& m) {
    using M = std::decay_t<decltype(m)>;
    out += kMemberNames[std::size_t(k)];
    if constexpr (IsRefArray<M>::value) {
      if (m.isNull()) {
        out += "=null\n";
        return;
      }
      out += '[' + std::to_string(m.size()) + "]=";
      for (std::size_t i = 0; i < m.size(); ++i) {
        if (i) out += ',';
        appendValue(out, typename IsRefArray<M>::Element(m[i]));
      }
    } else {
      out += '=';
      appendValue(out, m);
    }
    out += '\n';
  });
  return out;
}

// Members without a line keep their defaults, so empty text yields a default record. The text
// "none" also returns nullopt, with the error set to exactly "none" and no line prefix, so a
// caller can tell it from malformed text.
std::optional<PlayerData> playerDataFromText(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PlayerData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  PlayerData d;
  std::array<bool, kMemberCount> seen{};
  int lineNumber = 0;
  bool any = false;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (line == "none") {
      if (any) return fail(where + "\"none\" among member lines");
      return fail("none");
    }
    any = true;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail(where + "no '='");
    std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
    std::string_view length;
    bool hasLength = false;
    if (const std::size_t br = name.find('['); br != std::string_view::npos) {
      if (name.back() != ']') return fail(where + "unclosed '['");
      // The bracket check guarantees that '[' and the final ']' are two characters, so the
      // subtraction cannot wrap. "[]" leaves an empty length, which is refused later.
      length = name.substr(br + 1, name.size() - br - 2);
      name = name.substr(0, br);
      hasLength = true;
    }
    const int k = playerdata::memberIndex(name);
    if (k < 0) return fail(where + "unknown member \"" + std::string(name) + "\"");
    // exchange marks the member as seen and returns the earlier mark in one step.
    if (std::exchange(seen[std::size_t(k)], true)) return fail(where + std::string(name) + " given twice");

    std::string why;
    // Members differ in type, so the visitor is instantiated for each and acts only on index k. A
    // return inside it ends just that visit; why carries the failure out.
    forEachMember(d, [&](int j, auto& member) {
      if (j != k) return;
      using M = std::decay_t<decltype(member)>;
      if constexpr (IsRefArray<M>::value) {
        using T = typename IsRefArray<M>::Element;
        if (!hasLength) {
          if (value != "null") why = "an array is written NAME[LENGTH]=... or NAME=null";
          return;  // null: absent
        }
        std::size_t n = 0;
        const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), n);
        // Limits n before the reserve below, so a huge length cannot cause a huge allocation. n
        // elements need at least 2n - 1 characters: "1,0,1" has 5 and allows up to 3.
        if (ec != std::errc() || end != length.data() + length.size() || n > value.size() / 2 + 1) {
          why = "bad length \"" + std::string(length) + "\"";
          return;
        }
        std::vector<T> elements;
        elements.reserve(n);
        std::string_view rest = value;
        while (n && !rest.empty()) {
          const std::size_t comma = rest.find(',');
          const std::string_view item = rest.substr(0, comma);
          rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
          T x{};
          if (!parseValue(item, x)) {
            why = "bad element \"" + std::string(item) + "\"";
            return;
          }
          elements.push_back(x);
          if (comma == std::string_view::npos) break;
          // A comma with nothing after it would otherwise end the loop unnoticed, and "1,0," would
          // pass as two elements.
          if (rest.empty()) {
            why = "trailing ','";
            return;
          }
        }
        if (elements.size() != n || (n == 0 && !value.empty())) {
          why = "length " + std::string(length) + " does not match the elements";
          return;
        }
        member = M::of(std::move(elements));
      } else {
        if (hasLength || !parseValue(value, member)) why = "bad value \"" + std::string(value) + "\"";
      }
    });
    if (!why.empty()) return fail(where + std::string(name) + ": " + why);
  }
  if (error) error->clear();
  return d;
}

}  // namespace cr
