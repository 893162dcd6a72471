// The save file codec against the reference saves, the writer's layout rules, and the text form.
#include "progress/SaveCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace cr {
namespace {

// Checks that PlayerData survives the trip to save bytes and back, and to text and back. Fixtures
// come in pairs, a .vardoData file and a .txt describing the same record, and the text parser
// turns the second into the expected value for the first. Many tests take the "full" record from
// sample(), change a member or two, encode, decode and compare. Comparison is either by ==, or by
// encoding both sides again when float bits matter. Because expectations are built with
// playerDataFromText, a fault in the text form can also show up as a failing codec test.
const std::string kSaves = std::string(CR_FIXTURES_DIR) + "/savefiles/";

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string readString(const std::string& path) {
  const std::vector<uint8_t> b = readBytes(path);
  return std::string(b.begin(), b.end());
}

// The record a fixture's .txt describes (floats read back as 32-bit floats).
std::optional<PlayerData> fromFixtureText(const std::string& name) {
  std::string error;
  std::optional<PlayerData> d = playerDataFromText(readString(kSaves + name + ".txt"), &error);
  // An empty result is legitimate only when the parser's error is exactly "none", which is how a
  // fixture says that its save holds no record. Any other error is reported as a test failure
  // here, and the caller still gets an empty optional.
  if (!d) {
    EXPECT_EQ(error, "none") << name;
  }
  return d;
}

// Equal member by member, floats compared by their 32 bits (so NaN and -0 count).
void expectSameBits(const PlayerData& a, const PlayerData& b) { EXPECT_EQ(encodePlayerData(a), encodePlayerData(b)); }

PlayerData sample() {
  std::optional<PlayerData> d = fromFixtureText("full");
  // An unparsed fixture gives a default record, so callers never dereference an empty optional.
  return d ? *d : PlayerData{};
}

TEST(SaveCodec, WritesTheReferenceSavesByteForByte) {
  for (const char* name : {"full", "fresh", "null_easy_records"}) {
    SCOPED_TRACE(name);
    std::optional<PlayerData> d = fromFixtureText(name);
    ASSERT_TRUE(d);
    EXPECT_EQ(encodePlayerData(*d), readBytes(kSaves + name + ".vardoData"));
  }
}

TEST(SaveCodec, ReadsEveryReferenceSave) {
  for (const auto& entry : std::filesystem::directory_iterator(kSaves)) {
    // The folder also holds the .txt halves of the pairs, which are not saves.
    if (entry.path().extension() != ".vardoData") continue;
    const std::string name = entry.path().stem();
    SCOPED_TRACE(name);
    const std::optional<PlayerData> expected = fromFixtureText(name);
    const std::optional<PlayerData> got = decodePlayerData(readBytes(entry.path()));
    // A fixture whose text is "none" must decode to nothing, so both sides being empty is a pass
    // and there is no record left to compare.
    ASSERT_EQ(got.has_value(), expected.has_value());
    if (!got) continue;
    EXPECT_EQ(*got, *expected);  // floats compared as floats
    // And the text form keeps the reference style exactly.
    EXPECT_EQ(playerDataToText(got), readString(kSaves + name + ".txt"));
  }
  // The loop skips the text check for saves without a record, so the "none" output is checked
  // here.
  EXPECT_EQ(playerDataToText(decodePlayerData(readBytes(kSaves + "other_root.vardoData"))), "none\n");
}

TEST(SaveCodec, FileStartsWithHeaderThenLibrary) {
  const std::vector<uint8_t> b = encodePlayerData(sample());
  const std::vector<uint8_t> head = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 12};
  // Must hold before the next line, which would otherwise step past the end of a short vector.
  ASSERT_GE(b.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + long(head.size())), head);
  EXPECT_EQ(b.back(), 11);  // message end
}

