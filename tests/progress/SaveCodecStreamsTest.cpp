// The save reader on hand-built MS-NRBF streams: record kinds and orders our writer never uses
// but another writer may, and hostile files that must read as none without harm.
#include <gtest/gtest.h>

#include <functional>

#include "progress/SaveCodec.h"
#include "support/NrbfBuilder.h"

namespace cr {
namespace {

using namespace nrbf;
using testutil::MemberSpec;
using testutil::Nrbf;
using testutil::object;
using testutil::playerDataStream;
using testutil::prim;
using testutil::primArray;

TEST(SaveReader, UntypedClassAndMetadataReuseById) {
  // Object 5 is a first PlayerData without member types; the root (id 1) reuses its metadata
  // through ClassWithId and stands after it. The root's values win.
  Nrbf s;
  s.header(1).library(2);
  // Without declared member types each value is a full record, so Coins is a boxed integer and
  // EasyLevels a reference to array 6, which comes later in the stream.
  s.classUntyped(5, "PlayerData", {"Coins", "EasyLevels", "AdsDisabled"}, 2).typedInt(7).ref(6).typedBool(false);
  // ClassWithId names its own id first, then the object whose member list it borrows. The header
  // chose id 1 as root, so 42 and array 7 count, not the 7 and array 6 of object 5.
  s.classWithId(1, 5).typedInt(42).ref(7).typedBool(true);
  s.intArray(6, {1, 2}).intArray(7, {3, 4, 5}).end();
  const std::optional<PlayerData> d = decodePlayerData(s.bytes);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Coins, 42);
  EXPECT_TRUE(d->AdsDisabled);
  EXPECT_EQ(d->EasyLevels, RefArray<int32_t>::of({3, 4, 5}));
  EXPECT_TRUE(d->MediumLevels.isNull());
  EXPECT_EQ(d->SkipsAmount, 0);
}

TEST(SaveReader, BinaryArraysOfOneDimension) {
  // The fields are id, array kind, rank, length, then for an offset array the lower bound, then
  // the element type and the elements. Array 3 therefore reads as one dimension of three Int32
  // values and array 4 as two Booleans.
  Nrbf after;
  // Single, Int32 elements.
  after.u8(kRecBinaryArray).i32(3).u8(0).i32(1).i32(3).u8(kBinPrimitive).u8(kPrimInt32).i32(1).i32(-2).i32(3);
  // SingleOffset with lower bound 0, Boolean elements.
  after.u8(kRecBinaryArray).i32(4).u8(3).i32(1).i32(2).i32(0).u8(kBinPrimitive).u8(kPrimBoolean).u8(1).u8(0);
  // Stickers is declared only as Object, so the reader has to take its element type from the array
  // record itself.
  const auto bytes =
      playerDataStream({primArray("EasyLevels", kPrimInt32), object("Stickers")}, Nrbf().ref(3).ref(4), after);
  const std::optional<PlayerData> d = decodePlayerData(bytes);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->EasyLevels, RefArray<int32_t>::of({1, -2, 3}));
  EXPECT_EQ(d->Stickers, RefArray<bool>::of({true, false}));
}

TEST(SaveReader, ForwardAndInlineObjectsAndLibrariesAnywhere) {
  Nrbf s;
  s.header(1);
  s.floatArray(4, {1.5f, -2.25f});  // stands before the class record that references it
  s.library(2);
  s.classTyped(1, "PlayerData",
               {primArray("EasyRecords", kPrimSingle), primArray("EasyLevels", kPrimInt32), prim("Coins", kPrimInt32),
                primArray("MediumRecords", kPrimSingle)},
               2);
  // Values follow in member order: array 4 from before, array 5 inline, the raw 77 for Coins, and
  // array 3, which is referenced before it is defined.
  s.ref(4);
  s.library(9, "Other, Version=2.0.0.0").intArray(5, {8, 9});  // a library, then an inline array
  s.i32(77);
  s.library(10, "Third").ref(3);
  s.library(11, "Fourth").floatArray(3, {0.5f}).end();
  const std::optional<PlayerData> d = decodePlayerData(s.bytes);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->EasyRecords, RefArray<float>::of({1.5f, -2.25f}));
  EXPECT_EQ(d->EasyLevels, RefArray<int32_t>::of({8, 9}));
  EXPECT_EQ(d->MediumRecords, RefArray<float>::of({0.5f}));
  EXPECT_EQ(d->Coins, 77);
}

