// Culture's date-time text: .NET-style custom patterns, written and read back.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Culture.h"

namespace cr {
namespace {

// Full names are written in English in every culture; only the abbreviated month names are
// per culture (CultureData::abbreviatedMonthNames).
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// What one pattern token stands for. tokenize produces these, and both parseWith and
// formatDateTime switch over them, so a new value needs a case in each.
enum class Field {
  Literal,
  Day,
  Month,
  Year,
  Hour12,
  Hour24,
  Minute,
  Second,
  Fraction,
  FractionTrim,
  AmPm,
  DateSep,
  TimeSep,
  Ignored
};

// For a letter field, count is the run length and selects the form: "d" and "dd" are numbers,
// "ddd" a short name, "dddd" a full one.
struct Token {
  Field field;
  int count = 1;
  std::string text;  // Literal only
};

// '/' and ':' also come back as Literal here; tokenize tests for them before it asks this
// function.
Field fieldOf(char c) {
  switch (c) {
    case 'd': return Field::Day;
    case 'M': return Field::Month;
    case 'y': return Field::Year;
    case 'h': return Field::Hour12;
    case 'H': return Field::Hour24;
    case 'm': return Field::Minute;
    case 's': return Field::Second;
    case 'f': return Field::Fraction;
    case 'F': return Field::FractionTrim;
    case 't': return Field::AmPm;
    case 'z':
    case 'K':
    case 'g': return Field::Ignored;  // offsets and eras: the game has neither
    default: return Field::Literal;
  }
}

// Joins neighbouring literal pieces into one token. Unquoted text arrives a byte at a time, so
// without the joining a two-byte no-break space would be split over two tokens and parseWith could
// not recognise it as white space.
void appendLiteral(std::vector<Token>& out, std::string_view text) {
  if (out.empty() || out.back().field != Field::Literal) out.push_back({Field::Literal, 1, {}});
  out.back().text += text;
}

// Splits a pattern into runs of equal letters, separators and literal text. "dd/MM hh:mm" becomes
// Day 2, DateSep, Month 2, Literal " ", Hour12 2, TimeSep, Minute 2.
std::vector<Token> tokenize(std::string_view pattern) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      std::string lit;
      ++i;
      while (i < pattern.size() && pattern[i] != c) {
        // Inside quotes a backslash takes the next character as it is, even the closing quote; as
        // the pattern's last character it stands for itself.
        if (pattern[i] == '\\' && i + 1 < pattern.size()) ++i;
        lit += pattern[i++];
      }
      ++i;  // closing quote (an unclosed quote runs to the end)
      appendLiteral(out, lit);
    } else if (c == '\\') {
      // A backslash that ends the pattern has nothing to escape and adds no text.
      if (i + 1 < pattern.size()) appendLiteral(out, pattern.substr(i + 1, 1));
      i += 2;
    } else if (c == '%' && i + 1 < pattern.size() && fieldOf(pattern[i + 1]) != Field::Literal) {
      // '%' makes a one-letter custom field: "%d" is two characters long, so formatDateTime does
      // not take it for the standard form "d", and the day number is written.
      out.push_back({fieldOf(pattern[i + 1]), 1, {}});
      i += 2;
    } else if (c == '/') {
      out.push_back({Field::DateSep, 1, {}});
      ++i;
    } else if (c == ':') {
      out.push_back({Field::TimeSep, 1, {}});
      ++i;
    } else if (const Field f = fieldOf(c); f != Field::Literal) {
      std::size_t j = i;
      while (j < pattern.size() && pattern[j] == c) ++j;
      out.push_back({f, int(j - i), {}});
      i = j;
    } else {
      appendLiteral(out, pattern.substr(i, 1));
      ++i;
    }
  }
  return out;
}

// The width is a minimum, so digits are not cut to it: 7 at width 2 gives "07", 12 at width 1
// gives "12".
std::string padded(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return buf;
}

// First character (UTF-8 sequence) of a designator, as the one-letter 't' writes it.
std::string_view firstChar(std::string_view s) {
  if (s.empty()) return s;
  std::size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

// Bytes outside A-Z pass through unchanged, so accented letters in UTF-8 names must match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Length of `word` at s[pos] ignoring ASCII case, 0 when absent or empty.
std::size_t matchWord(std::string_view s, std::size_t pos, std::string_view word) {
  // Needs pos <= s.size(): the subtraction is unsigned and would wrap around otherwise.
  if (word.empty() || s.size() - pos < word.size()) return 0;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lowerAscii(s[pos + i]) != lowerAscii(word[i])) return 0;
  return word.size();
}

