#pragma once
// The device culture: how numbers and dates are written as text and read back, following the
// .NET culture conventions the game's texts use (the cloud save string's floats, the cool-down's
// stored start time, the last-save date). All texts are UTF-8.
//
// Numbers use the classic "general" float form of at most 7 significant digits (not the
// shortest round-trip form), so a value written and read back is exact to 7 digits only.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Clock.h"

namespace cr {

// One culture's formatting data. Patterns use the .NET custom date-time letters; '/' and ':' in
// a pattern stand for dateSeparator and timeSeparator.
struct CultureData {
  std::string name;  // "de-DE"; empty for the invariant culture
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string negativeSign = "-";
  std::string positiveSign = "+";
  std::string nanSymbol = "NaN";
  std::string positiveInfinitySymbol = "Infinity";
  std::string negativeInfinitySymbol = "-Infinity";
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  std::string shortDatePattern = "MM/dd/yyyy";
  std::string longTimePattern = "HH:mm:ss";
  std::string shortTimePattern = "HH:mm";
  std::string amDesignator = "AM";  // may be empty: 't' and 'tt' then write nothing
  std::string pmDesignator = "PM";
  std::array<std::string, 12> abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

namespace culture_detail {
// Length of `symbol` matched at text[pos], 0 when it does not match (an empty symbol never
// matches). A no-break space in the symbol (U+00A0, U+202F) also matches a plain space.
std::size_t matchSymbol(std::string_view text, std::size_t pos, std::string_view symbol);
}  // namespace culture_detail

// One argument of a composite format: an integer, a float or a text.
struct FormatArg {
  enum class Kind { Int, Float, Text } kind;
  long long i = 0;
  float f = 0;
  std::string text;
  FormatArg(int v) : kind(Kind::Int), i(v) {}
  FormatArg(long long v) : kind(Kind::Int), i(v) {}
  FormatArg(float v) : kind(Kind::Float), f(v) {}
  FormatArg(std::string v) : kind(Kind::Text), text(std::move(v)) {}
  FormatArg(const char* v) : kind(Kind::Text), text(v) {}
};

class Culture {
 public:
  explicit Culture(CultureData data);

  static const Culture& invariant();
  // "de-DE", "de_de", ... (case-insensitive, '_' or '-'); "" and "invariant" name the invariant
  // culture. Null for a culture this build does not know.
  static const Culture* byName(std::string_view name);
  // The first non-empty of the three locale values decides: "de_DE.UTF-8" -> de-DE, "de" -> de-DE
  // (the language's main culture); "C", "POSIX", unknown or all empty -> invariant.
  static const Culture& fromLocale(const char* lcAll, const char* lcNumeric, const char* lang);
  // fromLocale over getenv("LC_ALL"), getenv("LC_NUMERIC"), getenv("LANG").
  static const Culture& fromEnvironment();
  // Names of the known cultures, invariant ("") first.
  static std::vector<std::string> knownNames();

  const std::string& name() const { return _d.name; }
  const CultureData& data() const { return _d; }

  // float.ToString(): at most 7 significant digits, trailing zeros dropped, exponent form
  // "1.234568E+07" when the decimal exponent is below -4 or above 6; -0 writes "0".
  std::string formatFloat(float v) const;
  std::string formatInt(long long v) const;

  // Custom numeric patterns (float.ToString("00.000"), "0.0", "0", "#,##0.##", "0%", sections
  // "pos;neg;zero", 'quoted' and "quoted" literals, \c escapes). A float is first taken to 7
  // significant digits (as the general form), then rounded half away from zero to the pattern's
  // decimals: 12.3456f with "00.000" writes "12.346", 9.5f writes "09.500". A value that rounds to
  // zero writes no sign. Exponent placeholders (E0) are not supported and are written as text.
  std::string formatFloat(float v, std::string_view pattern) const;
  std::string formatInt(long long v, std::string_view pattern) const;
  // String.Format: "{0:00}:{1:00}" with items {index[,alignment][:pattern]} and "{{", "}}" for
  // braces. A malformed item or a missing argument is written as it stands.
  std::string format(std::string_view composite, std::initializer_list<FormatArg> args) const;

  // General form "G": short date, a space, long time.
  std::string formatDateTime(const DateTime& t) const;
  // A custom pattern (d dd M MM MMM yyyy yy y h hh H HH m mm s ss f.. F.. t tt / : 'quoted'
  // "quoted" \c %c), or one of the one-letter standard forms d G g T t s u o. MMMM, ddd and dddd
  // write English names in every culture; z, K and g write nothing.
  std::string formatDateTime(const DateTime& t, std::string_view pattern) const;
  std::string generalDateTimePattern() const;  // short date + " " + long time

  // float.Parse with leading/trailing white, leading sign, decimal separator, group separators
  // (ignored) in the integer part, and an exponent. Out-of-range values give +-Infinity or +-0;
  // the culture's NaN and infinity symbols are accepted (ASCII case-insensitive).
  std::optional<float> parseFloat(std::string_view s) const;
  // Int32.Parse: surrounding white, optional leading sign, decimal digits; overflow fails.
  std::optional<int32_t> parseInt(std::string_view s) const;
  // Reads the general form, the short date with or without the short time, the
  // "dd/MM/yyyy hh:mm tt" form, and ISO text ("2026-12-22T18:09:32", "2026-12-22 18:09", ...).
  std::optional<DateTime> parseDateTime(std::string_view s) const;
  // Reads text written with `pattern`: numbers may have fewer digits than the pattern's letters,
  // a space matches any run of white space, names and designators match ignoring ASCII case.
  std::optional<DateTime> parseDateTimeExact(std::string_view s, std::string_view pattern) const;

 private:
  CultureData _d;
};

}  // namespace cr