TEST(SaveReader, UnknownMembersOfEveryKindAreSkipped) {
  const std::vector<MemberSpec> members = {
      {"Name", kBinString},
      {"Owner", kBinClass, 0, "Game.Owner", 2},
      {"Misc", kBinObject},
      {"Tags", kBinStringArray},
      {"Slots", kBinObjectArray},
      {"Version", kBinSystemClass, 0, "System.Version"},
      prim("Rate", kPrimDouble),
      prim("Letter", kPrimChar),
      prim("Price", kPrimDecimal),
      prim("Coins", kPrimInt32),
      {"Bytes", kBinPrimitiveArray, kPrimByte},
      prim("AdsDisabled", kPrimBoolean),
  };
  // The values must line up with the twelve members above. Unknown members carry no overall length
  // to jump over, so each has to be parsed by its type; one wrong size would shift Coins and
  // AdsDisabled, which stand behind them.
  Nrbf values;
  values.string(6, "Player One");
  values.classTyped(7, "Game.Owner", {prim("Id", kPrimInt64), object("Note")}, 2).i64(1234567890123).null();
  // Misc is a boxed Int16, stored low byte first, so 5 and 0 mean 5.
  values.u8(kRecMemberPrimitiveTyped).u8(kPrimInt16).u8(5).u8(0);
  values.ref(8).ref(9);
  values.systemClassTyped(10, "System.Version", {prim("_Major", kPrimInt32), prim("_Minor", kPrimInt32)}).i32(1).i32(2);
  // In order: eight zero bytes for the double, one character of two UTF-8 bytes, a decimal written
  // as length-prefixed text, 300 for Coins, a reference to array 12 and a true for AdsDisabled.
  values.i64(0).u8(0xc3).u8(0xa9).lps("12.50").i32(300).ref(12).u8(1);
  Nrbf after;
  after.u8(kRecArraySingleString).i32(8).i32(3).string(11, "fast").null().ref(6);
  // The entries must add up to the declared 300: 200 nulls, one boxed integer, 97 nulls, one
  // reference and one null.
  after.u8(kRecArraySingleObject).i32(9).i32(300).nulls256(200).typedInt(5).nulls(97).ref(7).null();
  after.u8(kRecArraySinglePrimitive).i32(12).i32(2).u8(kPrimByte).u8(1).u8(2);
  const std::optional<PlayerData> d = decodePlayerData(playerDataStream(members, values, after));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Coins, 300);
  EXPECT_TRUE(d->AdsDisabled);
  EXPECT_TRUE(d->EasyLevels.isNull());
}

TEST(SaveReader, ClassNameMustBePlayerDataExactly) {
  // The names differ from the accepted one by case, by a namespace, by a suffix or altogether; the
  // comparison forgives none of these.
  for (const char* name : {"playerdata", "Game.PlayerData", "PlayerData2", "SettingsData"}) {
    Nrbf s;
    s.header(1).library(2).classTyped(1, name, {prim("Coins", kPrimInt32)}, 2).i32(5).end();
    EXPECT_FALSE(decodePlayerData(s.bytes)) << name;
  }
  Nrbf root;  // the root is an array, not a class
  root.header(3).intArray(3, {1}).end();
  EXPECT_FALSE(decodePlayerData(root.bytes));
  // A system class of that name is still a class record named PlayerData.
  Nrbf sys;
  // System class records name no library, so this stream defines none.
  sys.header(1).systemClassTyped(1, "PlayerData", {prim("Coins", kPrimInt32)}).i32(5).end();
  ASSERT_TRUE(decodePlayerData(sys.bytes));
  EXPECT_EQ(decodePlayerData(sys.bytes)->Coins, 5);
}