// Sets len to the byte length of the white character, and leaves it untouched when the result is
// false.
bool isWhiteAt(std::string_view s, std::size_t pos, std::size_t& len) {
  if (pos >= s.size()) return false;
  const char c = s[pos];
  if (c == ' ' || (c >= '\t' && c <= '\r')) {
    len = 1;
    return true;
  }
  if (s.substr(pos, 2) == "\u00A0") len = 2;
  else if (s.substr(pos, 3) == "\u202F") len = 3;
  else return false;
  return true;
}

void skipWhite(std::string_view s, std::size_t& pos) {
  std::size_t len = 0;
  while (isWhiteAt(s, pos, len)) pos += len;
}

// Reads between 1 and maxDigits decimal digits.
bool readNumber(std::string_view s, std::size_t& pos, int maxDigits, int& value, int& digits) {
  value = 0;
  digits = 0;
  // The digit cap lets fields stand side by side: with "MMdd" the text "1222" gives month 12 and
  // leaves "22" for the day.
  while (digits < maxDigits && pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos++] - '0');
    ++digits;
  }
  return digits > 0;
}

// A day name, whole or its first three letters; false when none is there.
bool skipDayName(std::string_view s, std::size_t& pos) {
  // Taking the longest match consumes "Sunday" whole; stopping at "Sun" would leave "day" to break
  // the next token.
  std::size_t best = 0;
  for (const char* name : kDayNames) {
    best = std::max(best, matchWord(s, pos, name));
    best = std::max(best, matchWord(s, pos, std::string_view(name).substr(0, 3)));
  }
  pos += best;
  return best > 0;
}

// A month name (the culture's abbreviation or the full name); the longest match wins.
bool readMonthName(const CultureData& d, std::string_view s, std::size_t& pos, bool abbreviated, int& month) {
  std::size_t best = 0;
  for (int m = 0; m < 12; ++m) {
    const std::size_t len =
        abbreviated ? matchWord(s, pos, d.abbreviatedMonthNames[m]) : matchWord(s, pos, kMonthNames[m]);
    // Month names can begin alike, so a longer match replaces a shorter one; on equal length the
    // earlier month stays.
    if (len > best) {
      best = len;
      month = m + 1;
    }
  }
  pos += best;
  return best > 0;
}

// The AM/PM designator (its first letter for "t"): designator 0 AM, 1 PM. True also for a culture
// without designators; false when the text holds neither.
bool readDesignator(const CultureData& d, std::string_view s, std::size_t& pos, bool firstLetter, int& designator) {
  // The designator keeps its -1 here, so parseWith leaves the hour as it was read.
  if (d.amDesignator.empty() && d.pmDesignator.empty()) return true;
  const std::string_view am = firstLetter ? firstChar(d.amDesignator) : d.amDesignator;
  const std::string_view pm = firstLetter ? firstChar(d.pmDesignator) : d.pmDesignator;
  const std::size_t a = matchWord(s, pos, am), p = matchWord(s, pos, pm);
  if (a == 0 && p == 0) return false;
  // The longer match wins and a tie goes to AM, which happens with "t" when both designators start
  // with the same character.
  designator = p > a ? 1 : 0;
  pos += std::max(a, p);
  return true;
}

