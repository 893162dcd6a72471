/*
 * Checks the cloud save text in both directions: progress becomes a string of values split by
 * bars, and such a string is read back under a chosen culture. A text fixture supplies the full
 * progress, and split and join let the tests replace single pieces by position. Each rejection
 * test loads into a target filled with marker values and compares it with a copy taken before,
 * since a refused string must leave the target as it was. parseCloudSaveString judges form alone,
 * while parseCloudProgress also refuses well-formed values that the game does not write.
 */
#include "online/CloudSaveString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace cr {
namespace {

// Opened in binary so that the bytes reach the comparisons without newline conversion. A file that
// cannot be opened marks the test failed but does not stop it; the caller then gets an empty
// string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string fixture(const std::string& rel) { return readFile(std::string(CR_FIXTURES_DIR) + "/" + rel); }

// The result is dereferenced at once, so the name has to be one that Culture::byName knows.
const Culture& culture(const char* name) { return *Culture::byName(name); }

// The savefiles/*.txt form: one member a line, "Name[n]=a,b,..." or "Name=v" or "Name=null".
PlayerData readProgressText(const std::string& text) {
  PlayerData d;
  // These maps lead from a member's name to its array inside d, so the branches below can assign
  // through the pointer. A new array member needs an entry here, or its line ends in the "unknown
  // member" failure.
  std::map<std::string, RefArray<int32_t>*> ints = {{"EasyLevels", &d.EasyLevels},
                                                    {"MediumLevels", &d.MediumLevels},
                                                    {"HardLevels", &d.HardLevels},
                                                    {"VeryHardLevels", &d.VeryHardLevels},
                                                    {"UltraHardLevels", &d.UltraHardLevels}};
  std::map<std::string, RefArray<bool>*> bools = {{"EasyLevelsExtraCoins", &d.EasyLevelsExtraCoins},
                                                  {"MediumLevelsExtraCoins", &d.MediumLevelsExtraCoins},
                                                  {"HardLevelsExtraCoins", &d.HardLevelsExtraCoins},
                                                  {"VeryHardLevelsExtraCoins", &d.VeryHardLevelsExtraCoins},
                                                  {"UltraHardLevelsExtraCoins", &d.UltraHardLevelsExtraCoins},
                                                  {"Stickers", &d.Stickers},
                                                  {"SteeringWheels", &d.SteeringWheels},
                                                  {"Pedals", &d.Pedals},
                                                  {"GearBoxes", &d.GearBoxes}};
  std::map<std::string, RefArray<float>*> floats = {{"EasyRecords", &d.EasyRecords},
                                                    {"MediumRecords", &d.MediumRecords},
                                                    {"HardRecords", &d.HardRecords},
                                                    {"VeryHardRecords", &d.VeryHardRecords},
                                                    {"UltraHardRecords", &d.UltraHardRecords}};
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    // Lines without an equals sign, blank ones included, are passed over without a failure.
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    // Cuts the "[n]" off, so "Pedals[4]" looks up "Pedals". Without a bracket find gives npos and
    // the whole name stays. The n is not compared with the number of items.
    name = name.substr(0, name.find('['));
    std::vector<std::string> items;
    std::stringstream ss(value);
    for (std::string item; std::getline(ss, item, ',');) items.push_back(item);
    // A null member keeps the state PlayerData gave it by default, which is different from
    // assigning an array here.
    if (value == "null") continue;
    if (name == "Coins") d.Coins = std::stoi(value);
    else if (name == "SkipsAmount") d.SkipsAmount = std::stoi(value);
    else if (name == "AdsDisabled") d.AdsDisabled = value == "1";
    else if (ints.count(name)) {
      // std::stoi throws on an item that is not a number, so a damaged integer line ends the test
      // instead of giving a zero.
      std::vector<int32_t> v;
      for (const auto& i : items) v.push_back(std::stoi(i));
      *ints[name] = RefArray<int32_t>::of(v);
    } else if (bools.count(name)) {
      std::vector<bool> v;
      for (const auto& i : items) v.push_back(i == "1");
      *bools[name] = RefArray<bool>::of(v);
    } else if (floats.count(name)) {
      std::vector<float> v;
      // strtof follows the C locale, not a Culture, so the fixture needs decimal points whichever
      // culture the test is about.
      for (const auto& i : items) v.push_back(std::strtof(i.c_str(), nullptr));
      *floats[name] = RefArray<float>::of(v);
    } else {
      ADD_FAILURE() << "unknown member " << name;
    }
  }
  return d;
}