// Nested inline objects: Node { Next: Object } `depth` levels deep under an unknown root member.
std::vector<uint8_t> nested(int depth) {
  Nrbf values;
  // Only node 3 spells out its member list; later nodes borrow it, and each is the value of the
  // Next before it. Depth 3 gives ids 3, 4 and 5, and the single null ends the innermost Next. The
  // 1 that follows is Coins.
  values.classTyped(3, "Node", {object("Next")}, 2);
  for (int i = 1; i < depth; ++i) values.classWithId(3 + i, 3);
  values.null();
  return playerDataStream({object("Tree"), prim("Coins", kPrimInt32)}, values.i32(1));
}

TEST(SaveReader, NestingIsBounded) {
  // The limit lies somewhere from 40 up to below 100 levels. The deepest stream must be refused in
  // the ordinary way, without using up the call stack.
  EXPECT_TRUE(decodePlayerData(nested(40)));
  EXPECT_FALSE(decodePlayerData(nested(100)));
  EXPECT_FALSE(decodePlayerData(nested(100000)));
}

TEST(SaveReader, WorkIsBounded) {
  // Two million single null records in one array: well-formed, but nothing a save needs.
  Nrbf after;
  after.u8(kRecArraySingleObject).i32(3).i32(2000000);
  // A null record is a single byte, so filling with that byte appends two million records that
  // exactly fill the array.
  after.bytes.resize(after.bytes.size() + 2000000, kRecObjectNull);
  EXPECT_FALSE(decodePlayerData(playerDataStream({object("Junk")}, Nrbf().ref(3), after)));
  // A run-length null record covers any count at the cost of one.
  Nrbf runs;
  // The largest declared length passes here because one run accounts for it, so length alone is no
  // reason to refuse an object array.
  runs.u8(kRecArraySingleObject).i32(3).i32(0x7fffffff).nulls(0x7fffffff);
  EXPECT_TRUE(decodePlayerData(playerDataStream({object("Junk")}, Nrbf().ref(3), runs)));
}

// One row of the table: a name shown on failure and a function that makes the stream, so nothing
// is built until the test runs.
struct HostileCase {
  const char* name;
  std::function<std::vector<uint8_t>()> build;
};

const std::vector<MemberSpec> kLevels = {primArray("EasyLevels", kPrimInt32)};

// The root's EasyLevels refers to id 3, so the records passed in have to define array 3 for the
// stream to load.
std::vector<uint8_t> levelsThen(const Nrbf& after) { return playerDataStream(kLevels, Nrbf().ref(3), after); }

Nrbf bytesOf(std::initializer_list<int> b) {
  Nrbf n;
  for (int x : b) n.u8(x);
  return n;
}

