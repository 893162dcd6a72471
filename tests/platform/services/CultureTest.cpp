/*
 * Checks how a Culture writes and reads floats, integers and dates, and how it is found by name or
 * from locale variables. Expected texts come from two tab-separated fixture files and from tables
 * in the tests. Most tests fetch a Culture through culture(), format a value and compare the text,
 * and many parse that text back. Floats are written with 7 significant digits, so a round trip is
 * judged by the text it writes again, not by the original bits.
 */
#include "platform/services/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace cr {
namespace {

// Splits each line at tabs and skips the header and blank lines. An empty first field is kept, but
// an empty last one is lost, so callers check the column count before indexing. A file that cannot
// be opened gives no rows, which the callers' minimum row counts then catch.
std::vector<std::vector<std::string>> readTsv(const std::string& name) {
  std::ifstream in(std::string(CR_FIXTURES_DIR) + "/culture/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
    rows.push_back(cols);
  }
  return rows;
}

// A missing culture is reported as a failure and replaced by the invariant one, so callers can use
// the reference without a null check.
const Culture& culture(const std::string& name) {
  const Culture* c = Culture::byName(name);
  EXPECT_NE(c, nullptr) << name;
  return c ? *c : Culture::invariant();
}

// Takes the exact bit pattern in hex, for example 3F800000 for 1.0, so the fixture does not depend
// on the decimal parser being tested.
float fromBits(const std::string& hex) {
  const uint32_t bits = uint32_t(std::stoul(hex, nullptr, 16));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// %d reads "09" as decimal nine. Fields missing from the text, and the milliseconds, keep
// DateTime's defaults.
DateTime fromIso(const std::string& iso) {
  DateTime t;
  std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
  return t;
}

// Comparing bits tells -0 from 0, which compare equal as floats.
uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Columns are the culture name, the float's bits, a readable value used in messages and the
// expected text.
TEST(CultureFloats, EveryReferenceRowFormatsAndReadsBack) {
  const auto rows = readTsv("floats.tsv");
  // Guards against a truncated fixture, which would otherwise pass with few or no rows.
  ASSERT_GE(rows.size(), 60u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 4u);
    const Culture& c = culture(r[0]);
    const float v = fromBits(r[1]);
    EXPECT_EQ(c.formatFloat(v), r[3]) << r[0] << " " << r[2];
    // Reading the text gives the float nearest to its 7 digits, which writes the same text.
    const auto back = c.parseFloat(r[3]);
    ASSERT_TRUE(back) << r[0] << " " << r[3];
    EXPECT_EQ(c.formatFloat(*back), r[3]);
    // Rounding to 7 significant digits moves a value by at most 5 parts in 10 million, so this
    // relative bound of 1e-6 leaves room for the float conversion as well.
    EXPECT_NEAR(*back, v, std::fabs(v) * 1e-6f) << r[3];
  }
}

TEST(CultureFloats, SpecialValuesAndRounding) {
  const Culture& inv = Culture::invariant();
  const Culture& en = culture("en-US");
  const Culture& sv = culture("sv-SE");
  EXPECT_EQ(inv.formatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(inv.formatFloat(HUGE_VALF), "Infinity");
  EXPECT_EQ(inv.formatFloat(-HUGE_VALF), "-Infinity");
  EXPECT_EQ(en.formatFloat(HUGE_VALF), "∞");
  EXPECT_EQ(en.formatFloat(-HUGE_VALF), "-∞");
  EXPECT_EQ(culture("ru-RU").formatFloat(std::nanf("")), "не число");
  EXPECT_EQ(inv.formatFloat(-0.0f), "0");
  // The stored float is slightly above 0.1; cutting to 7 digits removes the excess.
  EXPECT_EQ(inv.formatFloat(0.1f), "0.1");
  EXPECT_EQ(inv.formatFloat(9999999.0f), "9999999");
  EXPECT_EQ(inv.formatFloat(9.999999682655225e-23f), "1E-22");  // rounding carries into the exponent
  EXPECT_EQ(inv.formatFloat(123456.75f), "123456.8");           // an exact half rounds away from zero
  EXPECT_EQ(inv.formatFloat(-123456.75f), "-123456.8");
  // Exponents carry a sign and at least two digits, as in E-05 and E+15.
  EXPECT_EQ(inv.formatFloat(1e-5f), "1E-05");
  EXPECT_EQ(inv.formatFloat(1.5e-10f), "1.5E-10");
  EXPECT_EQ(inv.formatFloat(1e15f), "1E+15");
  EXPECT_EQ(sv.formatFloat(-1.5f), "\u22121,5");  // sv-SE writes U+2212, also in exponents
  EXPECT_EQ(sv.formatFloat(1.5e-7f), "1,5E\u221207");
  EXPECT_EQ(culture("fr-FR").formatFloat(1234567.0f), "1234567");  // the general form never groups
}

TEST(CultureInts, FormatAndParse) {
  EXPECT_EQ(Culture::invariant().formatInt(-42), "-42");
  // The smallest long long has no positive counterpart, so its digits cannot be had by simply
  // negating it.
  EXPECT_EQ(Culture::invariant().formatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
  EXPECT_EQ(culture("sv-SE").formatInt(-5), "\u22125");
  EXPECT_EQ(culture("de-DE").formatInt(1234567), "1234567");

  struct Case {
    const char* culture;
    const char* text;
    std::optional<int32_t> expected;
  };
  // Whitespace is accepted around the number but not between sign and digits. Leading zeros do not
  // count towards the range, and one step past either 32-bit limit gives no value instead of
  // wrapping.
  const Case cases[] = {
      {"", "42", 42},
      {"", "  -17\t", -17},
      {"", "+7", 7},
      {"", "-0", 0},
      {"", "000000000000012", 12},
      {"", "2147483647", 2147483647},
      {"", "-2147483648", std::numeric_limits<int32_t>::min()},
      {"", "2147483648", std::nullopt},
      {"", "-2147483649", std::nullopt},
      {"", "99999999999999999999", std::nullopt},
      {"", "", std::nullopt},
      {"", " ", std::nullopt},
      {"", "-", std::nullopt},
      {"", "- 5", std::nullopt},
      {"", "1.0", std::nullopt},
      {"", "1,000", std::nullopt},
      {"", "1e3", std::nullopt},
      {"", "12a", std::nullopt},
      {"", "--1", std::nullopt},
      {"sv-SE", "\u22125", -5},
      {"sv-SE", "-5", -5},  // a culture with U+2212 still reads the hyphen
  };
  for (const Case& c : cases)
    EXPECT_EQ(culture(c.culture).parseInt(c.text), c.expected) << c.culture << " '" << c.text << "'";
}

TEST(CultureFloats, ParseTable) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* culture;
    const char* text;
    std::optional<float> expected;
  };
  // The same text can mean different numbers: "1,5" is 15 where the comma groups digits and 1.5
  // where it is the decimal separator. Group separators are not checked for position beyond
  // following a digit and preceding the decimal point. Too large a value becomes infinity and too
  // small a one zero; neither is an error.
  const Case cases[] = {
      {"", "12.345", 12.345f},
      {"", "1,5", 15.0f},  // a group separator is read and ignored
      {"en-US", "1,5", 15.0f},
      {"de-DE", "1,5", 1.5f},
      {"de-DE", "1.5", 15.0f},
      {"de-DE", "12,345", 12.345f},
      {"en-US", "12,345", 12345.0f},
      {"en-US", "1,,000,", 1000.0f},
      {"en-US", ",5", std::nullopt},     // a separator before any digit is not a number
      {"en-US", "1.5,0", std::nullopt},  // nor after the decimal point
      {"", "  -12.5e2 ", -1250.0f},
      {"", "+5", 5.0f},
      {"", "5.", 5.0f},
      {"", ".5", 0.5f},
      {"", "1E-05", 1e-5f},
      {"", "1e+3", 1000.0f},
      {"", "1E", std::nullopt},
      {"", "1e+", std::nullopt},
      {"", ".", std::nullopt},
      {"", "", std::nullopt},
      {"", "- 5", std::nullopt},
      {"", "1 5", std::nullopt},
      {"", "0x10", std::nullopt},
      {"", "5-", std::nullopt},
      {"", "3.402823E+38", 3.402823e38f},
      {"", "3.4028236E+38", inf},  // beyond the largest float
      {"", "1e39", inf},
      {"", "-1e39", -inf},
      {"", "1e99999999999", inf},
      {"", "1e-50", 0.0f},
      {"", "1.401298E-45", 1.401298e-45f},
      {"", "12345678901234567890", 1.2345679e19f},
      {"", "0.000000000000000000000000000000000000000000001401298464324817", 1.401298e-45f},
      {"", "Infinity", inf},
      {"", " -infinity ", -inf},
      {"", "+Infinity", inf},
      {"en-US", "∞", inf},
      {"en-US", "-∞", -inf},
      {"en-US", "Infinity", std::nullopt},  // only the culture's own symbols
      {"fr-FR", "1\u202F234,5", 1234.5f},
      {"fr-FR", "1 234,5", 1234.5f},  // a plain space stands in for the no-break space
      {"pl-PL", "1 234,5", 1234.5f},
      {"sv-SE", "\u22121,5", -1.5f},
      {"sv-SE", "-1,5", -1.5f},
      {"sv-SE", "1,5E-07", 1.5e-7f},
      {"ja-JP", "1,234.5", 1234.5f},
  };
  for (const Case& c : cases) {
    const auto got = culture(c.culture).parseFloat(c.text);
    // Stops the test before either optional is dereferenced when one side has no value.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.culture << " '" << c.text << "'";
    if (got) {
      EXPECT_EQ(bitsOf(*got), bitsOf(*c.expected)) << c.culture << " '" << c.text << "' -> " << *got;
    }
  }
  // NaN does not equal itself, so these cases are checked apart from the table.
  EXPECT_TRUE(std::isnan(*Culture::invariant().parseFloat(" nan ")));
  EXPECT_TRUE(std::isnan(*Culture::invariant().parseFloat("-NaN")));
  // Reading keeps the sign of zero, although formatFloat writes -0 as plain "0".
  EXPECT_TRUE(std::signbit(*Culture::invariant().parseFloat("-0")));
}

TEST(CultureFloats, EveryCultureReadsWhatItWrites) {
  // Includes the largest float and the smallest denormal. The largest is written as 3.402823E+38,
  // rounded down, so it reads back as a finite number.
  const float values[] = {0.0f,        1.0f,  -1.0f,     12.345f,        0.333333343f,  21.106f,   123456.7f,
                          12345678.0f, 1e-5f, -2.5e-12f, 3.40282347e38f, 1.401298e-45f, 59.99999f, 0.001f};
  for (const std::string& name : Culture::knownNames()) {
    const Culture& c = culture(name);
    for (float v : values) {
      const std::string text = c.formatFloat(v);
      const auto back = c.parseFloat(text);
      ASSERT_TRUE(back) << name << " '" << text << "'";
      // Texts are compared because 7 digits do not pin down a float: 0.333333343 is written as
      // 0.3333333, which reads back as the neighbouring float 0.333333313 and then writes the same
      // text.
      EXPECT_EQ(c.formatFloat(*back), text) << name;
    }
  }
}

// Columns are the culture name, the moment in ISO form, its general text and its text under the
// custom pattern used below.
TEST(CultureDates, EveryReferenceRow) {
  const auto rows = readTsv("dates.tsv");
  ASSERT_GE(rows.size(), 12u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 4u);
    const Culture& c = culture(r[0]);
    const DateTime t = fromIso(r[1]);
    EXPECT_EQ(c.formatDateTime(t), r[2]) << r[0] << " " << r[1];
    EXPECT_EQ(c.formatDateTime(t, "dd/MM/yyyy hh:mm tt"), r[3]) << r[0] << " " << r[1];
    EXPECT_EQ(c.parseDateTime(r[2]), t) << r[0] << " " << r[2];
    DateTime minutes = t;
    // The pattern has no seconds, so the text cannot carry them and the parsed result has zero
    // there.
    minutes.second = 0;
    EXPECT_EQ(c.parseDateTimeExact(r[3], "dd/MM/yyyy hh:mm tt"), minutes) << r[0] << " " << r[3];
  }
}