// The ids the writer's 22 member values reference, in member order (0 for a null record or a
// scalar), walked from the end of the class record.
std::vector<int32_t> memberIds(const std::vector<uint8_t>& b) {
  const std::string_view last = "UltraHardRecords";
  std::size_t at = std::size_t(std::search(b.begin(), b.end(), last.begin(), last.end()) - b.begin());
  // The search stops at the start of the last member name, so this moves 16 + 22 + 22 + 4 = 64
  // bytes on, to the first member value. If the name is not found, the position ends up beyond the
  // buffer, the loop does not run and the list comes back empty.
  at += last.size() + 22 + 22 + 4;  // type bytes, info bytes, library id
  std::vector<int32_t> ids;
  for (int k = 0; k < 22 && at < b.size(); ++k) {
    int32_t id = 0;
    // Scalars are stored inline with no leading tag byte, so they have to be recognised by
    // position before b[at] is read as a tag. Otherwise a Coins value whose first byte is 9 would
    // be taken for a reference.
    if (k == 14 || k == 15) {
      at += 4;  // Coins, SkipsAmount
    } else if (k == 16) {
      at += 1;  // AdsDisabled
    } else if (b[at] == 9) {
      // A reference is the tag 9 and a four-byte id, five bytes in all. The id can sit at any
      // offset, hence memcpy rather than a cast pointer.
      std::memcpy(&id, &b[at + 1], 4);
      at += 5;
    } else {
      // A null member is the single byte 10, and its id stays 0.
      EXPECT_EQ(b[at], 10) << "member " << k;
      at += 1;
    }
    ids.push_back(id);
  }
  return ids;
}

TEST(SaveCodec, IdsFollowFirstAppearanceAndAbsentArraysTakeNone) {
  PlayerData d = sample();
  // The 14 arrays before the scalars take 3 to 16, the three scalars show as 0, and the five
  // record arrays take 17 to 21.
  const std::vector<int32_t> all = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 17, 18, 19, 20, 21};
  EXPECT_EQ(memberIds(encodePlayerData(d)), all);

  d.EasyRecords = RefArray<float>();
  const std::vector<uint8_t> b = encodePlayerData(d);
  // EasyRecords, at index 17, is now 0 and uses up no id, so MediumRecords moves from 18 to 17 and
  // the last id is 20 instead of 21.
  const std::vector<int32_t> shifted = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0, 17, 18, 19, 20};
  EXPECT_EQ(memberIds(b), shifted);
  const std::optional<PlayerData> back = decodePlayerData(b);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->EasyRecords.isNull());
  EXPECT_EQ(*back, d);
}

TEST(SaveCodec, RoundTripKeepsEveryValueAndBit) {
  PlayerData d = sample();
  d.Coins = std::numeric_limits<int32_t>::min();
  d.SkipsAmount = std::numeric_limits<int32_t>::max();
  // These values need a comparison by bits: NaN is unequal to itself under ==, while -0 equals 0
  // and a lost sign would go unnoticed.
  d.EasyRecords = RefArray<float>::of({12.345f, -0.0f, 0.0f, -1.0f, std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7fc01234u)});
  d.Pedals = RefArray<bool>();      // absent
  d.GearBoxes = RefArray<bool>(0);  // present but empty
  const std::vector<uint8_t> bytes = encodePlayerData(d);
  const std::optional<PlayerData> back = decodePlayerData(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Coins, d.Coins);
  EXPECT_TRUE(back->Pedals.isNull());
  EXPECT_FALSE(back->GearBoxes.isNull());
  EXPECT_EQ(back->GearBoxes.size(), 0u);
  EXPECT_EQ(back->EasyRecords.size(), 7u);
  expectSameBits(*back, d);  // NaN payload and -0 included
}