PlayerData fullProgress() { return readProgressText(fixture("savefiles/full.txt")); }

// Keeps empty pieces, including the one after a final bar: "a|b|" gives "a", "b" and "". An empty
// text gives one empty piece, not none. The piece counts in the tests rely on both.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t bar; (bar = s.find('|', start)) != std::string::npos; start = bar + 1)
    pieces.push_back(s.substr(start, bar - start));
  pieces.push_back(s.substr(start));
  return pieces;
}

// The inverse of split: bars go between pieces, never after the last, so a final bar has to be
// asked for with a last piece of "".
std::string join(const std::vector<std::string>& pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? "|" : "") + pieces[i];
  return out;
}

// The records as the 7-digit text carries them.
RefArray<float> viaText(const RefArray<float>& a, const Culture& c) {
  // Writing and reading back under the same culture rounds each record to what the text can hold,
  // which is what a loaded progress must equal.
  std::vector<float> v;
  for (std::size_t i = 0; i < a.size(); ++i) v.push_back(*c.parseFloat(c.formatFloat(a[i])));
  return RefArray<float>::of(v);
}

// A progress that no valid cloud string matches, to see what a load leaves alone.
PlayerData sentinelProgress() {
  // The arrays have the lengths 43 and 36, but their contents differ from the reference.
  // MediumRecords is deliberately left unset, so a load without records can also be seen to leave
  // an absent array absent.
  PlayerData d;
  d.EasyLevels = RefArray<int32_t>(43, 7);
  d.Stickers = RefArray<bool>(36, false);
  d.Coins = 99;
  d.EasyRecords = RefArray<float>(43, 55.5f);
  d.UltraHardRecords = RefArray<float>(43, 66.5f);
  return d;
}

// Equal values are not enough: sameAs asks whether it is still the same array, so a load that
// replaced an array with an equal copy before failing would be caught. It works because copying a
// PlayerData shares its arrays.
void expectUnchanged(const PlayerData& after, const PlayerData& before) {
  EXPECT_EQ(after, before);
  EXPECT_TRUE(after.EasyLevels.sameAs(before.EasyLevels));
  EXPECT_TRUE(after.EasyRecords.sameAs(before.EasyRecords));
}

const char* const kCultureFiles[] = {"invariant", "en-US", "de-DE"};

TEST(CloudSaveString, BuildsTheReferenceStringOfEveryCulture) {
  const PlayerData full = fullProgress();
  for (const char* name : kCultureFiles) {
    const std::string expected = fixture(std::string("culture/cloud_") + name + ".txt");
    const std::string built = buildCloudSaveString(full, culture(name));
    EXPECT_EQ(built, expected) << name;
    const auto pieces = split(built);
    EXPECT_EQ(pieces.size(), kCloudValueCount + 1);
    // The string ends with a bar, so splitting yields one empty piece beyond the values: 705
    // values make 706 pieces.
    EXPECT_EQ(pieces.back(), "");
  }
}