TEST(CultureDates, GeneralFormRoundTripsInEveryCulture) {
  // Picked for the awkward spots: just after midnight and noon, where a 12-hour clock writes 12, a
  // leap day, and the last second of a day. Milliseconds are 0 because the general form does not
  // write them.
  const DateTime times[] = {{2026, 12, 22, 18, 9, 32, 0},
                            {2027, 1, 5, 0, 0, 7, 0},
                            {2024, 2, 29, 12, 0, 0, 0},
                            {2030, 2, 28, 9, 5, 0, 0},
                            {1999, 10, 3, 23, 59, 59, 0}};
  for (const std::string& name : Culture::knownNames()) {
    const Culture& c = culture(name);
    for (const DateTime& t : times) {
      const std::string text = c.formatDateTime(t);
      EXPECT_EQ(c.parseDateTime(text), t) << name << " '" << text << "'";
    }
  }
}

// The hour is 0 and the milliseconds are 45, so the 12-hour form must give 12 and "fff" must pad
// to 045.
TEST(CultureDates, CustomPatterns) {
  const DateTime t{2026, 3, 7, 0, 4, 9, 45};
  const Culture& inv = Culture::invariant();
  const Culture& de = culture("de-DE");
  EXPECT_EQ(inv.formatDateTime(t, "yyyy-MM-dd HH:mm:ss.fff"), "2026-03-07 00:04:09.045");
  EXPECT_EQ(inv.formatDateTime(t, "d/M/yy h:m:s t"), "7/3/26 12:4:9 A");
  // The slash stands for the culture's own date separator, a dot in German.
  EXPECT_EQ(de.formatDateTime(t, "d/M/yy"), "7.3.26");
  EXPECT_EQ(de.formatDateTime(t, "dd MMM yyyy"), "07 März 2026");
  // Quoted and backslashed characters are copied as they are, while %d is still read as the day
  // number.
  EXPECT_EQ(inv.formatDateTime(t, "'d/M' \"at\" \\H %d"), "d/M at H 7");
  EXPECT_EQ(inv.formatDateTime(t, "yyyyMMdd"), "20260307");
  // A pattern of a single letter selects a whole predefined format, as "s" and "g" do here.
  EXPECT_EQ(inv.formatDateTime(t, "s"), "2026-03-07T00:04:09");
  EXPECT_EQ(culture("en-US").formatDateTime(t, "g"), "3/7/2026 12:04 AM");
  EXPECT_EQ(culture("ja-JP").formatDateTime({2026, 3, 7, 15, 4, 9, 0}, "tt h:mm"), "午後 3:04");
  EXPECT_EQ(culture("sv-SE").formatDateTime(t), "2026-03-07 00:04:09");
  // Month names are matched without regard to case, and the time fields absent from the pattern
  // come back as zero.
  EXPECT_EQ(de.parseDateTimeExact("07 märz 2026", "dd MMM yyyy"), (DateTime{2026, 3, 7, 0, 0, 0, 0}));
}

