/*
 * Checks the preference stores: first a contract that the memory and file stores both have to
 * meet, then what is particular to the file store. That store answers reads from memory, marks
 * changes as unsaved, and writes them out on flush, on a flushIfDue call once the interval has
 * passed, or in its destructor. Time is passed in by the caller, so the interval tests need no
 * waiting. Most tests check the disk by opening a second FilePreferences on the same path, which
 * also runs the loading code with its repair and clean-up steps. The last test kills a writing
 * process repeatedly to show that a load finds one whole snapshot.
 */
#include "platform/services/Prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::folderEntries;
using testutil::readText;
using testutil::TempFolder;
using testutil::writeText;

// Compares floats by representation: == calls 0.0 and -0.0 equal and a NaN unequal to itself, so
// it could neither spot a lost sign nor confirm a kept NaN.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// ---- the contract every store keeps, run on both stores ----

struct StoreFactory {
  const char* name;
  // Given the fixture's folder, which a store without a file can ignore.
  std::function<std::unique_ptr<Preferences>(const TempFolder&)> make;
};

class PreferencesContract : public ::testing::TestWithParam<StoreFactory> {
 protected:
  TempFolder _dir;
  // Declared after _dir on purpose: members are built in order and destroyed in reverse, so the
  // folder exists before the store opens its file and still exists when the destructor flushes.
  std::unique_ptr<Preferences> _prefs = GetParam().make(_dir);
};

TEST_P(PreferencesContract, MissingKeysReadTheFallback) {
  Preferences& p = *_prefs;
  EXPECT_FALSE(p.hasKey("RestartsToAd"));
  EXPECT_EQ(p.getInt("RestartsToAd"), 0);
  // Comparing bits pins the default to positive zero; -0.0 would pass an ordinary comparison.
  EXPECT_EQ(bits(p.getFloat("VolumeSlider")), bits(0.f));
  EXPECT_EQ(p.getString("ActualScene"), "");
  EXPECT_EQ(p.getInt("RestartsToAd", 3), 3);
  EXPECT_EQ(p.getFloat("VolumeSlider", 1.f), 1.f);
  EXPECT_EQ(p.getString("ActualScene", "LevelEasy1"), "LevelEasy1");
}

TEST_P(PreferencesContract, StoredZeroIsAKey) {
  Preferences& p = *_prefs;
  // A zero and an empty string equal the default fallbacks, so only hasKey or a different fallback
  // can tell them from missing keys.
  p.setInt("VibrationSettings", 0);
  p.setString("LastSaveDate", "");
  EXPECT_TRUE(p.hasKey("VibrationSettings"));
  EXPECT_TRUE(p.hasKey("LastSaveDate"));
  EXPECT_EQ(p.getInt("VibrationSettings", 7), 0) << "a stored 0 is not a missing key";
  p.deleteKey("VibrationSettings");
  EXPECT_FALSE(p.hasKey("VibrationSettings"));
  EXPECT_EQ(p.getInt("VibrationSettings", 7), 7);
  p.deleteKey("NeverThere");  // harmless
}

// A key has one slot: a setter replaces both value and type, and a getter of another type acts as
// if the key were missing. Callers therefore have to read with the type they wrote.
TEST_P(PreferencesContract, EachKeyHoldsOneTypeAndTheLastWriteWins) {
  Preferences& p = *_prefs;
  p.setInt("K", 5);
  EXPECT_EQ(p.getInt("K"), 5);
  EXPECT_EQ(p.getFloat("K", -1.f), -1.f) << "wrong getter gives the fallback, no conversion";
  EXPECT_EQ(p.getString("K", "d"), "d");

  p.setFloat("K", 2.5f);
  EXPECT_EQ(p.getFloat("K"), 2.5f);
  EXPECT_EQ(p.getInt("K", -1), -1) << "the int was replaced by the float";

  p.setString("K", "43");
  EXPECT_EQ(p.getString("K"), "43");
  EXPECT_EQ(p.getInt("K"), 0) << "a string holding digits is not an int";
  EXPECT_TRUE(p.hasKey("K"));

  p.setInt("K", -4);
  EXPECT_EQ(p.getInt("K"), -4);
  EXPECT_EQ(p.getString("K", "gone"), "gone");
}

// Runs each contract test once per store. The last argument supplies the store's name for the test
// name, so a failure shows which store broke.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesContract,
    ::testing::Values(StoreFactory{"Memory", [](const TempFolder&) { return std::make_unique<MemoryPreferences>(); }},
                      StoreFactory{"File",
                                   [](const TempFolder& dir) {
                                     return std::make_unique<FilePreferences>(dir / kPrefsFileName);
                                   }}),
    [](const ::testing::TestParamInfo<StoreFactory>& store) { return std::string(store.param.name); });

