#pragma once
// `carpet-rally services ARGS...` run inside the test as the program runs it: the command line
// parsed, then the services command; its exit code and what it wrote to stdout and stderr.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ServicesTool.h"

namespace cr::testutil {

struct ToolRun {
  int code;
  std::string out, err;
};

inline ToolRun runServicesTool(std::vector<std::string> args) {
  args.insert(args.begin(), {"carpet-rally", "services"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  int code = 0;
  std::optional<CommandLine> cl = parseCommandLine(int(argv.size()), argv.data(), out, err, code);
  if (cl) code = runServicesCommand(*cl, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace cr::testutil