TEST(SaveCodec, ArraySharedByTwoMembersIsWrittenOnceAndStaysShared) {
  PlayerData d = sample();
  // Assignment makes both members refer to the same array, which the sameAs check below depends
  // on.
  d.MediumLevels = d.EasyLevels;
  const std::vector<uint8_t> b = encodePlayerData(d);
  // MediumLevels no longer has an array record of its own, which saves 10 bytes plus 43 four-byte
  // elements, 182 in all. The member itself still takes a reference.
  EXPECT_EQ(b.size(), encodePlayerData(sample()).size() - (10 + 43 * 4));
  const std::optional<PlayerData> back = decodePlayerData(b);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->MediumLevels.sameAs(back->EasyLevels));
  // HardLevels is the counter-check: sameAs asks about identity, so it must be false for a
  // separately stored array.
  EXPECT_FALSE(back->HardLevels.sameAs(back->EasyLevels));
  EXPECT_EQ(*back, d);
}

TEST(SaveCodec, AnyLibraryNameIsWrittenAndRead) {
  // A length of 300 does not fit in one byte. The library name is not part of PlayerData, so the
  // decoded record must equal the sample whatever the name is.
  const std::string longName(300, 'x');  // a two-byte length prefix
  const std::optional<PlayerData> back = decodePlayerData(encodePlayerData(sample(), longName));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, sample());
}

TEST(SaveCodec, TruncatedAtEveryLengthReadsAsNone) {
  for (const char* name : {"full", "null_easy_records", "old_17_members"}) {
    const std::vector<uint8_t> b = readBytes(kSaves + name + ".vardoData");
    // Stops one short of the full size, since the whole file has to load. Losing just the last
    // byte must already fail, so these fixtures have to end exactly at the message end.
    for (std::size_t n = 0; n < b.size(); ++n)
      ASSERT_FALSE(decodePlayerData(std::span(b.data(), n))) << name << " cut at " << n;
  }
}

TEST(SaveCodec, SeventeenMemberSaveLoadsWithoutRecords) {
  const std::optional<PlayerData> d = decodePlayerData(readBytes(kSaves + "old_17_members.vardoData"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Coins, 1234567);
  EXPECT_TRUE(d->AdsDisabled);
  EXPECT_EQ(d->GearBoxes.size(), 7u);
  // The old layout is the present 22 members less these five arrays. They must read as null, not
  // as empty arrays.
  for (const RefArray<float>* r :
       {&d->EasyRecords, &d->MediumRecords, &d->HardRecords, &d->VeryHardRecords, &d->UltraHardRecords})
    EXPECT_TRUE(r->isNull());
}

TEST(SaveCodec, BytesAfterTheMessageEndAreIgnored) {
  std::vector<uint8_t> b = encodePlayerData(sample());
  b.insert(b.end(), {1, 2, 3});
  EXPECT_TRUE(decodePlayerData(b));
}

// Every file the fuzzer ever broke the reader with: none or a record that survives a round trip.
TEST(SaveCodec, FuzzRegressionsDecodeSafely) {
  const std::string dir = std::string(CR_FIXTURES_DIR) + "/fuzz/save";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no regression files";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::optional<PlayerData> d = decodePlayerData(readBytes(entry.path()));
    if (!d) continue;
    // The input may be laid out differently from what the writer produces, so the round trip is
    // compared with this first re-encoding and not with the file's own bytes.
    const std::vector<uint8_t> again = encodePlayerData(*d);
    const std::optional<PlayerData> back = decodePlayerData(again);
    ASSERT_TRUE(back);
    EXPECT_EQ(encodePlayerData(*back), again);
  }
}

// ---------------------------------------------------------------- text form

TEST(PlayerDataText, RoundTripsIncludingSpecialFloats) {
  PlayerData d = sample();
  // Covers both signs of infinity, the ends of the float range and both sides of the switch to
  // exponent form. 16777217 is 2^24 + 1, which a float cannot hold, so the stored value is already
  // 16777216.
  d.HardRecords =
      RefArray<float>::of({-0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 1e-5f, 1e-4f,
                           1234567.0f, 12345678.0f, 0.1f, 16777217.0f});
  d.Pedals = RefArray<bool>();
  d.Stickers = RefArray<bool>(0);
  const std::string text = playerDataToText(d);
  std::string error;
  const std::optional<PlayerData> back = playerDataFromText(text, &error);
  ASSERT_TRUE(back) << error;
  expectSameBits(*back, d);
  EXPECT_NE(text.find("Pedals=null\n"), std::string::npos);
  EXPECT_NE(text.find("Stickers[0]=\n"), std::string::npos);

  // NaN is tested apart and only for being NaN; nothing here requires its payload to survive the
  // text form.
  d.EasyRecords = RefArray<float>::of({std::nanf("")});
  const std::optional<PlayerData> nan = playerDataFromText(playerDataToText(d));
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(nan->EasyRecords[0]));
}

