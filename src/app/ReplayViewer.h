#pragma once
// The replay commands of the program: `replay verify FILE` (one line, exit 0 identical, 1 different,
// 2 unreadable or another version or content) and `--replay FILE`, which plays a replay's run again:
// in a window with the level's cameras (Space pauses, - and + step the speed through 1/4x, 1/2x,
// 1x, 2x, 4x, Backspace starts it over), headless with `--report` the run's report lines.
#include <iosfwd>

namespace cr {

struct CommandLine;

int runReplayVerify(const CommandLine& cl, std::ostream& out);
int runReplayViewer(const CommandLine& cl, std::ostream& out);

}  // namespace cr
