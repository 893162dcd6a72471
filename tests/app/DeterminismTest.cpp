// The simulation does not drift unnoticed: a scripted proving-ground run is hashed and compared
// with a value stored here, not only with a second run (that would miss a change that is itself
// deterministic, such as a retuned tyre or a reordered update).
//
// When a change to the simulation is intended (physics, car tuning, the proving ground, the report
// format), run this test: it fails and prints the new hash and the first report lines. Check that
// the drive still looks right (the car accelerates, turns right, brakes to a stop), then replace
// kExpectedHash with the printed value in the same commit as the change, and say why in its message.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace {

constexpr std::uint64_t kExpectedHash = 0x28bc2ef8561fddd2ull;

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace

TEST(Determinism, ScriptedProvingGroundRunMatchesTheStoredHash) {
  cr::test::TempDir data;
  data.write("drive.txt",
             "0.1 key down w\n"
             "2.0 key down a\n"
             "3.5 key up a\n"
             "4.0 key down d\n"
             "5.5 key up d\n"
             "6.0 key up w\n"
             "6.0 key down space\n"
             "8.0 key up space\n");
  std::string cmd = std::string("'") + CR_CARPET_EXE + "' --headless --frames 600 --offline --scene DrivingTest" +
                    " --culture invariant --seed 1 --input '" + data.file("drive.txt") + "' --data-dir '" +
                    data.path() + "' --report '" + data.file("run.jsonl") + "' >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(data.file("run.jsonl"));
  std::string report((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(report.size(), 1000u);
  std::uint64_t h = fnv1a(report);
  char printed[32];
  std::snprintf(printed, sizeof printed, "0x%016" PRIx64 "ull", h);
  EXPECT_EQ(h, kExpectedHash) << "the scripted run's report hashes to " << printed
                              << " (see the top of this file before updating it); first lines:\n"
                              << report.substr(0, 600);
}
