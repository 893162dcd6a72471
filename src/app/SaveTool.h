#pragma once
// `carpet-rally save ...`: look into a save file and move progress by hand, with the same code the
// game saves, loads and syncs with (no second codec).
//
//   save inspect FILE                          prints the record, one member a line; "none" and
//                                              exit 1 when the file loads as none
//   save write TEXT OUT                        writes the save file OUT from that text form
//                                              (TEXT is a file, "-" for standard input)
//   save cloud-export FILE [--culture C]       prints the cloud save string of the progress in FILE
//   save cloud-import STRINGFILE FILE [--culture C]
//                                              applies a cloud save string to the progress in FILE
//                                              (a fresh store when FILE does not exist) and writes
//                                              FILE; a rejected string changes nothing
//
// The culture (number form of the string's floats) defaults to the one the game would use here:
// the locale's. Exit codes: 0 done, 1 refused or failed (one line on the error stream says why),
// 2 bad usage. Files are written as the game writes its save: atomically, never half-written.
#include <iosfwd>

namespace cr {

struct CommandLine;

// Runs a parsed `save` command.
int runSaveCommand(const CommandLine& cl, std::ostream& out, std::ostream& err);
// argv as main() gets it: argv[0] the program, argv[1] "save", argv[2] the command.
int runSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace cr