TEST(CloudSaveString, ReadingTheReferenceStringsRecoversTheProgress) {
  const PlayerData full = fullProgress();
  for (const char* name : kCultureFiles) {
    const Culture& c = culture(name);
    PlayerData loaded = sentinelProgress();
    // Keeps hold of the array from before the load, so the later check can tell a new array from
    // one overwritten in place.
    const RefArray<int32_t> oldLevels = loaded.EasyLevels;
    const CloudLoadResult r = parseCloudSaveString(fixture(std::string("culture/cloud_") + name + ".txt"), c, loaded);
    ASSERT_TRUE(r.ok) << name << ": " << r.reason;
    EXPECT_TRUE(r.recordsLoaded);
    EXPECT_EQ(r.pieces, 706u);
    EXPECT_TRUE(r.reason.empty());
    PlayerData expected = full;
    // Assigns new arrays instead of changing elements, because expected shares its arrays with
    // full, and full is still needed for the last comparison and the next culture.
    for (auto* a : {&expected.EasyRecords, &expected.MediumRecords, &expected.HardRecords, &expected.VeryHardRecords,
                    &expected.UltraHardRecords})
      *a = viaText(*a, c);
    EXPECT_EQ(loaded, expected) << name;
    EXPECT_FALSE(loaded.EasyLevels.sameAs(oldLevels));  // a load brings new arrays
    EXPECT_EQ(buildCloudSaveString(loaded, c), buildCloudSaveString(full, c));
  }
}

// Reading with the wrong culture does not fail, it changes the numbers. Under en-US a comma is a
// group mark and is dropped wherever it stands, so "123456,7" becomes 1234567 and "0,001" becomes
// 0001, which is 1.
TEST(CloudSaveString, DecimalCommaTextReadUnderDecimalPointCultureReadsCommasAsGroups) {
  PlayerData loaded;
  const CloudLoadResult r = parseCloudSaveString(fixture("culture/cloud_de-DE.txt"), culture("en-US"), loaded);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(loaded.MediumRecords.get(1), 12345.0f);       // "12,345"
  EXPECT_EQ(loaded.VeryHardRecords.get(20), 1234567.0f);  // "123456,7"
  EXPECT_EQ(loaded.HardRecords.get(7), 1.0f);             // "0,001"
  EXPECT_EQ(loaded.Coins, 1234567);
}

TEST(CloudSaveString, PieceCountsDecideWhatIsRead) {
  const std::vector<std::string> pieces = split(fixture("culture/cloud_en-US.txt"));
  ASSERT_EQ(pieces.size(), 706u);
  auto first = [&](std::size_t n) { return std::vector<std::string>(pieces.begin(), pieces.begin() + long(n)); };
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    bool records;
  };
  // Gives n values and a final bar, which counts as n + 1 pieces: withEmpty(490) splits into 491.
  auto withEmpty = [&](std::size_t n) {
    auto p = first(n);
    p.push_back("");
    return join(p);
  };
  auto withExtra = [&](std::vector<std::string> p, std::vector<std::string> extra) {
    p.insert(p.end(), extra.begin(), extra.end());
    return join(p);
  };
  // Two shapes are accepted: 490 values, alone or with a final bar, and at least 705 pieces, where
  // whatever follows piece 704 is ignored. With 491 pieces the last must be empty. withEmpty(704)
  // does reach 705 pieces, but its piece 704 is the empty one and an empty text is no record.
  const Case cases[] = {
      {"490 pieces: no records", join(first(490)), true, false},
      {"490 values and a final bar", withEmpty(490), true, false},
      {"489 pieces", join(first(489)), false, false},
      {"489 values and a final bar", withEmpty(488), false, false},
      {"empty text", "", false, false},
      {"records cut short", join(first(600)), false, false},
      {"one value too few", join(first(704)), false, false},
      {"705 pieces without the final bar", join(first(705)), true, true},
      {"a record missing, bar kept", withEmpty(704), false, false},
      {"an extra piece after the final bar", withExtra(first(705), {"junk", "more"}), true, true},
      {"491 pieces, the last one not empty", withExtra(first(490), {"12.5"}), false, false},
  };
  const PlayerData full = fullProgress();
  for (const Case& c : cases) {
    PlayerData target = sentinelProgress();
    const PlayerData before = target;
    LogCapture log;
    const CloudLoadResult r = parseCloudSaveString(c.text, culture("en-US"), target);
    EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.reason;
    if (!c.ok) {
      expectUnchanged(target, before);
      // rfind with position 0 can match at the very start alone, so this tests for a prefix.
      EXPECT_EQ(r.reason.rfind("rejected: ", 0), 0u) << c.what << ": " << r.reason;
      EXPECT_EQ(r.reason.find('\n'), std::string::npos);
      // A refusal is logged once, however many pieces are at fault, and an accepted string logs
      // nothing.
      EXPECT_EQ(log.count("rejected: "), 1) << c.what;
      continue;
    }
    EXPECT_EQ(r.recordsLoaded, c.records) << c.what;
    EXPECT_EQ(target.VeryHardLevels, full.VeryHardLevels) << c.what;
    EXPECT_EQ(target.AdsDisabled, true) << c.what;
    EXPECT_EQ(target.SkipsAmount, -3) << c.what;
    if (!c.records) {  // records stay the very arrays they were
      EXPECT_TRUE(target.EasyRecords.sameAs(before.EasyRecords)) << c.what;
      EXPECT_TRUE(target.UltraHardRecords.sameAs(before.UltraHardRecords)) << c.what;
      // sentinelProgress never set MediumRecords, so it must still be null and not an empty or
      // zeroed array.
      EXPECT_TRUE(target.MediumRecords.isNull()) << c.what;
    } else {
      EXPECT_EQ(target.MediumRecords.get(1), 12.345f) << c.what;
    }
    EXPECT_TRUE(log.lines().empty()) << c.what;
  }
}