// ---- the file store ----

TEST(FilePreferences, FirstStartIsEmptyQuietAndWritesNothingUntilAChange) {
  TempFolder dir;
  LogCapture capture;
  {
    // The inner scope makes the destructor run before the checks, so its flush is covered too.
    FilePreferences p(dir / kPrefsFileName);
    EXPECT_TRUE(p.values().empty());
    p.flushIfDue(100.0);
    p.flush();
  }
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(folderEntries(dir.path()).empty()) << "nothing to keep, no file";
}

TEST(FilePreferences, ChangesAreCoalescedUntilTheIntervalOrAFlush) {
  TempFolder dir;
  const std::string path = dir / kPrefsFileName;
  FilePreferences p(path, 1.0);
  p.setInt("RestartsToAd", 3);
  // The first call that sees a change only notes the time. With an interval of 1.0 the write is
  // due at 11.0, so the calls at 10.5 and 10.99 do nothing, and the second setInt goes out in the
  // same write.
  p.flushIfDue(10.0);  // starts the clock
  p.setInt("RestartsToAd", 2);
  p.flushIfDue(10.5);
  p.flushIfDue(10.99);
  EXPECT_FALSE(pathExists(path)) << "no write before the interval";
  EXPECT_EQ(p.getInt("RestartsToAd"), 2) << "reads see writes at once";

  p.flushIfDue(11.0);
  ASSERT_TRUE(pathExists(path));
  EXPECT_EQ(FilePreferences(path).getInt("RestartsToAd"), 2);
  EXPECT_FALSE(p.hasUnsavedChanges());

  p.setFloat("VolumeSlider", 0.25f);
  p.flushIfDue(11.1);
  // Opens the file separately, because p itself would answer from memory and hide that nothing was
  // written.
  EXPECT_FALSE(FilePreferences(path).hasKey("VolumeSlider"));
  p.flush();  // a scene load does not wait
  EXPECT_EQ(FilePreferences(path).getFloat("VolumeSlider"), 0.25f);
  EXPECT_EQ(p.writeCount(), 2);

  // Rewriting identical values is not a change and costs no write.
  p.setInt("RestartsToAd", 2);
  p.setFloat("VolumeSlider", 0.25f);
  // Two calls ten seconds apart: had the setters marked a change, the first would start the clock
  // and the second would write.
  p.flushIfDue(50.0);
  p.flushIfDue(60.0);
  p.flush();
  EXPECT_EQ(p.writeCount(), 2);
}

TEST(FilePreferences, AKeyWrittenEveryFrameReachesTheFileAboutOnceASecond) {
  TempFolder dir;
  const std::string path = dir / kPrefsFileName;
  // Without fsync the loop's repeated writes do not wait for the disk; the timing under test comes
  // from the passed time alone.
  FilePreferences p(path, 1.0, /*doFsync=*/false);
  const double frame = 1.0 / 60.0;
  int worstLagFrames = 0;
  for (int i = 1; i <= 600; ++i) {  // ten seconds at 60 frames per second
    // The stored value is the frame number, so the frame number minus the value on disk is the lag
    // in frames.
    p.setFloat("_m_XAxis", float(i));
    p.flushIfDue(i * frame);
    // No file yet counts as frame 0, so the wait for the first save is measured too.
    int onDisk = 0;
    if (pathExists(path)) onDisk = int(std::get<float>(decodePreferences(readText(path)).value().at("_m_XAxis")));
    worstLagFrames = std::max(worstLagFrames, i - onDisk);
  }
  // A change first seen at frame 1 is due at frame 61, so the lag peaks near 60; the limit of 62
  // leaves room for rounding in i * frame.
  EXPECT_LE(worstLagFrames, 62) << "at most about one second of changes is ever only in memory";
  // One save about every 61 frames gives 600 / 61 = 9.8, hence nine or ten writes.
  EXPECT_GE(p.writeCount(), 9);
  EXPECT_LE(p.writeCount(), 10);
}

