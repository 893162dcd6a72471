#pragma once
// `carpet-rally services ...`: the local game services of this computer, read and moved by hand,
// on the same database the game's provider keeps in the data folder (--data-dir honoured):
//
//   services boards [BOARD]           the boards with scores (or only BOARD): per board its id, the
//                                     level it belongs to, the entry count, the top ten (rank,
//                                     name, time as m:ss.mmm) and the signed-in player's entry;
//                                     an unknown BOARD is refused
//   services snapshot export FILE     writes the signed-in player's cloud save ("MyFileName") to
//                                     FILE, atomically, byte for byte
//   services snapshot import FILE [--culture C]
//                                     makes FILE the signed-in player's cloud save, once it passes
//                                     the size limit, is 7-bit ASCII and reads as a cloud save
//                                     string under the culture (default: the locale's); the
//                                     description says when, as the game's does
//
// With a services server chosen (--services URL, else the data folder's "services-url" file) the
// same commands read and write that server instead, signed in with this computer's token for it
// (services-token.json in the data folder); boards need no sign-in ("you: not signed in").
//
// Nothing is created on a computer where the game never ran. Exit codes: 0 done, 1 refused or
// failed (one line on the error stream says why), 2 bad usage. The tools never wait for the game:
// a database the running game holds locked is reported as busy.
#include <iosfwd>

namespace CLI {
class App;
}

namespace cr {

struct CommandLine;

// The `services` subcommands and their options, on the program's parser.
void addServicesCommands(CLI::App& app, CommandLine& cl);
// Runs a parsed `services` command.
int runServicesCommand(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace cr