TEST(CloudSaveString, PieceFormsAtEachKindOfPosition) {
  const std::vector<std::string> reference = split(fixture("culture/cloud_invariant.txt"));
  struct Case {
    std::size_t position;
    const char* piece;
    bool ok;
  };
  // Positions used here: 0 to 214 are levels, 43 for each of five groups; booleans run from 215 to
  // 486; 487 is Coins, 488 SkipsAmount and 489 AdsDisabled; 490 to 704 are records; 705 is the
  // empty piece after the final bar. Integers take spaces and a sign but no group commas or
  // decimals; booleans ignore case but refuse 1 and 0; records take group commas and exponents.
  const Case cases[] = {
      {0, " 5 ", true},      {0, "+5", true},          {0, "x", false},           {0, "", false},
      {0, "1.0", false},     {0, "2147483648", false}, {42, "-2147483648", true}, {215, "true", true},
      {215, "FALSE", true},  {215, " True\t", true},   {215, "1", false},         {215, "yes", false},
      {486, "tRuE", true},   {487, "1,000", false},    {487, "1.5", false},       {488, "-0", true},
      {489, "false", true},  {489, "0", false},        {490, "1,5", true},        {490, "  -1.5E+02 ", true},
      {490, "abc", false},   {704, "", false},         {704, "1e39", true},       {704, "NaN", true},
      {704, "1.2.3", false}, {705, "anything", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces = reference;
    pieces[c.position] = c.piece;
    PlayerData target = sentinelProgress();
    const PlayerData before = target;
    LogCapture log;
    const CloudLoadResult r = parseCloudSaveString(join(pieces), Culture::invariant(), target);
    EXPECT_EQ(r.ok, c.ok) << c.position << " '" << c.piece << "': " << r.reason;
    if (!c.ok) {
      expectUnchanged(target, before);
      // The closing " (" keeps the number exact, so a message about piece 48 cannot pass for piece
      // 4.
      EXPECT_NE(r.reason.find("piece " + std::to_string(c.position) + " ("), std::string::npos) << r.reason;
    }
  }
  // Spot checks of what the accepted forms mean.
  std::vector<std::string> pieces = reference;
  pieces[215] = "true";
  pieces[216] = "FALSE";
  pieces[490] = "1,5";
  pieces[704] = "1e39";
  pieces[487] = " -12 ";
  PlayerData target;
  ASSERT_TRUE(parseCloudSaveString(join(pieces), Culture::invariant(), target).ok);
  EXPECT_TRUE(target.EasyLevelsExtraCoins.get(0));
  EXPECT_FALSE(target.EasyLevelsExtraCoins.get(1));
  // The invariant culture drops the comma as a group mark, so "1,5" reads as 15 and not as one and
  // a half.
  EXPECT_EQ(target.EasyRecords.get(0), 15.0f);
  // 1e39 is beyond the range of a float and becomes infinity; the parser accepts it as a form.
  EXPECT_TRUE(std::isinf(target.UltraHardRecords.get(42)));
  EXPECT_EQ(target.Coins, -12);
}

TEST(CloudSaveString, RejectionNamesTheFieldAndQuotesThePieceOnOneLine) {
  std::vector<std::string> pieces = split(fixture("culture/cloud_invariant.txt"));
  // A piece with a line break, a two-byte character and a long tail, 105 bytes in all, to show
  // that the quoted text is both cleaned and shortened.
  pieces[17] = std::string("a\nb\xC3\xA9") + std::string(100, 'z');
  LogCapture log;
  PlayerData target;
  const CloudLoadResult r = parseCloudSaveString(join(pieces), Culture::invariant(), target);
  // The first 57 characters end right after the quoted "a", just before the place where the line
  // break stood, so the test does not fix how that break is shown.
  EXPECT_EQ(r.reason.substr(0, 57), "rejected: piece 17 (EasyLevels[17]) is not an integer: \"a");
  EXPECT_EQ(r.reason.find('\n'), std::string::npos);
  EXPECT_LT(r.reason.size(), 140u);
  pieces = split(fixture("culture/cloud_invariant.txt"));
  pieces[487] = "lots";
  EXPECT_NE(parseCloudSaveString(join(pieces), Culture::invariant(), target).reason.find("(Coins)"), std::string::npos);
}

TEST(CloudSaveString, AbsentArraysWriteNothingAndStillReadBack) {
  PlayerData d = fullProgress();
  // Absent record arrays contribute no pieces at all, not empty ones, so the string has the shape
  // of a save without records.
  for (auto* a : {&d.EasyRecords, &d.MediumRecords, &d.HardRecords, &d.VeryHardRecords, &d.UltraHardRecords})
    *a = RefArray<float>();
  const std::string s = buildCloudSaveString(d, Culture::invariant());
  EXPECT_EQ(split(s).size(), kCloudPiecesWithoutRecords + 1);
  PlayerData target = sentinelProgress();
  const CloudLoadResult r = parseCloudSaveString(s, Culture::invariant(), target);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_FALSE(r.recordsLoaded);
  EXPECT_EQ(target.GearBoxes, d.GearBoxes);
  EXPECT_EQ(target.EasyRecords.get(5), 55.5f);

  // With no arrays at all, just Coins, SkipsAmount and AdsDisabled remain, in that order, each
  // followed by its bar.
  EXPECT_EQ(buildCloudSaveString(PlayerData{}, Culture::invariant()), "0|0|False|");
}

TEST(CloudSaveString, WritesOnlyAsciiInEveryCulture) {
  PlayerData d = fullProgress();
  d.EasyRecords.set(1, -1.5f);
  // NaN and the infinities are written as words and 2.5e-12 needs an exponent, the forms in which
  // cultures could bring in other symbols.
  d.EasyRecords.set(2, std::nanf(""));
  d.EasyRecords.set(3, -HUGE_VALF);
  d.EasyRecords.set(4, 2.5e-12f);
  d.SkipsAmount = -7;
  for (const std::string& name : Culture::knownNames()) {
    const Culture& c = *Culture::byName(name);
    const std::string s = buildCloudSaveString(d, c);
    // Taken as unsigned char because a plain char may be signed, and a byte from 0x80 up would
    // then be negative and pass the comparison.
    for (unsigned char ch : s) ASSERT_LT(ch, 0x80) << name;
    EXPECT_EQ(decodeCloudBytes(s), s);
    PlayerData back;
    const CloudLoadResult r = parseCloudSaveString(s, c, back);
    ASSERT_TRUE(r.ok) << name << ": " << r.reason;
    EXPECT_EQ(back.EasyRecords.get(1), -1.5f) << name;
    EXPECT_TRUE(std::isnan(back.EasyRecords.get(2))) << name;
    EXPECT_EQ(back.EasyRecords.get(3), -HUGE_VALF) << name;
    // Compared as text because a record keeps the digits that were written, not necessarily the
    // exact float.
    EXPECT_EQ(c.formatFloat(back.EasyRecords.get(4)), c.formatFloat(2.5e-12f)) << name;
    EXPECT_EQ(back.SkipsAmount, -7) << name;
  }
  EXPECT_NE(buildCloudSaveString(d, culture("sv-SE")).find("|-1,5|NaN|-Infinity|2,5E-12|"), std::string::npos);
  // Each byte outside ASCII becomes its own question mark, so the two bytes of one character give
  // two.
  EXPECT_EQ(decodeCloudBytes("a\xC3\xA9z"), "a??z");
}

// Inputs the fuzzer found troublesome once; each must be handled without harm.
TEST(CloudSaveString, FuzzRegressionInputs) {
  const std::filesystem::path dir = std::filesystem::path(CR_FIXTURES_DIR) / "fuzz" / "cloud";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
    ++files;
    const std::string bytes = readFile(entry.path().string());
    for (const char* name : {"invariant", "de-DE", "sv-SE"}) {
      PlayerData target = sentinelProgress();
      const PlayerData before = target;
      LogCapture log;
      const CloudLoadResult r = parseCloudSaveString(bytes, culture(name), target);
      if (!r.ok) expectUnchanged(target, before);
      else EXPECT_EQ(target.EasyLevels.size(), 43u);
    }
  }
  // Without this an empty folder would let the test pass with nothing tried.
  EXPECT_GT(files, 0);
}