// A row must make the whole read return none, not a partly filled PlayerData. Some rows have a
// valid twin in the controls test at the end, which shows that the refusal comes from the defect
// and not from the builder.
const HostileCase kHostile[] = {
    {"empty", [] { return std::vector<uint8_t>{}; }},
    {"not a stream",
     [] {
       return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
     }},
    {"header version 2",
     [] {
       Nrbf s;
       s.header(1, 2).library(2).classTyped(1, "PlayerData", {}, 2).end();
       return s.bytes;
     }},
    {"root id missing",
     [] {
       Nrbf s;
       s.header(9).library(2).classTyped(1, "PlayerData", {}, 2).end();
       return s.bytes;
     }},
    {"huge array length",
     [] { return levelsThen(Nrbf().u8(kRecArraySinglePrimitive).i32(3).i32(0x7fffffff).u8(kPrimInt32).i32(1)); }},
    {"huge bool array length",
     [] {
       // At one byte per Boolean this claims 1073741824 bytes while one follows, so the length has
       // to be checked against the bytes left before memory is taken.
       return playerDataStream({primArray("Stickers", kPrimBoolean)}, Nrbf().ref(3),
                               Nrbf().u8(kRecArraySinglePrimitive).i32(3).i32(1 << 30).u8(kPrimBoolean).u8(1));
     }},
    {"negative array length",
     [] { return levelsThen(Nrbf().u8(kRecArraySinglePrimitive).i32(3).i32(-1).u8(kPrimInt32)); }},
    {"huge object array length",
     [] { return levelsThen(Nrbf().intArray(3, {}).u8(kRecArraySingleObject).i32(4).i32(0x7fffffff).null()); }},
    {"huge member count",
     [] {
       Nrbf s;
       // The count promises 2147483647 member names but one is present, so reserving by the count
       // would ask for far too much memory.
       s.header(1)
           .library(2)
           .u8(kRecClassWithMembersAndTypes)
           .i32(1)
           .lps("PlayerData")
           .i32(0x7fffffff)
           .lps("Coins")
           .end();
       return s.bytes;
     }},
    {"huge string length",
     [] {
       Nrbf s;
       // The prefix holds seven bits per byte, lowest first: four times 0xff and then 0x07 give
       // 2147483647, a legal length with only the end record behind it.
       s.header(1)
           .library(2)
           .u8(kRecClassWithMembersAndTypes)
           .i32(1)
           .u8(0xff)
           .u8(0xff)
           .u8(0xff)
           .u8(0xff)
           .u8(0x07)
           .end();
       return s.bytes;
     }},
    {"length prefix over 31 bits",
     [] {
       // The last byte puts 0x10 at bit 28, which is 4294967296; in 32-bit arithmetic that would
       // wrap to 0 and pass as an empty string.
       return playerDataStream({{"Name", kBinString}},
                               Nrbf().u8(kRecObjectString).i32(3).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x10));
     }},
    {"dangling reference", [] { return levelsThen(Nrbf()); }},
    {"reference to id 0", [] { return playerDataStream(kLevels, Nrbf().ref(0), Nrbf().intArray(3, {1})); }},
    {"dangling reference in an unknown member", [] { return playerDataStream({object("Other")}, Nrbf().ref(44)); }},
    {"duplicate id", [] { return levelsThen(Nrbf().intArray(3, {1}).intArray(3, {2})); }},
    {"array with the root's id", [] { return levelsThen(Nrbf().intArray(3, {1}).intArray(1, {2})); }},
    {"root references itself", [] { return playerDataStream({object("Self")}, Nrbf().ref(1)); }},
    {"two objects in a cycle",
     [] {
       return playerDataStream({object("Other")}, Nrbf().ref(3), Nrbf().u8(kRecArraySingleObject).i32(3).i32(1).ref(1));
     }},
    {"array holds itself",
     [] {
       return playerDataStream({object("Other")}, Nrbf().ref(3), Nrbf().u8(kRecArraySingleObject).i32(3).i32(1).ref(3));
     }},
    {"Coins as Int64", [] { return playerDataStream({prim("Coins", kPrimInt64)}, Nrbf().i64(5)); }},
    {"Coins boxed as Int16",
     [] {
       // The value 5 would fit, but a boxed Coins has to be Int32, as typedInt writes it; no
       // widening takes place.
       return playerDataStream({object("Coins")}, Nrbf().u8(kRecMemberPrimitiveTyped).u8(kPrimInt16).u8(5).u8(0));
     }},
    {"Coins as a reference",
     [] { return playerDataStream({object("Coins")}, Nrbf().ref(3), Nrbf().intArray(3, {5})); }},
    {"Coins null", [] { return playerDataStream({object("Coins")}, Nrbf().null()); }},
    {"AdsDisabled as Int32", [] { return playerDataStream({prim("AdsDisabled", kPrimInt32)}, Nrbf().i32(1)); }},
    {"EasyLevels as Int64 array",
     [] {
       return playerDataStream({primArray("EasyLevels", kPrimInt64)}, Nrbf().ref(3),
                               Nrbf().u8(kRecArraySinglePrimitive).i32(3).i32(1).u8(kPrimInt64).i64(1));
     }},
    {"EasyLevels declared Int32, holds floats", [] { return levelsThen(Nrbf().floatArray(3, {1})); }},
    {"EasyLevels declared String",
     [] {
       return playerDataStream({{"EasyLevels", kBinString}}, Nrbf().string(3, "1,2"));
     }},
    {"EasyLevels an object array",
     [] {
       return playerDataStream({object("EasyLevels")}, Nrbf().ref(3),
                               Nrbf().u8(kRecArraySingleObject).i32(3).i32(1).typedInt(1));
     }},
    {"EasyLevels a raw primitive", [] { return playerDataStream({prim("EasyLevels", kPrimInt32)}, Nrbf().i32(1)); }},
    {"EasyRecords a bool array",
     [] { return playerDataStream({object("EasyRecords")}, Nrbf().ref(3), Nrbf().boolArray(3, {true})); }},
    {"member named twice",
     [] {
       // Two values for one member are refused instead of letting the first or the last win.
       return playerDataStream({prim("Coins", kPrimInt32), prim("Coins", kPrimInt32)}, Nrbf().i32(1).i32(2));
     }},
    {"null run longer than the array",
     [] {
       return playerDataStream({object("Other")}, Nrbf().ref(3),
                               Nrbf().u8(kRecArraySingleObject).i32(3).i32(2).nulls256(3));
     }},
    {"null run over a primitive member",
     [] {
       // The run covers A and then reaches Coins, an Int32 that cannot be null. The controls load
       // the same run over two Object members.
       return playerDataStream({object("A"), prim("Coins", kPrimInt32)}, Nrbf().nulls256(2).i32(1));
     }},
    {"null run past the last member", [] { return playerDataStream({object("A")}, Nrbf().nulls(2)); }},
    {"zero ObjectNullMultiple", [] { return playerDataStream({object("A")}, Nrbf().nulls(0)); }},
    {"metadata id of a later record",
     [] {
       Nrbf s;
       // Borrowed metadata has to come from a record already read; object 5 follows its user here.
       s.header(1).library(2).classWithId(1, 5).classTyped(5, "PlayerData", {}, 2).end();
       return s.bytes;
     }},
    {"metadata id of an array",
     [] {
       Nrbf s;
       s.header(1).intArray(5, {1}).classWithId(1, 5).end();
       return s.bytes;
     }},
    {"metadata id 0",
     [] {
       Nrbf s;
       s.header(1).library(2).classTyped(3, "Thing", {}, 2).classWithId(1, 0).end();
       return s.bytes;
     }},
    {"class member library 0",
     [] {
       return playerDataStream({{"Owner", kBinClass, 0, "Owner", 0}}, Nrbf().null());
     }},
    {"class library 0",
     [] {
       Nrbf s;
       s.header(1).library(2).classTyped(1, "PlayerData", {}, 0).end();
       return s.bytes;
     }},
    {"class library never defined",
     [] {
       Nrbf s;
       s.header(1).classTyped(1, "PlayerData", {}, 2).end();
       return s.bytes;
     }},
    {"class member library never defined",
     [] {
       return playerDataStream({{"Owner", kBinClass, 0, "Owner", 7}}, Nrbf().null());
     }},
    {"library id twice",
     [] {
       Nrbf s;
       s.header(1).library(2).library(2).classTyped(1, "PlayerData", {}, 2).end();
       return s.bytes;
     }},
    {"reference at top level",
     [] {
       Nrbf s;
       // A reference may stand as a member value or array element, but not on its own, even when
       // its target exists.
       s.header(1).library(2).classTyped(1, "PlayerData", {}, 2).ref(1).end();
       return s.bytes;
     }},
    {"null at top level",
     [] {
       Nrbf s;
       s.header(1).library(2).classTyped(1, "PlayerData", {}, 2).null().end();
       return s.bytes;
     }},
    {"message end inside members", [] { return playerDataStream({object("A")}, Nrbf().end()); }},
    {"second header",
     [] {
       Nrbf s;
       s.header(1).library(2).classTyped(1, "PlayerData", {}, 2).header(1).end();
       return s.bytes;
     }},
    {"method call record",
     [] {
       Nrbf s;
       s.header(1).library(2).classTyped(1, "PlayerData", {}, 2).u8(21).end();
       return s.bytes;
     }},
    {"unknown record type", [] { return playerDataStream({object("A")}, Nrbf().u8(19)); }},
    {"unknown member type",
     [] {
       return playerDataStream({{"A", 8}}, Nrbf().null());
     }},
    {"primitive type 4", [] { return playerDataStream({prim("A", 4)}, Nrbf().u8(0)); }},
    {"primitive type String", [] { return playerDataStream({prim("A", 18)}, Nrbf().lps("x")); }},
    {"primitive array of Null", [] { return levelsThen(Nrbf().u8(kRecArraySinglePrimitive).i32(3).i32(1).u8(17)); }},
    {"rectangular array",
     [] {
       return levelsThen(Nrbf().u8(kRecBinaryArray).i32(3).u8(2).i32(1).i32(1).u8(kBinPrimitive).u8(kPrimInt32).i32(1));
     }},
    {"two dimensions",
     [] {
       // Kind 0 allows one dimension, but the rank says 2, with two lengths of 1.
       return levelsThen(
           Nrbf().u8(kRecBinaryArray).i32(3).u8(0).i32(2).i32(1).i32(1).u8(kBinPrimitive).u8(kPrimInt32).i32(1));
     }},
    {"lower bound 1",
     [] {
       // The same layout with lower bound 0 loads in the one-dimension test above; only the start
       // at 1 makes the difference.
       return levelsThen(
           Nrbf().u8(kRecBinaryArray).i32(3).u8(3).i32(1).i32(1).i32(1).u8(kBinPrimitive).u8(kPrimInt32).i32(1));
     }},
    {"class in a string array",
     [] {
       return playerDataStream({{"Tags", kBinStringArray}}, Nrbf().ref(3),
                               Nrbf().u8(kRecArraySingleString).i32(3).i32(1).intArray(4, {1}));
     }},
    {"boxed value in a string array",
     [] {
       return playerDataStream({{"Tags", kBinStringArray}}, Nrbf().ref(3),
                               Nrbf().u8(kRecArraySingleString).i32(3).i32(1).typedInt(1));
     }},
    {"broken UTF-8 char",
     [] {
       // 0xc3 opens a two-byte sequence and 0x41 is no continuation byte; with 0xa9 instead, the
       // controls load it.
       return playerDataStream({prim("Letter", kPrimChar)}, bytesOf({0xc3, 0x41}));
     }},
    {"char lead byte without a sequence",
     [] { return playerDataStream({prim("Letter", kPrimChar)}, bytesOf({0xff})); }},
    {"object id 0",
     [] {
       Nrbf s;
       // Header and class agree on the id, so the refusal rests on 0 itself not being a valid
       // object id.
       s.header(0).library(2).classTyped(0, "PlayerData", {}, 2).end();
       return s.bytes;
     }},
};