// Reads `s` against `pattern`. Lenient reading (parseDateTime) also takes a 12-hour pattern's
// text without its designator and with a 24-hour hour, as the .NET parser does.
std::optional<DateTime> parseWith(const CultureData& d, std::string_view s, std::string_view pattern, bool lenient) {
  // Parts the pattern does not mention keep these values, so a date without a time reads as
  // midnight.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0;
  bool twelveHour = false;
  int designator = -1;  // -1 none read, 0 AM, 1 PM
  std::size_t pos = 0;
  skipWhite(s, pos);
  for (const Token& t : tokenize(pattern)) {
    int v = 0, digits = 0;
    switch (t.field) {
      case Field::Literal:
        for (std::size_t i = 0; i < t.text.size(); ++i) {
          std::size_t len = 0;
          if (isWhiteAt(t.text, i, len)) {
            skipWhite(s, pos);  // any run of white, or none
            // The loop's own ++i supplies the last step over a white character of several bytes.
            i += len - 1;
          } else if (pos < s.size() && lowerAscii(s[pos]) == lowerAscii(t.text[i])) {
            ++pos;
          } else {
            return std::nullopt;
          }
        }
        break;
      case Field::DateSep:
      case Field::TimeSep: {
        const std::size_t len =
            culture_detail::matchSymbol(s, pos, t.field == Field::DateSep ? d.dateSeparator : d.timeSeparator);
        if (!len) return std::nullopt;
        pos += len;
        break;
      }
      case Field::Day:
        // A day name is skipped: the date itself decides the day.
        if (!(t.count >= 3 ? skipDayName(s, pos) : readNumber(s, pos, 2, day, digits))) return std::nullopt;
        break;
      case Field::Month:
        if (!(t.count >= 3 ? readMonthName(d, s, pos, t.count == 3, month) : readNumber(s, pos, 2, month, digits)))
          return std::nullopt;
        break;
      case Field::Year:
        // Up to two digits for "y" and "yy", otherwise at least four are allowed. The century rule
        // below goes by the digits found, not the letters: "26" under "yyyy" still reads as 2026,
        // and "50" as 1950.
        if (!readNumber(s, pos, t.count <= 2 ? 2 : std::max(t.count, 4), v, digits)) return std::nullopt;
        // Two digits read as 1950..2049, the calendar's two-digit-year window.
        year = digits <= 2 ? (v <= 49 ? 2000 + v : 1900 + v) : v;
        break;
      case Field::Hour12:
      case Field::Hour24:
        if (!readNumber(s, pos, 2, hour, digits)) return std::nullopt;
        twelveHour = t.field == Field::Hour12;
        break;
      case Field::Minute:
        if (!readNumber(s, pos, 2, minute, digits)) return std::nullopt;
        break;
      case Field::Second:
        if (!readNumber(s, pos, 2, second, digits)) return std::nullopt;
        break;
      case Field::Fraction:
      case Field::FractionTrim: {
        // 'F' accepts a missing fraction, 'f' does not. The digits are then brought to exactly
        // three, giving milliseconds: "5" becomes 500, and "1234567" is cut to 123 without
        // rounding.
        if (!readNumber(s, pos, std::min(t.count, 7), v, digits) && t.field == Field::Fraction) return std::nullopt;
        while (digits < 3) v *= 10, ++digits;
        while (digits > 3) v /= 10, --digits;
        ms = v;
        break;
      }
      case Field::AmPm:
        // When lenient, a missing designator leaves both pos and the -1 as they were, so the hour
        // counts as a 24-hour one.
        if (!readDesignator(d, s, pos, t.count == 1, designator) && !lenient) return std::nullopt;
        break;
      case Field::Ignored: break;
    }
  }
  // After trailing white and NUL characters the text must be used up. parseDateTime relies on
  // this: a date-only pattern would otherwise accept a text with a time and drop the time.
  skipWhite(s, pos);
  while (pos < s.size() && s[pos] == '\0') ++pos;
  if (pos != s.size()) return std::nullopt;
  // With a designator the hour is at most 12, and 12 wraps to 0 before the PM offset: 12 AM gives
  // 0, 12 PM gives 12, 6 PM gives 18.
  if (twelveHour && designator >= 0) {
    if (hour > 12) return std::nullopt;
    hour = hour % 12 + (designator == 1 ? 12 : 0);
  } else if (twelveHour && hour > 12 && !lenient) {
    return std::nullopt;
  }
  const DateTime t{year, month, day, hour, minute, second, ms};
  // The number fields were limited only by digit count, so whether the parts form a real date is
  // decided here.
  if (!t.isValid()) return std::nullopt;
  return t;
}

}  // namespace

std::string Culture::generalDateTimePattern() const { return _d.shortDatePattern + " " + _d.longTimePattern; }

std::string Culture::formatDateTime(const DateTime& t) const { return formatDateTime(t, "G"); }

