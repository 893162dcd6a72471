// Input scripts given on the command line: only regular files of a bounded size are read, every
// name and number is checked with the line it is on, and bad bytes are never echoed raw.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "support/TempDir.h"

using namespace cr;

TEST(InputScriptChecks, BadNamesAndNumbersAreErrorsWithTheirLine) {
  struct Bad {
    const char* text;
    const char* expect;
  };
  for (Bad b :
       {Bad{"0.1 key down space\n0.2 key down spcae\n", "line 2: unknown key 'spcae'"},
        Bad{"1 key press shift\n", "unknown key 'shift'"}, Bad{"1 axis leftz 0.5\n", "line 1: no gamepad axis 'leftz'"},
        Bad{"1 button q 1\n", "no gamepad button 'q'"},
        Bad{"\n\n1e300 up\n", "line 3: time 1e300 s is beyond the longest run"},
        Bad{"35791395 up\n", "beyond the longest run"}, Bad{"1 down f1.5 10 10\n", "finger must be f0 to f9"},
        Bad{"1 down f10 10 10\n", "finger must be f0 to f9"}}) {
    std::string err;
    EXPECT_FALSE(InputScript::parse(b.text, err)) << b.text;
    EXPECT_NE(err.find(b.expect), std::string::npos) << err;
  }
  std::string err;
  EXPECT_TRUE(
      InputScript::parse("35791394 up\n1 key down f12\n1 key up /\n1 axis righttrigger 1\n1 button dpup 1\n", err))
      << err;
}

TEST(InputScriptChecks, ControlBytesOfABadLineAreShownEscaped) {
  std::string err;
  EXPECT_FALSE(InputScript::parse("1 jump\x1b[2J\x07\n", err));
  // The doubled backslashes mean that the message holds the visible characters of an escape, not
  // the control byte itself.
  EXPECT_NE(err.find("line 1: unknown verb 'jump\\x1b[2J\\x07'"), std::string::npos) << err;
  EXPECT_FALSE(InputScript::parse("1 key down \x1b]0;x\x07\n", err));
  // The character is printed as a number, so a failing check does not send the raw byte to the
  // terminal.
  for (char c : err) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
}

TEST(InputScriptChecks, OnlyRegularFilesUpToTheLimitAreRead) {
  test::TempDir dir;
  dir.write("ok.txt", "0.5 key down space\n");
  // One byte over the limit. The content is a single comment line, so only its size can be the
  // reason for the refusal.
  dir.write("big.txt", std::string(InputScript::kMaxFileBytes + 1, '#'));
  std::filesystem::create_directories(dir.file("folder"));
  std::string err;
  auto ok = InputScript::load(dir.file("ok.txt"), err);
  ASSERT_TRUE(ok) << err;
  EXPECT_EQ(ok->events.size(), 1u);
  struct Bad {
    std::string path;
    const char* expect;
  };
  // The device file never reaches an end, so it has to be refused by its type and not by how much
  // was read.
  for (const Bad& b : {Bad{"/dev/zero", "not a regular file"}, Bad{dir.file("folder"), "not a regular file"},
                       Bad{dir.file("big.txt"), "larger than"}, Bad{dir.file("missing.txt"), "missing.txt"}}) {
    EXPECT_FALSE(InputScript::load(b.path, err)) << b.path;
    EXPECT_NE(err.find(b.expect), std::string::npos) << err;
  }
}

TEST(InputScriptChecks, ATouchAtAMissingObjectIsReportedWithItsLine) {
  World world;
  std::string err;
  auto s = InputScript::parse("0.0 key down space\n0.1 click @Nowhere\n", err);
  ASSERT_TRUE(s) << err;
  InputScriptPlayer player(std::move(*s));
  player.attach(world);
  LogCapture log;
  // Twelve steps of a sixtieth make 0.2 s, enough to pass the click at 0.1 s.
  for (int i = 0; i < 12; ++i) world.step(1.f / 60.f);
  EXPECT_EQ(player.error(), "input script line 2: no user-interface object named 'Nowhere'");
  EXPECT_TRUE(log.contains("line 2"));
}
