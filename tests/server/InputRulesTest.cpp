// What the server lets in: names, board ids, strict JSON bodies, tokens, rate buckets.
#include "server/InputRules.h"

#include <gtest/gtest.h>

#include "server/RateLimiter.h"
#include "server/Tokens.h"

namespace cr::server {
namespace {

// Calls the server's input checks directly, giving each one values it must accept and near misses
// it must refuse. checkPlayerName returns a value when it refuses a name, so an empty result means
// the name is fine; the others signal refusal with false or an empty result. The rate limiter
// takes the time as an argument, so its test moves the clock without sleeping.
TEST(InputRules, PlayerNames) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The length limit counts bytes, not characters: each Japanese character takes 3, so nine of
  // them and five exclamation marks make 27 + 5 = 32.
  const Case cases[] = {
      {"Ann", true},
      {"Zoë Ünal", true},
      {std::string(32, 'a'), true},
      {std::string(33, 'a'), false},
      {"", false},
      {"a\tb", false},
      {"a\x7f", false},
      {"a\xc2\x85", false} /* C1 NEL */,
      {"\xc3", false} /* cut short */,
      {"\xc0\xaf", false} /* overlong */,
      {"\xed\xa0\x80", false} /* surrogate */,
      {"\xf4\x90\x80\x80", false} /* past U+10FFFF */,
      {"\xf0\x9f\x8f\x8e car", true},
      {" Ann", false},
      {"日本語のなまえ", true},
      {"日本語のなまえです!!!!!", true} /* 32 bytes */,
      {"日本語のなまえですね!!!", false} /* 33 */,
  };
  for (const Case& c : cases) EXPECT_EQ(!checkPlayerName(c.name).has_value(), c.ok) << c.name;
}

TEST(InputRules, BoardsAreTheGames70) {
  EXPECT_EQ(allBoardIds().size(), 70u);
  EXPECT_EQ(levelOfBoard("CarpetRally_Easy_01"), "LevelEasy1");
  EXPECT_EQ(levelOfBoard("CarpetRally_UltraHard_10"), "LevelUltraHard10");
  // Case and the two-digit number must match exactly, and each difficulty has its own last number.
  for (const char* bad :
       {"CarpetRally_Easy_21", "CarpetRally_Hard_11", "carpetrally_easy_01", "", "CarpetRally_Easy_1"})
    EXPECT_FALSE(levelOfBoard(bad)) << bad;
}

TEST(InputRules, StrictObjects) {
  std::string why;
  EXPECT_TRUE(parseStrictObject(R"({"a": 1})", {"a", "b"}, {"a"}, why));
  for (const char* bad : {R"({"a": 1, "c": 2})", R"({"b": 1})", R"({"a": 1, "a": 2})", R"({"a": {"x": 1, "x": 2}})",
                          "[1]", "{\"a\": 1} 2", "{\"a\": 1,}", "", "{\"a\": \"\xff\"}"})
    EXPECT_FALSE(parseStrictObject(bad, {"a", "b"}, {"a"}, why)) << bad;
  // The number 5.0 is whole but parsed as a float, so it is refused; "big" is 2^64 - 1, beyond
  // what int64_t can hold.
  auto o = nlohmann::json::parse(R"({"i": 5, "f": 5.0, "b": true, "big": 18446744073709551615})");
  EXPECT_EQ(integerMember(o, "i", 0, 10), 5);
  EXPECT_FALSE(integerMember(o, "i", 6, 10));
  EXPECT_FALSE(integerMember(o, "f", 0, 10));
  EXPECT_FALSE(integerMember(o, "b", 0, 10));
  EXPECT_FALSE(integerMember(o, "big", 0, INT64_MAX));
}

TEST(Tokens, FreshHexAndHashedOnlyInTheirForm) {
  std::string a = newToken(), b = newToken();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(hashToken(a));
  EXPECT_NE(*hashToken(a), *hashToken(b));
  for (std::string bad : {a.substr(1), a + "0", std::string(64, 'A'), std::string(64, 'g')})
    EXPECT_FALSE(hashToken(bad));
  EXPECT_EQ(bearerToken("Bearer " + a), a);
  EXPECT_FALSE(bearerToken("Basic " + a));
}

TEST(RateLimiter, BurstThenRate) {
  // Ten a second, bursts of 3, at most 2 keys. After 110 ms "x" has regained 1.1 permits, enough
  // for one call.
  RateLimiter r(10, 3, 2);
  auto t = std::chrono::steady_clock::now();
  EXPECT_TRUE(r.allowAt("x", t));
  EXPECT_TRUE(r.allowAt("x", t));
  EXPECT_TRUE(r.allowAt("x", t));
  EXPECT_FALSE(r.allowAt("x", t));
  EXPECT_TRUE(r.allowAt("x", t + std::chrono::milliseconds(110)));  // one more after a tenth of a second
  EXPECT_TRUE(r.allowAt("y", t));
  EXPECT_FALSE(r.allowAt("z", t));                           // the table is full of busy buckets
  EXPECT_TRUE(r.allowAt("z", t + std::chrono::seconds(2)));  // full buckets dropped to make room
}

}  // namespace
}  // namespace cr::server