TEST(CultureDates, EmptyDesignatorsWriteNothing) {
  // A copy, so clearing the designators leaves the registered de-DE culture untouched.
  CultureData d = culture("de-DE").data();
  d.name = "xx-XX";
  d.amDesignator.clear();
  d.pmDesignator.clear();
  const Culture c(d);
  const DateTime t{2026, 12, 22, 18, 9, 32, 0};
  // The space before the empty designator is still written, and the parse below has to be given it
  // too.
  EXPECT_EQ(c.formatDateTime(t, "dd/MM/yyyy hh:mm tt"), "22.12.2026 06:09 ");
  EXPECT_EQ(c.formatDateTime(t, "h t|"), "6 |");
  // Without a designator the 12-hour text reads as the morning.
  EXPECT_EQ(c.parseDateTimeExact("22.12.2026 06:09 ", "dd/MM/yyyy hh:mm tt"), (DateTime{2026, 12, 22, 6, 9, 0, 0}));
}

// Reading is lenient about extra spaces, the case of the designator and missing time parts, and it
// also takes the ISO form under a German culture. It is strict about field order, ranges and
// leftover text.
TEST(CultureDates, ParseAcceptsAndRejects) {
  const Culture& en = culture("en-US");
  const Culture& de = culture("de-DE");
  const DateTime t{2026, 12, 22, 18, 9, 32, 0};
  EXPECT_EQ(en.parseDateTime("  12/22/2026   6:09:32 pm "), t);
  EXPECT_EQ(en.parseDateTime("12/22/2026 18:09:32"), t);  // the invariant form, 24-hour
  EXPECT_EQ(en.parseDateTime("12/22/2026 6:09 PM"), (DateTime{2026, 12, 22, 18, 9, 0, 0}));
  EXPECT_EQ(en.parseDateTime("12/22/2026"), (DateTime{2026, 12, 22, 0, 0, 0, 0}));
  EXPECT_EQ(de.parseDateTime("2026-12-22T18:09:32"), t);
  EXPECT_EQ(de.parseDateTime("2026-12-22 18:09:32.250"), (DateTime{2026, 12, 22, 18, 9, 32, 250}));
  EXPECT_EQ(de.parseDateTime("2026-12-22"), (DateTime{2026, 12, 22, 0, 0, 0, 0}));
  EXPECT_EQ(de.parseDateTime("22.12.2026 06:09 nachm."), (DateTime{2026, 12, 22, 18, 9, 0, 0}));
  // A date written under another culture is not read (the region changed under the game).
  EXPECT_EQ(de.parseDateTime("12/22/2026 6:09:32 PM"), std::nullopt);
  // Starting here, each text breaks one rule: foreign separators, month 13, 30 February, minute
  // 60, hour 13 with PM, trailing text, and nothing at all.
  EXPECT_EQ(en.parseDateTime("22.12.2026 18:09:32"), std::nullopt);
  EXPECT_EQ(en.parseDateTime("13/22/2026 6:09:32 PM"), std::nullopt);
  EXPECT_EQ(en.parseDateTime("2/30/2026 6:09:32 PM"), std::nullopt);
  EXPECT_EQ(en.parseDateTime("12/22/2026 6:60:32 PM"), std::nullopt);
  EXPECT_EQ(en.parseDateTime("12/22/2026 13:09:32 PM"), std::nullopt);
  EXPECT_EQ(en.parseDateTime("12/22/2026 6:09:32 PM x"), std::nullopt);
  EXPECT_EQ(en.parseDateTime(""), std::nullopt);
  // The exact form wants every part of the pattern, and here the designator is missing.
  EXPECT_EQ(en.parseDateTimeExact("12/22/2026 6:09:32", "M/d/yyyy h:mm:ss tt"), std::nullopt);
}