// What the game takes from the cloud: a well-formed string that carries a value the game never
// writes is rejected whole, the field named, the target untouched. Records a string without
// records leaves alone are not judged.
TEST(CloudSaveString, TheGameTakesOnlyValuesItCanHold) {
  // The reference progress holds values that the parser accepts but the game never writes. These
  // four are replaced first, so that in each case below the changed piece is the one reason to
  // refuse.
  std::vector<std::string> playable = split(buildCloudSaveString(fullProgress(), Culture::invariant()));
  playable[132] = "1";  // VeryHardLevels[3]: 2 in the reference
  playable[213] = "0";  // UltraHardLevels[41]: -1
  playable[488] = "3";  // SkipsAmount: -3
  playable[535] = "0";  // MediumRecords[2]: -1
  {
    PlayerData target = sentinelProgress();
    ASSERT_TRUE(parseCloudProgress(join(playable), Culture::invariant(), target));
    EXPECT_EQ(target.SkipsAmount, 3);
  }
  struct Case {
    std::size_t position;
    const char* piece;
    const char* says;
  };
  // NaN and 1e39 pass as forms in parseCloudSaveString but are refused here. The message names the
  // value as read, so "1e39" is reported as Infinity.
  const Case cases[] = {
      {487, "-1", "Coins is -1"},
      {488, "-3", "SkipsAmount is -3"},
      {0, "2", "EasyLevels[0] is 2"},
      {213, "-1", "UltraHardLevels[41] is -1"},
      {491, "-0.5", "EasyRecords[1] is -0.5"},
      {704, "NaN", "UltraHardRecords[42] is NaN"},
      {704, "1e39", "UltraHardRecords[42] is Infinity"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces = playable;
    pieces[c.position] = c.piece;
    PlayerData target = sentinelProgress();
    const PlayerData before = target;
    LogCapture log;
    const CloudLoadResult r = parseCloudProgress(join(pieces), Culture::invariant(), target);
    EXPECT_FALSE(r) << c.says;
    EXPECT_NE(r.reason.find(c.says), std::string::npos) << r.reason;
    EXPECT_EQ(log.count("rejected: "), 1) << c.says;
    expectUnchanged(target, before);
  }
  // 490 pieces: the target's records stay and are not judged, even ones the game would not write.
  PlayerData target = sentinelProgress();
  // A negative record like this would be refused if it came in the string. Here it is already in
  // the target and the string carries no records, so the load succeeds and the value stays.
  target.EasyRecords = RefArray<float>(43, -1.f);
  playable.resize(490);
  EXPECT_TRUE(parseCloudProgress(join(playable), Culture::invariant(), target));
  EXPECT_EQ(target.EasyRecords.get(1), -1.f);
}

}  // namespace
}  // namespace cr