TEST(PlayerDataText, FloatsInTheRuntimeRoundTripStyle) {
  // The expected strings use seven significant digits where those read back as the same float, and
  // nine with trailing zeros dropped where they do not: 12345678 would become 1.234568E+07 at
  // seven. Exponents have at least two digits, and 1E-05 is in exponent form while 0.0001 is not.
  const std::pair<float, const char*> cases[] = {
      {12.345f, "12.345"},      {21.105999f, "21.105999"},
      {1e-45f, "1.401298E-45"}, {3.40282347e38f, "3.40282347E+38"},
      {123456.7f, "123456.7"},  {0.001f, "0.001"},
      {1e-5f, "1E-05"},         {0.0001f, "0.0001"},
      {1234567.0f, "1234567"},  {12345678.0f, "12345678"},
      {-1.5f, "-1.5"},          {-0.0f, "-0"},
      {9999.0f, "9999"},        {0.1f, "0.1"},
  };
  for (const auto& [value, text] : cases) {
    PlayerData d;
    d.EasyRecords = RefArray<float>::of({value});
    // The "[1]=" and the newline pin both ends of the number, so a longer string that merely
    // contains the expected digits does not match.
    EXPECT_NE(playerDataToText(d).find(std::string("EasyRecords[1]=") + text + "\n"), std::string::npos) << text;
  }
}

TEST(PlayerDataText, MissingLinesAreAbsentOrZero) {
  std::string error;
  // The input also has a CRLF line end and a blank line, both of which must be accepted.
  // EasyLevels is left out and EasyRecords is written as null, and the two must give the same
  // result.
  const std::optional<PlayerData> d = playerDataFromText("Coins=5\r\n\nEasyRecords=null\nPedals[2]=1,0\n", &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->Coins, 5);
  EXPECT_EQ(d->SkipsAmount, 0);
  EXPECT_TRUE(d->EasyLevels.isNull());
  EXPECT_TRUE(d->EasyRecords.isNull());
  EXPECT_EQ(d->Pedals, RefArray<bool>::of({true, false}));
}

TEST(PlayerDataText, RejectsMalformedText) {
  const char* cases[] = {
      "Coin=5",               // unknown member
      "Coins=5\nCoins=6",     // twice
      "Coins",                // no '='
      "Coins=5x",             // not a number
      "Coins=99999999999",    // out of range
      "Coins[1]=5",           // scalar with a length
      "AdsDisabled=2",        // bools are 0/1
      "EasyLevels=1,2",       // array without a length
      "EasyLevels[3]=1,2",    // too few
      "EasyLevels[1]=1,2",    // too many
      "EasyLevels[2]=1,",     // trailing comma
      "EasyLevels[0]=1",      // empty with elements
      "EasyLevels[x]=1",      // bad length
      "EasyLevels[1=1",       // unclosed
      "EasyRecords[1]=1e39",  // beyond float range
      "EasyRecords[1]=+1",    // no plus sign in this form
      "Coins=1\nnone",        // none among members
  };
  for (const char* text : cases) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy the check
    // for a non-empty error.
    std::string error;
    EXPECT_FALSE(playerDataFromText(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  EXPECT_FALSE(playerDataFromText("none\n", &error));
  // "none" yields no record either, but its error text sets it apart from malformed input;
  // fromFixtureText relies on that.
  EXPECT_EQ(error, "none");
}

}  // namespace
}  // namespace cr