TEST(CultureLookup, NamesAndLocales) {
  // Addresses are compared: both names must lead to the one invariant object, not to an equal
  // copy.
  EXPECT_EQ(&Culture::invariant(), Culture::byName(""));
  EXPECT_EQ(&Culture::invariant(), Culture::byName("invariant"));
  EXPECT_EQ(Culture::byName("DE-de")->name(), "de-DE");
  EXPECT_EQ(Culture::byName("pt_BR")->name(), "pt-BR");
  EXPECT_EQ(Culture::byName("xx-YY"), nullptr);
  // A bare language is not a culture name here; fromLocale does accept one and picks a region for
  // it, such as de-DE for "de".
  EXPECT_EQ(Culture::byName("de"), nullptr);
  for (const char* n : {"invariant", "en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "nl-NL", "pl-PL", "pt-BR",
                        "ru-RU", "sv-SE", "tr-TR", "ja-JP"})
    EXPECT_NE(Culture::byName(n), nullptr) << n;

  struct Case {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* expected;
  };
  // The encoding after the dot and the modifier after the @ are ignored. A known language with an
  // unknown region, like de_AT, gives the invariant culture and does not borrow de-DE.
  const Case cases[] = {
      {"de_DE.UTF-8", nullptr, nullptr, "de-DE"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr-FR"},
      {"", "", "en_GB.utf8", "en-GB"},
      {nullptr, "sv_SE", "de_DE.UTF-8", "sv-SE"},  // the first non-empty wins
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", ""},     // even when it is "C"
      {"POSIX", nullptr, nullptr, ""},
      {"C.UTF-8", nullptr, nullptr, ""},
      {"de_DE@euro", nullptr, nullptr, "de-DE"},
      {"de", nullptr, nullptr, "de-DE"},
      {"pt", nullptr, nullptr, "pt-BR"},
      {"en.UTF-8", nullptr, nullptr, "en-US"},
      {"de_AT.UTF-8", nullptr, nullptr, ""},
      {"xx_YY", nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, ""},
  };
  // Null pointers are replaced by the word "null", because streaming a null char pointer is not
  // allowed.
  for (const Case& c : cases)
    EXPECT_EQ(Culture::fromLocale(c.lcAll, c.lcNumeric, c.lang).name(), c.expected)
        << (c.lcAll ? c.lcAll : "null") << "/" << (c.lcNumeric ? c.lcNumeric : "null") << "/"
        << (c.lang ? c.lang : "null");
}

TEST(CultureNumberPatterns, CustomPatternTable) {
  // culture, value, pattern, text: floats go through 7 significant digits first (2.35f is
  // 2.34999990... and writes 2.4), then round half away from zero to the pattern's decimals.
  struct Case {
    const char* culture;
    float value;
    const char* pattern;
    const char* text;
  };
  // Semicolons separate sections for positive, negative and zero values. The negative section
  // supplies its own marks, so -1.25 becomes (1.3) without a minus, and 0.01 rounds to zero and
  // takes the third section. A comma after the last digit divides by a thousand, so 1234567 is
  // written as 1,235, and % multiplies by a hundred.
  const Case cases[] = {
      {"", 12.345f, "00.000", "12.345"},
      {"", 12.34567f, "00.000", "12.346"},
      {"", 5.0004f, "00.000", "05.000"},
      {"", 9.5f, "00.000", "09.500"},
      {"", 7.5f, "00.000", "07.500"},
      {"", 83.25f, "00.000", "83.250"},
      {"", 123.4567f, "00.000", "123.457"},
      {"", 9999.f, "00.000", "9999.000"},
      {"", 0.f, "00.000", "00.000"},
      {"", 0.0005f, "00.000", "00.001"},
      {"", -1.5f, "00.000", "-01.500"},
      {"", 3.25f, "0.0", "3.3"},
      {"", 2.35f, "0.0", "2.4"},
      {"", 9.96f, "0.0", "10.0"},
      {"", 0.04f, "0.0", "0.0"},
      {"", -0.04f, "0.0", "0.0"},  // rounds to zero: no sign
      {"", 0.5f, "0", "1"},
      {"", 12.4f, "0", "12"},
      {"", -3.6f, "0", "-4"},
      {"", 1.4e10f, "0", "14000000000"},
      {"", 0.f, "#", ""},
      {"", 0.5f, "#.##", ".5"},
      {"", 1.f, "0.##", "1"},
      {"", 0.256f, "0%", "26%"},
      {"", 1234567.5f, "#,##0.00", "1,234,568.00"},
      {"", 1234567.f, "#,##0,", "1,235"},
      {"", 1.25f, "'t='0.0\\s", "t=1.3s"},
      {"", -1.25f, "0.0;(0.0);zero", "(1.3)"},
      {"", 0.01f, "0.0;(0.0);zero", "zero"},
      {"", 2.f, "0.0;(0.0);zero", "2.0"},
      {"de-DE", 12.345f, "00.000", "12,345"},
      {"de-DE", 1234.5f, "#,##0.0", "1.234,5"},
      {"fr-FR", 1234567.f, "#,##0", "1\u202F234\u202F567"},
      {"sv-SE", -1.5f, "0.0", "\u22121,5"},
      {"en-US", 65.4321f, "00.000", "65.432"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(culture(c.culture).formatFloat(c.value, c.pattern), c.text)
        << c.culture << " " << c.value << " " << c.pattern;
  // NaN ignores the pattern and keeps the culture's symbol.
  EXPECT_EQ(Culture::invariant().formatFloat(std::nanf(""), "0.0"), "NaN");
  EXPECT_EQ(Culture::invariant().formatInt(7, "00"), "07");
  EXPECT_EQ(Culture::invariant().formatInt(-7, "00"), "-07");
  EXPECT_EQ(Culture::invariant().formatInt(123456789, "0"), "123456789");  // ints keep every digit
  EXPECT_EQ(Culture::invariant().formatInt(1234567, "#,##0"), "1,234,567");
}

TEST(CultureNumberPatterns, CompositeFormats) {
  const Culture& inv = Culture::invariant();
  EXPECT_EQ(inv.format("{0:00}:{1:00}", {4, 9}), "04:09");
  // Two zeros set a minimum width, so 125 is written in full.
  EXPECT_EQ(inv.format("{0:00}:{1:00}", {125, 0}), "125:00");
  EXPECT_EQ(inv.format("{0:00}:{1:00}", {4.f, 59.f}), "04:59");
  EXPECT_EQ(inv.format("{1} {0}", {"a", "b"}), "b a");
  // A positive width pads on the left and a negative one on the right.
  EXPECT_EQ(inv.format("[{0,4}|{0,-4}]", {7}), "[   7|7   ]");
  // Doubled braces stand for literal ones, which leaves {0} in the middle as the item.
  EXPECT_EQ(inv.format("{{{0}}}", {1.5f}), "{1.5}");
  EXPECT_EQ(inv.format("{2} {x}", {1}), "{2} {x}");  // malformed items stay as they are
  EXPECT_EQ(culture("de-DE").format("{0:0.0} s", {2.25f}), "2,3 s");
}

TEST(CultureNumberPatterns, EveryCultureWritesTheGamePatterns) {
  for (const std::string& name : Culture::knownNames()) {
    const Culture& c = culture(name);
    // The expected texts are built from each culture's own separator and minus sign, so a newly
    // added culture is covered without editing this test.
    const std::string& dec = c.data().decimalSeparator;
    EXPECT_EQ(c.formatFloat(9.5f, "00.000"), "09" + dec + "500") << name;
    EXPECT_EQ(c.formatFloat(3.26f, "0.0"), "3" + dec + "3") << name;
    EXPECT_EQ(c.formatFloat(-2.5f, "0.0"), c.data().negativeSign + "2" + dec + "5") << name;
    EXPECT_EQ(c.formatFloat(83.5f, "0"), "84") << name;
    EXPECT_EQ(c.format("{0:00}:{1:00}", {3, 7}), "03:07") << name;
  }
}

}  // namespace
}  // namespace cr
