// The save tool's four commands, run as `carpet-rally save ...` runs them.
#include "app/SaveTool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "progress/PlayerDataText.h"
#include "progress/SaveSystem.h"
#include "support/TempFolder.h"

using namespace cr;
using testutil::readText;
using testutil::TempFolder;
using testutil::writeText;

namespace {

// Runs the save commands in-process through runSaveTool with string streams, and compares exit
// codes, output and written files with fixture files. The tool() helper builds the argument list;
// the last test instead starts the real program through a shell and expects the same output. The
// codes expected are 0 for success, 1 for input that is refused and 2 for wrong usage or an
// unknown culture. Files are written only into a TempFolder, so the fixtures stay as they were.
const std::string kSaves = std::string(CR_FIXTURES_DIR) + "/savefiles/";
const std::string kCulture = std::string(CR_FIXTURES_DIR) + "/culture/";

struct ToolRun {
  int code;
  std::string out, err;
};

// argv holds pointers into the strings of args, so the two leading words go in first: an insert
// after that would move the strings and leave the pointers dangling. tool({"inspect", f}) arrives
// as four arguments.
ToolRun tool(std::vector<std::string> args) {
  args.insert(args.begin(), {"carpet-rally", "save"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  int code = runSaveTool(int(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

// The reason for a refusal is one line.
void expectOneLine(const std::string& err) {
  // Must come first: on an empty string find gives npos and size() - 1 wraps round to the same
  // value, so the next check would pass.
  ASSERT_FALSE(err.empty());
  // The first newline has to be the last character: "a\n" passes (1 == 1), "a\nb\n" fails (1
  // against 3).
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// Splits a cloud string at every "|".
std::vector<std::string> pieces(const std::string& s) {
  // Starts with one empty piece so that back() is valid at once. Empty pieces are kept: "a||b"
  // gives "a", "" and "b", one piece more than there are bars.
  std::vector<std::string> p(1);
  for (char c : s)
    if (c == '|') p.emplace_back();
    else p.back() += c;
  return p;
}
// n may be at most p.size(), since p[i] is not range-checked. Two of a, b, c give "a|b", with no
// bar at the end.
std::string join(const std::vector<std::string>& p, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += (i ? "|" : "") + p[i];
  return s;
}

// The reference progress holds edge values the game itself never writes (SkipsAmount -3, level
// states 2 and -1, a record of -1), so the tools refuse it; the same progress with those values
// made playable is what the tools take.
std::string playableCloud(const std::string& reference) {
  std::vector<std::string> p = pieces(reference);
  p[132] = "1";  // VeryHardLevels[3]: 2
  p[213] = "0";  // UltraHardLevels[41]: -1
  p[488] = "3";  // SkipsAmount: -3
  p[535] = "0";  // MediumRecords[2]: -1
  p[704] = "0";  // UltraHardRecords[42]: 3.4E+38, which a decimal-point culture reads as infinite
  return join(p, p.size());
}

}  // namespace

TEST(SaveTool, InspectPrintsTheRecordOrNone) {
  for (const char* name : {"full", "fresh", "null_easy_records", "old_17_members"}) {
    SCOPED_TRACE(name);
    ToolRun r = tool({"inspect", kSaves + name + ".vardoData"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Both sides are parsed first, so the records are compared and not the spelling of the text.
    EXPECT_EQ(playerDataFromText(r.out), playerDataFromText(readText(kSaves + name + ".txt")));
  }
  TempFolder dir;
  writeText(dir / "cut.vardoData", readText(kSaves + "full.vardoData").substr(0, 300));
  for (std::string file : {kSaves + "other_root.vardoData", dir / "cut.vardoData", dir / "missing.vardoData"}) {
    SCOPED_TRACE(file);
    ToolRun r = tool({"inspect", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "none\n");
    expectOneLine(r.err);
  }
}

TEST(SaveTool, WriteMakesTheSaveFileOfTheText) {
  TempFolder dir;
  ToolRun r = tool({"write", kSaves + "fresh.txt", dir / "out.vardoData"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readText(dir / "out.vardoData"), readText(kSaves + "fresh.vardoData"));
  // The reference's edge values are refused, the field named; made playable, it is written.
  std::string full = readText(kSaves + "full.txt");
  r = tool({"write", kSaves + "full.txt", dir / "full.vardoData"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("SkipsAmount is -3"), std::string::npos) << r.err;
  expectOneLine(r.err);
  EXPECT_FALSE(std::filesystem::exists(dir / "full.vardoData"));
  for (auto [from, to] : {std::pair{"SkipsAmount=-3", "SkipsAmount=3"},
                          std::pair{"VeryHardLevels[43]=1,0,0,2,", "VeryHardLevels[43]=1,0,0,1,"},
                          std::pair{",-1,1\n", ",0,1\n"}, std::pair{"12.345,-1,", "12.345,0,"}})
    full.replace(full.find(from), std::string(from).size(), to);
  writeText(dir / "playable.txt", full);
  r = tool({"write", dir / "playable.txt", dir / "full.vardoData"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(playerDataToText(SaveSystem::readSaveFile(dir / "full.vardoData")), full);

  // Each value the game can never write is refused with its field.
  struct Never {
    const char* from;
    const char* to;
    const char* says;
  };
  for (const Never& n : {Never{"Coins=1234567", "Coins=-1", "Coins is -1"},
                         Never{"SkipsAmount=3", "SkipsAmount=-2147483648", "SkipsAmount is -2147483648"},
                         Never{"EasyLevels[43]=1,1,", "EasyLevels[43]=1,7,", "EasyLevels[1] is 7"},
                         Never{"EasyRecords[43]=0,11.234,", "EasyRecords[43]=0,NaN,", "EasyRecords[1] is NaN"},
                         Never{"EasyRecords[43]=0,11.234,", "EasyRecords[43]=0,-0.5,", "EasyRecords[1] is -0.5"}}) {
    std::string text = full;
    text.replace(text.find(n.from), std::string(n.from).size(), n.to);
    writeText(dir / "never.txt", text);
    r = tool({"write", dir / "never.txt", dir / "never.vardoData"});
    EXPECT_EQ(r.code, 1) << n.to;
    EXPECT_NE(r.err.find(n.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "never.vardoData"));
  }
  // A text that is not a record (or is "none") writes nothing.
  writeText(dir / "bad.txt", "Coins=12\nCoins=13\n");
  writeText(dir / "none.txt", "none\n");
  for (const char* text : {"bad.txt", "none.txt"}) {
    ToolRun w = tool({"write", dir / text, dir / "new.vardoData"});
    EXPECT_EQ(w.code, 1) << text;
    expectOneLine(w.err);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.vardoData"));
  }
}

TEST(SaveTool, CloudExportWritesTheStringUnderTheCulture) {
  for (const char* culture : {"de-DE", "en-US", "invariant"}) {
    SCOPED_TRACE(culture);
    ToolRun r = tool({"cloud-export", kSaves + "full.vardoData", "--culture", culture});
    EXPECT_EQ(r.code, 0) << r.err;
    // The tool ends its output with a newline that the fixture does not have.
    EXPECT_EQ(r.out, readText(kCulture + "cloud_" + culture + ".txt") + "\n");
  }
  ToolRun none = tool({"cloud-export", kSaves + "other_root.vardoData", "--culture", "en-US"});
  EXPECT_EQ(none.code, 1);
  expectOneLine(none.err);
  // An unknown culture counts as wrong usage, although the save file itself loads.
  EXPECT_EQ(tool({"cloud-export", kSaves + "full.vardoData", "--culture", "xx-YY"}).code, 2);
}

TEST(SaveTool, CloudImportAppliesTheStringAsTheGameDoes) {
  TempFolder dir;
  const std::string full = playableCloud(readText(kCulture + "cloud_de-DE.txt"));
  writeText(dir / "cloud_de-DE.txt", full);

  // The reference string as it is carries values the game never writes: refused, field named.
  ToolRun r = tool({"cloud-import", kCulture + "cloud_de-DE.txt", dir / "new.vardoData", "--culture", "de-DE"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("SkipsAmount is -3"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "new.vardoData"));

  // Into a save file that does not exist yet: a fresh store takes the whole string.
  r = tool({"cloud-import", dir / "cloud_de-DE.txt", dir / "new.vardoData", "--culture", "de-DE"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tool({"cloud-export", dir / "new.vardoData", "--culture", "de-DE"}).out, full + "\n");
  std::optional<PlayerData> got = SaveSystem::readSaveFile(dir / "new.vardoData");
  std::optional<PlayerData> want = SaveSystem::readSaveFile(kSaves + "full.vardoData");
  ASSERT_TRUE(got && want);
  EXPECT_EQ(got->VeryHardLevels.get(3), 1);
  EXPECT_EQ(got->VeryHardLevels.get(7), want->VeryHardLevels.get(7));
  EXPECT_EQ(got->Coins, 1234567);
  EXPECT_EQ(got->EasyRecords.get(2), 12.468f);

  // 490 pieces: everything but the records, which stay as the file had them.
  std::vector<std::string> p = pieces(full);
  ASSERT_EQ(p.size(), 706u);
  writeText(dir / "short.txt", join(p, 490) + "\n");
  ASSERT_TRUE(
      SaveSystem::writeSaveFile(dir / "target.vardoData", *SaveSystem::readSaveFile(kSaves + "fresh.vardoData")));
  PlayerData records = *SaveSystem::readSaveFile(kSaves + "fresh.vardoData");
  r = tool({"cloud-import", dir / "short.txt", dir / "target.vardoData", "--culture", "de-DE"});
  ASSERT_EQ(r.code, 0) << r.err;
  got = SaveSystem::readSaveFile(dir / "target.vardoData");
  EXPECT_EQ(got->Coins, 1234567);
  EXPECT_EQ(got->EasyRecords, records.EasyRecords);

  // Rejected strings change nothing: 489 pieces, a piece that does not parse, a decimal comma
  // read under a decimal-point culture fits (as a group separator), a bad boolean does not.
  std::vector<std::string> badBool = p;
  badBool[215] = "yes";
  writeText(dir / "s489.txt", join(p, 489));
  writeText(dir / "bool.txt", join(badBool, 706));
  const std::string before = readText(dir / "target.vardoData");
  for (const char* s : {"s489.txt", "bool.txt"}) {
    SCOPED_TRACE(s);
    r = tool({"cloud-import", dir / s, dir / "target.vardoData", "--culture", "de-DE"});
    EXPECT_EQ(r.code, 1);
    expectOneLine(r.err);
    EXPECT_EQ(readText(dir / "target.vardoData"), before);
  }
  r = tool({"cloud-import", dir / "cloud_de-DE.txt", dir / "target.vardoData", "--culture", "en-US"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(SaveSystem::readSaveFile(dir / "target.vardoData")->EasyRecords.get(1), 11234.f)
      << "\"11,234\" under a decimal-point culture";

  // A save file that exists but does not load is not overwritten.
  writeText(dir / "broken.vardoData", "not a save");
  r = tool({"cloud-import", dir / "cloud_de-DE.txt", dir / "broken.vardoData", "--culture", "de-DE"});
  EXPECT_EQ(r.code, 1);
  expectOneLine(r.err);
  EXPECT_EQ(readText(dir / "broken.vardoData"), "not a save");
}

TEST(SaveTool, BadUsageExitsTwo) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{},
                                                                             {"frobnicate"},
                                                                             {"inspect"},
                                                                             {"inspect", "a", "b"},
                                                                             {"write", "a"},
                                                                             {"inspect", "a", "--culture", "de-DE"},
                                                                             {"cloud-export", "a", "--culture"},
                                                                             {"cloud-export", "a", "--verbose"}})
    EXPECT_EQ(tool(args).code, 2) << ::testing::PrintToString(args);
}

// The game's program runs the same tool: `carpet-rally save ...`.
TEST(SaveTool, TheGameProgramRunsIt) {
  // Appends to out, so callers clear it between runs. Gives -1 when the pipe cannot be opened or
  // the command did not exit normally.
  auto run = [](const std::string& args, std::string& out) {
    std::string cmd = std::string(CR_CARPET_EXE) + " save " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose waits for the command and returns a wait status, from which WEXITSTATUS takes the
    // exit code only if WIFEXITED holds.
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  // The single quotes keep a path with spaces together as one argument.
  EXPECT_EQ(run("inspect '" + kSaves + "full.vardoData'", out), 0);
  EXPECT_EQ(out, tool({"inspect", kSaves + "full.vardoData"}).out);
  out.clear();
  EXPECT_EQ(run("inspect '" + kSaves + "other_root.vardoData'", out), 1);
  EXPECT_EQ(out, "none\n");
}

// `save write` onto a device or FIFO refuses it rather than replace it with a file; a linked save
// is written through to the file the link names.
TEST(SaveTool, WriteRefusesADeviceOrFifoAndWritesThroughALink) {
  TempFolder dir;
  const std::string text = readText(kSaves + "fresh.txt");
  writeText(dir / "save.txt", text);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "device").c_str()), 0);
  for (const char* out : {"fifo", "device"}) {
    ToolRun r = tool({"write", dir / "save.txt", dir / out});
    EXPECT_EQ(r.code, 1) << out;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    expectOneLine(r.err);
  }
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(::symlink("real.vardoData", (dir / "linked.vardoData").c_str()), 0);
  ASSERT_EQ(tool({"write", dir / "save.txt", dir / "linked.vardoData"}).code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "linked.vardoData"));
  EXPECT_EQ(playerDataToText(SaveSystem::readSaveFile(dir / "real.vardoData")), text);
}