std::string Culture::formatDateTime(const DateTime& t, std::string_view pattern) const {
  // Declared outside the if because pattern, a view, points into it until the end of the method.
  std::string expanded;
  if (pattern.size() == 1) {
    switch (pattern[0]) {
      case 'd': expanded = _d.shortDatePattern; break;
      case 'G': expanded = generalDateTimePattern(); break;
      case 'g': expanded = _d.shortDatePattern + " " + _d.shortTimePattern; break;
      case 'T': expanded = _d.longTimePattern; break;
      case 't': expanded = _d.shortTimePattern; break;
      // The quotes keep '-', 'T' and ':' fixed; a bare ':' would turn into the culture's time
      // separator.
      case 's': expanded = "yyyy'-'MM'-'dd'T'HH':'mm':'ss"; break;
      case 'u': expanded = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'"; break;
      case 'o':
      case 'O': expanded = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff"; break;
      // Any other single letter is read as a custom pattern, so "M" writes the month number.
      default: expanded = pattern; break;
    }
    pattern = expanded;
  }
  std::string out;
  for (const Token& tok : tokenize(pattern)) {
    const int n = tok.count;
    switch (tok.field) {
      case Field::Literal: out += tok.text; break;
      case Field::DateSep: out += _d.dateSeparator; break;
      case Field::TimeSep: out += _d.timeSeparator; break;
      case Field::Day:
        if (n <= 2) out += padded(t.day, n);
        else out += n == 3 ? std::string(kDayNames[t.dayOfWeek()]).substr(0, 3) : kDayNames[t.dayOfWeek()];
        break;
      case Field::Month:
        // The name lookups index with month - 1, so the caller must pass a month within 1..12.
        if (n <= 2) out += padded(t.month, n);
        else out += n == 3 ? _d.abbreviatedMonthNames[t.month - 1] : kMonthNames[t.month - 1];
        break;
      // "yy" writes 2005 as "05" and "y" as "5"; from three letters on the full year is written,
      // padded to the run length.
      case Field::Year: out += n <= 2 ? padded(t.year % 100, n) : padded(t.year, n); break;
      // Hours 0 and 12 both write 12, and 18 writes 6. Runs longer than two letters write the same
      // as two.
      case Field::Hour12: out += padded(t.hour % 12 == 0 ? 12 : t.hour % 12, std::min(n, 2)); break;
      case Field::Hour24: out += padded(t.hour, std::min(n, 2)); break;
      case Field::Minute: out += padded(t.minute, std::min(n, 2)); break;
      case Field::Second: out += padded(t.second, std::min(n, 2)); break;
      case Field::Fraction:
      case Field::FractionTrim: {
        // Cutting this text truncates, it does not round: 45 ms is "0450000", so "ff" writes "04"
        // and "FFF" writes "045".
        std::string frac = padded(t.millisecond, 3) + "0000";  // seven digits of 100 ns ticks
        frac.resize(std::size_t(std::min(n, 7)));
        if (tok.field == Field::FractionTrim)
          while (!frac.empty() && frac.back() == '0') frac.pop_back();
        out += frac;
        break;
      }
      case Field::AmPm: {
        const std::string& des = t.hour < 12 ? _d.amDesignator : _d.pmDesignator;
        out += n == 1 ? std::string(firstChar(des)) : des;
        break;
      }
      case Field::Ignored: break;
    }
  }
  return out;
}

std::optional<DateTime> Culture::parseDateTimeExact(std::string_view s, std::string_view pattern) const {
  return parseWith(_d, s, pattern, false);
}

// Tries the patterns in order, and the first that fits the whole text wins. The culture's own come
// first, so under the invariant culture "03/04/2026" is March 4. "22/12/2026 06:09 PM" fails those
// three there and is read day first by the fourth, whose '/' and ':' still stand for the culture's
// separators.
std::optional<DateTime> Culture::parseDateTime(std::string_view s) const {
  const std::string patterns[] = {
      generalDateTimePattern(),
      _d.shortDatePattern + " " + _d.shortTimePattern,
      _d.shortDatePattern,
      "dd/MM/yyyy hh:mm tt",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'FFFFFFF",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss",
      "yyyy'-'MM'-'dd'T'HH':'mm",
      "yyyy'-'MM'-'dd HH':'mm':'ss'.'FFFFFFF",
      "yyyy'-'MM'-'dd HH':'mm':'ss",
      "yyyy'-'MM'-'dd HH':'mm",
      "yyyy'-'MM'-'dd",
  };
  for (const std::string& p : patterns)
    if (auto t = parseWith(_d, s, p, true)) return t;
  return std::nullopt;
}

}  // namespace cr