TEST(FilePreferences, EveryValueAndTypeSurvivesTheFileExactly) {
  TempFolder dir;
  const std::string path = dir / kPrefsFileName;
  // A NaN with extra bits set: a store that wrote just "NaN" would lose them, and the bit
  // comparison below would show it.
  const float nanWithPayload = std::bit_cast<float>(0x7fc12345u);
  // Picked to break a careless text format: 1 and 1.0 differ only in type, and the list includes
  // numeric extremes, infinities, a NUL, invalid UTF-8 in a value and in a key, and an empty key.
  const std::vector<std::pair<std::string, PrefValue>> values = {
      {"IntOne", int32_t(1)},
      {"FloatOne", 1.0f},
      {"IntMin", std::numeric_limits<int32_t>::min()},
      {"IntMax", std::numeric_limits<int32_t>::max()},
      {"Tenth", 0.1f},
      {"Third", 1.f / 3.f},
      {"NegZero", -0.0f},
      {"Denormal", std::numeric_limits<float>::denorm_min()},
      {"Smallest", std::numeric_limits<float>::min()},
      {"Largest", std::numeric_limits<float>::max()},
      {"Lowest", std::numeric_limits<float>::lowest()},
      {"Inf", std::numeric_limits<float>::infinity()},
      {"MinusInf", -std::numeric_limits<float>::infinity()},
      {"NaN", nanWithPayload},
      {"Empty", std::string()},
      {"Text", std::string("Last Save on \"this\" device:\n\t\\ 12.03.2024 ünïcødé")},
      {"Nul", std::string("a\0b", 3)},
      {"NotUtf8", std::string("\xff\xfe raw \xc3")},
      {std::string("Key\xff"), int32_t(9)},
      {"", std::string("empty key")},
  };
  {
    FilePreferences p(path);
    for (const auto& [key, value] : values) {
      if (auto* i = std::get_if<int32_t>(&value)) p.setInt(key, *i);
      else if (auto* f = std::get_if<float>(&value)) p.setFloat(key, *f);
      else p.setString(key, std::get<std::string>(value));
    }
  }  // the destructor flushes (exit)
  LogCapture capture;
  const FilePreferences reread(path);
  EXPECT_TRUE(capture.lines().empty());
  // Equal counts show that no keys were merged or dropped, for example two odd keys becoming the
  // same text.
  ASSERT_EQ(reread.values().size(), values.size());
  for (const auto& [key, value] : values) {
    ASSERT_TRUE(reread.hasKey(key)) << key;
    const PrefValue& got = reread.values().find(key)->second;
    // Checked with ASSERT first, since std::get throws if the variant holds another type.
    ASSERT_EQ(got.index(), value.index()) << key << ": type kept";
    if (auto* f = std::get_if<float>(&value)) EXPECT_EQ(bits(std::get<float>(got)), bits(*f)) << key;
    else EXPECT_EQ(got, value) << key;
  }
}

TEST(FilePreferences, HandEditedFilesAreRead) {
  // Floats may be written as plain numbers, even without a decimal point: 2 under "float" is read
  // as 2.0f. The type comes from the entry's name, not from the look of the number.
  const auto values = decodePreferences(
      R"({"format": "carpet-rally preferences", "version": 1,
          "keys": {"A": {"int": -7}, "B": {"float": 0.1}, "C": {"float": 2}, "D": {"string": "x"}}})");
  ASSERT_TRUE(values);
  EXPECT_EQ(std::get<int32_t>(values->at("A")), -7);
  EXPECT_EQ(std::get<float>(values->at("B")), 0.1f);
  EXPECT_EQ(std::get<float>(values->at("C")), 2.f);
  EXPECT_EQ(std::get<std::string>(values->at("D")), "x");
}