TEST(SaveReader, HostileStreamsReadAsNone) {
  for (const HostileCase& c : kHostile) EXPECT_FALSE(decodePlayerData(c.build())) << c.name;
}

// The builder makes well-formed streams when asked to: the same shapes, repaired, load.
TEST(SaveReader, ControlsForTheHostileTable) {
  EXPECT_TRUE(decodePlayerData(levelsThen(Nrbf().intArray(3, {1}))));
  EXPECT_TRUE(decodePlayerData(
      playerDataStream({object("Other")}, Nrbf().ref(3), Nrbf().u8(kRecArraySingleObject).i32(3).i32(1).null())));
  EXPECT_TRUE(decodePlayerData(playerDataStream({prim("Letter", kPrimChar)}, bytesOf({0xc3, 0xa9}))));
  EXPECT_TRUE(decodePlayerData(playerDataStream({object("A"), object("B")}, Nrbf().nulls256(2))));
  // A short run of zero is tolerated and the null after it fills A, whereas the long form with
  // zero is refused in the table.
  EXPECT_TRUE(decodePlayerData(playerDataStream({object("A")}, Nrbf().nulls256(0).null())));
  Nrbf negative;  // an object nobody references may carry a negative id
  negative.header(1).library(2).classTyped(1, "PlayerData", {object("A")}, 2).classTyped(-5, "Thing", {}, 2).end();
  EXPECT_TRUE(decodePlayerData(negative.bytes));
}

}  // namespace
}  // namespace cr
