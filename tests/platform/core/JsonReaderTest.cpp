// The fast content reader gives exactly the library's values (types included: unsigned, signed,
// double) on every content file and on the corners of the grammar, and declines what the library
// would reject or read differently, so the caller's library parse decides those.
#include "platform/core/internal/JsonReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cr {
namespace {

using json = nlohmann::json;

// Equal values of equal types (the library's == takes 1 and 1u and 1.0 as equal); doubles to the bit.
::testing::AssertionResult same(const json& a, const json& b, const std::string& at = "$") {
  // The type is compared first because the library's == converts between number kinds. Once it
  // matches, looking at a's type alone is enough to pick a branch for both values.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " vs " << b.type_name();
  if (a.is_object()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << at << ": " << a.size() << " vs " << b.size() << " keys";
    // The two iterators move in step, which lines up equal keys because the library's default
    // object keeps them sorted. The size check above stops ib from running past its end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key())
        return ::testing::AssertionFailure() << at << ": key " << ia.key() << " vs " << ib.key();
      // The place grows on the way down, so {"a":[1]} against {"a":[2]} fails with "$.a[0]: 1 vs
      // 2". The first difference ends the walk.
      if (auto r = same(*ia, *ib, at + "." + ia.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << at << ": " << a.size() << " vs " << b.size() << " items";
    for (std::size_t i = 0; i < a.size(); ++i)
      if (auto r = same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    // Comparing bytes tells -0.0 from 0.0, which == would accept as equal.
    if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
    return ::testing::AssertionSuccess();
  }
  // Strings, booleans, null and both integer kinds end up here. Their types already match, so ==
  // no longer converts anything.
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

TEST(JsonReader, ReadsEveryContentFileAsTheLibraryDoes) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(CR_SOURCE_DIR "/content")) {
    if (e.path().extension() != ".json") continue;
    // Binary mode hands both parsers the bytes exactly as they are on disk.
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    json fast;
    ASSERT_TRUE(readJsonFast(text, fast)) << e.path();
    EXPECT_TRUE(same(fast, json::parse(text))) << e.path();
    ++files;
  }
  // Without this floor, a folder with no JSON in it would pass with nothing compared.
  EXPECT_GT(files, 100);
}

TEST(JsonReader, CornersReadAsTheLibraryReadsThem) {
  // Several cases sit on a type boundary: 18446744073709551615 is the largest 64-bit unsigned
  // value and the number after it becomes a double, as does the one below -9223372036854775808.
  // With a repeated key the last value wins, whichever of the two is the object.
  const char* cases[] = {
      "0",
      "-0",
      "7",
      "-7",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "0.1",
      "-0.0",
      "1e2",
      "1E-2",
      "2.5e+3",
      "123456789012345678901234567890",
      "0.30000000000000004",
      "true",
      "false",
      "null",
      "\"\"",
      "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"",
      "\"\\u00e9\\u20ac\\ud83d\\ude00\\u0000\"",
      "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
      " [ 1 , [ ] , { } ] ",
      "{\"b\":1,\"a\":2}",
      "{\"a\":1,\"a\":{\"x\":2}}",
      "{\"a\":{\"x\":1},\"a\":3}",
      "[[[[[]]]]]",
      "[[1,[2,3]],[],[[4]],5,{\"a\":[6,[7]],\"b\":[]},\"x\"]",
      "1e-400",
      "-4.9e-324",
      "2.2250738585072011e-308",
      "1.7976931348623157e308",
      "123.456e-5",
      "-0.5",
      "        [\n        1,\n                2 ,\t\r\n  {  }        ]        ",
      "\t\r\n{}\n",
  };
  for (const char* text : cases) {
    json fast;
    ASSERT_TRUE(readJsonFast(text, fast)) << text;
    EXPECT_TRUE(same(fast, json::parse(text))) << text;
  }
}

TEST(JsonReader, DeclinesWhatTheLibraryRejectsOrReadsOtherwise) {
  // The library throws on nearly all of these. The text starting with a byte order mark is the
  // exception: the library skips the mark, while the fast reader must leave such text to it.
  const char* cases[] = {
      "",
      " ",
      "{",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{a:1}",
      "01",
      "1.",
      ".5",
      "-",
      "+1",
      "1e",
      "1e+",
      "0x10",
      "NaN",
      "Infinity",
      "1e400",
      "-1e400",
      "tru",
      "nul",
      "[1] 2",
      "\"a",
      "\"a\nb\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\ud83d\"",
      "\"\\ude00\"",
      "\"\\ud83d\\u0041\"",
      "\"\xc0\xaf\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xe2\x82\"",
      "\xef\xbb\xbf{}",
      "// c\n{}",
      "[1 2]",
  };
  for (const char* text : cases) {
    json fast;
    EXPECT_FALSE(readJsonFast(text, fast)) << text;
  }
}

TEST(JsonReader, DeclinesDeeperNestingThanAsked) {
  json out;
  // The array, the object and the inner array make three levels, so a limit of 3 reads the text
  // and a limit of 2 declines it.
  EXPECT_TRUE(readJsonFast("[{\"a\":[]}]", out, 3));
  EXPECT_FALSE(readJsonFast("[{\"a\":[]}]", out, 2));
  EXPECT_TRUE(readJsonFast("[\"[[[\"]", out, 1));  // brackets in strings do not nest
}

}  // namespace
}  // namespace cr