TEST(FilePreferences, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  // A valid beginning shared by many cases, so that each of them fails for its own entry and not
  // for its header.
  const std::string head = R"({"format": "carpet-rally preferences", "version": 1, "keys": )";
  // One bad entry rejects the whole file; nothing is kept in part. Range cases sit just outside
  // what fits: 2147483648 is one above the largest int32, and 1e39 exceeds the largest float,
  // about 3.4e38.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty file", ""},
      {"not json", "RestartsToAd=3"},
      {"cut short", head + R"({"A": {"int": 3}, "B": {"in)"},
      {"binary", std::string("\x00\x01\xff\xfe", 4)},
      {"array", "[1, 2]"},
      {"no format", R"({"keys": {}})"},
      {"future version", R"({"format": "carpet-rally preferences", "version": 2, "keys": {}})"},
      {"keys not object", head + "3}"},
      {"untyped entry", head + R"({"A": 3}})"},
      {"two types", head + R"({"A": {"int": 3, "float": 3.0}}})"},
      {"int too large", head + R"({"A": {"int": 2147483648}}})"},
      {"int is float", head + R"({"A": {"int": 3.5}}})"},
      {"float too large", head + R"({"A": {"float": 1e39}}})"},
      {"float is text", head + R"({"A": {"float": "0.5"}}})"},
      {"bad float bits", head + R"({"A": {"floatBits": "7fc0"}}})"},
      {"bad hex string", head + R"({"A": {"stringHex": "zz"}}})"},
      {"unknown type", head + R"({"A": {"double": 3}}})"},
      {"beyond a double", R"({"a": 1e400})"},
      {"int beyond a double", head + R"({"A": {"int": -1e400}}})"},
  };
  for (const auto& [name, content] : cases) {
    TempFolder dir;
    const std::string path = dir / kPrefsFileName;
    writeText(path, content);
    // Loading happens in the constructor, so the capture has to exist before p does.
    LogCapture capture;
    FilePreferences p(path);
    EXPECT_TRUE(p.values().empty()) << name;
    ASSERT_EQ(capture.lines().size(), 1u) << name;
    EXPECT_NE(capture.lines()[0].find("starting with no preferences"), std::string::npos) << capture.lines()[0];
    ASSERT_FALSE(p.setAsidePath().empty()) << name;
    // The kept copy stays beside the original under a name that begins with the same path.
    EXPECT_EQ(p.setAsidePath().rfind(path + ".bad-", 0), 0u) << p.setAsidePath();
    EXPECT_EQ(readText(p.setAsidePath()), content) << name << ": the damaged file is kept as it was";

    // The store works normally afterwards and never touches the kept file.
    p.setInt("RestartsToAd", 3);
    p.flush();
    EXPECT_EQ(FilePreferences(path).getInt("RestartsToAd"), 3) << name;
    EXPECT_EQ(readText(p.setAsidePath()), content) << name;
  }
}

TEST(FilePreferences, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
  TempFolder dir;
  const std::string path = dir / kPrefsFileName;
  writeText(path, "first");
  LogCapture capture;
  // The path is copied into a string because the temporary store is gone at the end of the
  // statement. It saves nothing on the way out, so the path is free for the next damaged file.
  const std::string first = FilePreferences(path).setAsidePath();
  writeText(path, "second");
  const std::string second = FilePreferences(path).setAsidePath();
  // Both loads run back to back, so a name made only from the time in seconds could repeat and the
  // second file would replace the first.
  ASSERT_NE(first, second);
  EXPECT_EQ(readText(first), "first");
  EXPECT_EQ(readText(second), "second");
}

TEST(FilePreferences, UnreadableFileIsSetAsideWithoutBlocking) {
  for (const char* kind : {"folder", "fifo"}) {
    TempFolder dir;
    const std::string path = dir / kPrefsFileName;
    // Neither kind can be read as a file, and opening a FIFO that has no writer in blocking mode
    // would hang the start.
    if (std::string(kind) == "folder") ::mkdir(path.c_str(), 0700);
    else ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    LogCapture capture;
    FilePreferences p(path);
    EXPECT_EQ(capture.count("cannot be read"), 1) << kind;
    EXPECT_EQ(capture.lines().size(), 1u) << kind;
    EXPECT_TRUE(p.values().empty()) << kind;
    EXPECT_FALSE(p.setAsidePath().empty()) << kind;
    p.setInt("A", 1);
    p.flush();
    // The save can succeed only because the folder or FIFO was moved off the path first.
    EXPECT_EQ(FilePreferences(path).getInt("A"), 1) << kind;
  }
}

TEST(FilePreferences, FailedWriteLogsOnceKeepsTheChangesAndRetries) {
  TempFolder dir;
  const std::string folder = dir / "config";
  const std::string path = folder + "/" + kPrefsFileName;
  LogCapture capture;
  FilePreferences p(path);
  p.setInt("Coins", 10);
  // The config folder does not exist yet, so this write and the later attempts fail until
  // makeFolders is called below.
  p.flush();
  p.flushIfDue(0.0);
  p.flushIfDue(5.0);
  p.flush();
  EXPECT_EQ(capture.count("cannot save preferences"), 1) << "one line, not one per attempt";
  // A failed write must leave the changes marked as unsaved, or nothing would trigger the retry.
  EXPECT_TRUE(p.hasUnsavedChanges());
  EXPECT_EQ(p.writeCount(), 0);

  ASSERT_TRUE(makeFolders(folder));
  // flush is given no time, so the wait is counted from this call at 10.0 and is over at 11.0.
  p.flushIfDue(10.0);
  EXPECT_FALSE(pathExists(path)) << "the retry waits one interval after the last failure";
  p.flushIfDue(11.0);
  EXPECT_EQ(FilePreferences(path).getInt("Coins"), 10);
  // The recovery is reported once, closing the single failure line logged before.
  EXPECT_EQ(capture.count("saved again"), 1);
}

