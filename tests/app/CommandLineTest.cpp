/*
 * Feeds argument lists to parseCommandLine in this process and checks what --ads leaves in the
 * parsed options. A table pairs each list with the mode it must give, or with nullopt where the
 * parser must return nothing, set exit code 2 and name the accepted values.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace cr {
namespace {

std::optional<CommandLine> parse(std::vector<std::string> args, std::string& err, int& exitCode) {
  args.insert(args.begin(), "carpet-rally");
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so the program name has to be inserted before
  // this loop.
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, errs;
  auto cl = parseCommandLine(int(argv.size()), argv.data(), out, errs, exitCode);
  err = errs.str();
  return cl;
}

TEST(CommandLine, AdsTakesOneOfTheFourModesAndRefusesAnythingElse) {
  struct Case {
    std::vector<std::string> args;
    std::optional<AdMode> mode;  // nullopt: refused
  };
  // Without --ads the mode is Fill; "Slow" is refused because case matters.
  const Case cases[] = {
      {{}, AdMode::Fill},
      {{"--ads", "fill"}, AdMode::Fill},
      {{"--ads", "nofill"}, AdMode::NoFill},
      {{"--ads=fail"}, AdMode::Fail},
      {{"--ads", "slow"}, AdMode::Slow},
      {{"--ads", "Slow"}, std::nullopt},
      {{"--ads", "none"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    std::string err;
    int exitCode = -1;
    auto cl = parse(c.args, err, exitCode);
    ASSERT_EQ(cl.has_value(), c.mode.has_value()) << err;
    if (cl) {
      EXPECT_EQ(cl->game.ads, *c.mode);
    } else {
      EXPECT_EQ(exitCode, 2);
      EXPECT_NE(err.find("expected fill, nofill, fail or slow"), std::string::npos) << err;
    }
  }
}

}  // namespace
}  // namespace cr