TEST(FilePreferences, TemporariesLeftByACrashAreRemovedAtLoad) {
  TempFolder dir;
  const std::string path = dir / kPrefsFileName;
  {
    FilePreferences p(path);
    p.setInt("A", 1);
  }
  // Built from the store's full path plus .tmp-, the pattern of its own temporaries. The next file
  // has another base name and must survive, so the clean-up may not match on .tmp- alone.
  writeText(path + ".tmp-AbC123", "{half a fi");
  writeText(dir / "other.tmp-AbC123", "not ours");
  EXPECT_EQ(FilePreferences(path).getInt("A"), 1);
  EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"other.tmp-AbC123", kPrefsFileName}));
}

// A child process rewrites the store as fast as it can and is killed at random moments; whatever
// it leaves behind must load cleanly as one whole snapshot, and the next load must not trip over
// its leftovers.
TEST(FilePreferences, KillDuringWritesNeverLeavesADamagedFile) {
  TempFolder dir;
  const std::string path = dir / kPrefsFileName;
  // One snapshot: every key derives from n, and the padding makes each write long enough for a
  // kill to land inside it.
  auto writeSnapshot = [](FilePreferences& p, int32_t n) {
    p.setInt("Counter", n);
    p.setString("CounterText", std::to_string(n));
    p.setFloat("CounterFloat", float(n));
    // Length and letter both follow from n: n = 30 gives 30 * 16 = 480 times "e", as 30 % 26 = 4.
    // The longest padding is 4095 * 16 = 65520 bytes.
    p.setString("Padding", std::string(size_t(n % 4096) * 16, char('a' + n % 26)));
  };
  {
    // Saves snapshot 1 before any child starts, so a child killed before its first write still
    // leaves a file to load.
    FilePreferences p(path);
    writeSnapshot(p, 1);
  }
  // A fixed seed makes the sleep times the same on each run, though where a kill lands still
  // depends on scheduling.
  std::mt19937 random(20240607);
  int32_t last = 1;
  int roundsWithTemporaryLeft = 0;
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Ends the child by itself if the parent stops early, for example on a failed ASSERT.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      FilePreferences p(path);
      // Carries on from the saved count, so numbers keep rising over the rounds and an older
      // snapshot can be recognised.
      int32_t n = p.getInt("Counter");
      while (std::chrono::steady_clock::now() < deadline) {
        writeSnapshot(p, ++n);
        // Each snapshot is flushed on its own; the setters alone only change memory.
        p.flush();
      }
      ::_exit(0);  // only if the parent never killed it
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 30000)(random)));
    // SIGKILL cannot be caught, so no destructor or clean-up runs in the child.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is really gone, so nothing changes in the folder while it is being
    // checked.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was still writing when killed";

    // Counted before the store is opened below, because loading removes these leftovers.
    for (const std::string& name : folderEntries(dir.path()))
      if (name.find(".tmp-") != std::string::npos) ++roundsWithTemporaryLeft;
    LogCapture capture;
    FilePreferences p(path);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(capture.lines().empty()) << "round " << round << ": " << capture.lines().front();
    const int32_t n = p.getInt("Counter");
    // The other three keys are worked out again from Counter; a file mixing two snapshots would
    // fail here.
    EXPECT_EQ(p.getString("CounterText"), std::to_string(n)) << "round " << round;
    EXPECT_EQ(p.getFloat("CounterFloat"), float(n)) << "round " << round;
    EXPECT_EQ(p.getString("Padding"), std::string(size_t(n % 4096) * 16, char('a' + n % 26))) << "round " << round;
    EXPECT_GE(n, last) << "a kill never brings back an older snapshot";
    last = n;
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{kPrefsFileName}) << "round " << round;
  }
  // Counting started at 1, so this asks for at least 20 new snapshots; without it the test could
  // pass with children that never wrote.
  EXPECT_GT(last, 20) << "the children did write";
  // Printed and not checked, since whether a kill hits the middle of a write is a matter of
  // timing.
  std::printf("[   INFO   ] %d snapshots written, %d of 20 kills left a temporary file\n", last,
              roundsWithTemporaryLeft);
}

}  // namespace
}  // namespace cr
