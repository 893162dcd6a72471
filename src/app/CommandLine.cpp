/*
 * Turns argv into one CommandLine by declaring options and subcommands on a CLI11 app whose
 * bindings write straight into that object. parseCommandLine registers everything first, the
 * services commands from their own module included, and then parses once. The bindings and
 * callbacks hold references to the CommandLine, so it has to stay alive and in place until the
 * parse is over. A subcommand's callback sets `command`; without one it keeps its default, Play.
 * Bad input ends in an exit code and a message on the caller's stream, never in an exception for a
 * CLI11 parse error.
 */
#include "app/CommandLine.h"

#include <climits>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/ServicesTool.h"
#include "autopilot/Autopilot.h"

namespace cr {

const char* programVersion() { return CR_VERSION; }

namespace {

// An option that is not given leaves its field alone, so the defaults that count are the initial
// values in CommandLine and GameOptions. Where a help text names a default, it is plain text and
// has to be kept in step with them by hand.
void addPlayOptions(CLI::App& app, CommandLine& cl) {
  GameOptions& g = cl.game;
  app.add_option("--data-dir", g.dataDir, "keep the save file, preferences and log under DIR")->type_name("DIR");
  app.add_option("--content", g.contentDir, "read scenes and templates from DIR instead of the shipped content")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  app.add_option("--culture", g.culture, "number and date formats of NAME (en-US, de-DE, invariant, ...)")
      ->type_name("NAME");
  app.add_flag("--offline", g.offline, "behave as if no network were reachable");
  app.add_option("--services", g.servicesUrl, "play on this services server (https, or http on this computer)")
      ->type_name("URL");
  // CLI11 runs the check before it calls this function, so a word parseAdMode does not know is
  // refused there and the value_or fallback is not reached from the command line.
  app.add_option_function<std::string>(
         "--ads", [&g](const std::string& v) { g.ads = parseAdMode(v).value_or(AdMode::Fill); },
         "how the simulated ad network answers: fill (default), nofill, fail (every show fails), slow (3 s answers)")
      ->type_name("MODE")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            return parseAdMode(v) ? "" : "expected fill, nofill, fail or slow, not '" + v + "'";
          },
          ""));
  app.add_option("--scene", g.startScene, "start in scene NAME instead of the first of the build order")
      ->type_name("NAME");
  app.add_flag("--headless", g.headless, "no window, no sound; frames of 1/60 s");
  // The range starts at 0, so the -1 that means "run until quit" can only come from the field's
  // default and cannot be typed. 0 is accepted as a real count.
  app.add_option("--frames", cl.frames, "run N frames, then exit")
      ->type_name("N")
      ->check(CLI::Range(0, INT_MAX).description(""));
  app.add_option("--input", cl.inputScript,
                 "play a scripted input timeline (grammar in README.md and src/platform/input/InputScript.h)")
      ->type_name("FILE");
  app.add_option("--seed", g.seed, "seed of every random draw (default 1)")->type_name("N");
  app.add_option("--report", cl.reportFile, "write the car's state as JSON lines every 0.1 s of game time")
      ->type_name("FILE");
  app.add_option("--screenshot", cl.screenshot, "after the frames, write what the screen shows as a PNG")
      ->type_name("FILE");
  app.add_flag("--benchmark", cl.benchmark, "render a fixed camera path and print frame times");
  app.add_flag("--fullscreen", cl.fullscreen, "start in fullscreen (F11 toggles)");
  app.add_flag("--autopilot", cl.autopilot, "the autopilot drives the car along the level's racing line");
  // The upper bound follows Autopilot::kStyleCount, so a new style is accepted without a change
  // here; the help text, which lists styles 0 to 2, does not follow by itself.
  app.add_option("--autopilot-style", cl.autopilotStyle,
                 "the autopilot's driving style: 0 (default) the authored line, 1 and 2 a straighter line taken harder")
      ->check(CLI::Range(0, Autopilot::kStyleCount - 1));
  app.add_flag("--until-finish", cl.untilFinish,
               "end the run when the car crosses the finish (exit 0); exit 3 if --frames run out first");
  app.add_option(
         "--replay", cl.replayFile,
         "watch a replay: its level, its run (window: Space pauses, - and + set 1/4x to 4x, Backspace restarts)")
      ->type_name("FILE");
  app.add_option("--record", cl.recordFile,
                 "also write the replay of each level run to FILE (with --headless --replay: the replayed run, "
                 "recorded again in this build's format)")
      ->type_name("FILE");
  app.add_flag("--verbose", cl.verbose,
               "show every log line on the terminal, not only warnings and errors (the log file has them all)");
  app.add_option("--ui-dump", cl.uiDump,
                 "after the frames, write the widgets on screen as JSON (name, path, rect, ...)")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--window",
         [&cl](const std::string& v) {
           // WIDTHxHEIGHT in pixels; the check below has vetted the form already.
           std::size_t x = v.find('x');
           // "1920x1200" has its x at index 4, so the width is read from "1920" and the height
           // from "1200". stoi cannot throw here, because the check let through only short runs of
           // digits on both sides.
           cl.windowWidth = std::stoi(v.substr(0, x));
           cl.windowHeight = std::stoi(v.substr(x + 1));
         },
         "window and screenshot size in pixels, e.g. 1920x1200, 1024x768, 2560x1080")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            std::size_t x = v.find('x');
            // Gives the number, or -1 for anything unusable. The five-digit limit comes before
            // stoi so that the value, at most 99999, fits an int; a longer run of digits could
            // make stoi throw out of the check. The digit test also refuses signs and spaces,
            // which stoi alone would accept in front.
            auto dimension = [](const std::string& d) {
              if (d.empty() || d.size() > 5 || d.find_first_not_of("0123456789") != std::string::npos) return -1;
              int n = std::stoi(d);
              return n >= 64 && n <= 16384 ? n : -1;
            };
            // The split is at the first x, so in "640x480x2" the second part is "480x2" and fails
            // the digit test. The missing x has to be tested first: with npos, x + 1 would wrap
            // around to 0.
            if (x == std::string::npos || dimension(v.substr(0, x)) < 0 || dimension(v.substr(x + 1)) < 0)
              return "expected WIDTHxHEIGHT, each 64 to 16384 pixels";
            return "";
          },
          ""));
}

// Builds the `save` tools from a table, one row per subcommand. `save write a.txt b.sav` leaves
// saveCommand as "write" and saveArgs as {a.txt, b.sav}, so whoever runs the command relies on the
// order of the arguments in its row.
void addSaveCommands(CLI::App& app, CommandLine& cl) {
  // With require_subcommand(1), a bare `save` is a parse error and not a run of the game.
  CLI::App* save = app.add_subcommand("save", "look into a save file and move progress by hand");
  save->require_subcommand(1);
  struct Cmd {
    const char* name;
    const char* help;
    std::vector<std::pair<const char*, const char*>> args;
    // Whether the subcommand takes --culture; set for the two that deal in the cloud save string.
    bool culture;
  };
  const Cmd cmds[] = {
      {"inspect", "print a save file as text (\"none\": it loads as no progress)", {{"FILE", "the save file"}}, false},
      {"write",
       "write a save file from its text form",
       {{"TEXT", "the text form ('-': standard input)"}, {"OUT", "the save file to write"}},
       false},
      {"cloud-export", "print the cloud save string of the progress in a save file", {{"FILE", "the save file"}}, true},
      {"cloud-import",
       "apply a cloud save string to a save file (created when missing)",
       {{"STRINGFILE", "the cloud save string ('-': standard input)"}, {"FILE", "the save file"}},
       true},
  };
  for (const Cmd& c : cmds) {
    CLI::App* sub = save->add_subcommand(c.name, c.help);
    for (const auto& [name, help] : c.args) {
      // Each positional appends to saveArgs in order; CLI11 fills them left to right.
      sub->add_option_function<std::string>(
             name, [&cl](const std::string& v) { cl.saveArgs.push_back(v); }, help)
          ->required();
    }
    if (c.culture)
      sub->add_option("--culture", cl.saveCulture, "number formats of the string (default: from the locale)")
          ->type_name("NAME");
    // The callback runs during the parse, after this function has returned and its table is gone,
    // so it holds its own copy of the name and refers only to `cl`.
    sub->callback([&cl, name = std::string(c.name)] {
      cl.command = CommandLine::Command::Save;
      cl.saveCommand = name;
    });
  }
}

void addContentCommands(CLI::App& app, CommandLine& cl) {
  CLI::App* content = app.add_subcommand("content", "work on the game's content files");
  content->require_subcommand(1);
  CLI::App* check = content->add_subcommand(
      "check", "load every scene and template, bring each scene to life headless, print one line per problem");
  // Writes the same field as the --content of a normal run, so the code that follows finds the
  // folder in one place whichever command was used. The folder must exist, or the parse fails.
  check->add_option("--content", cl.game.contentDir, "the content folder (default: the shipped content)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  check->callback([&cl] { cl.command = CommandLine::Command::ContentCheck; });
  CLI::App* levels = app.add_subcommand("levels", "list the rooms, their levels' scene names and medal times");
  levels->add_option("--content", cl.game.contentDir, "the content folder (default: the shipped content)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  levels->callback([&cl] { cl.command = CommandLine::Command::Levels; });
}

void addReplayCommands(CLI::App& app, CommandLine& cl) {
  CLI::App* replay = app.add_subcommand("replay", "work with recorded runs");
  replay->require_subcommand(1);
  CLI::App* verify = replay->add_subcommand(
      "verify",
      "re-simulate a replay headless; exit 0 when its lap comes out the same to the millisecond, "
      "1 when it differs, 2 when the file is unreadable or from another game version or content");
  // A name without dashes makes this a positional argument. Nothing checks here that the file
  // exists, so a wrong path gets through the parse and is left to the verify command.
  verify->add_option("FILE", cl.verifyFile, "the replay file")->required();
  verify->add_option("--content", cl.game.contentDir, "the content folder (default: the shipped content)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  // Shares reportFile with the play option of the same name.
  verify->add_option("--report", cl.reportFile, "write the re-simulated run's report lines to FILE")->type_name("FILE");
  verify->callback([&cl] { cl.command = CommandLine::Command::ReplayVerify; });
}

}  // namespace

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err,
                                            int& exitCode) {
  CommandLine cl;
  // A window is the starting point whatever GameOptions begins with; --headless is what turns this
  // on.
  cl.game.headless = false;
  CLI::App app{"Carpet Rally: a toy car against the clock through the rooms of a house.", "carpet-rally"};
  app.set_version_flag("--version", std::string("carpet-rally ") + programVersion());
  app.footer(
      "Saves, preferences and the log live in ~/.local/share/carpet-rally and ~/.config/carpet-rally,\n"
      "or all under --data-dir. 'carpet-rally save --help', 'carpet-rally services --help' and\n"
      "'carpet-rally content check --help' and 'carpet-rally replay --help' describe the tools;\n"
      "'carpet-rally levels' lists the scenes.");
  addPlayOptions(app, cl);
  addSaveCommands(app, cl);
  addServicesCommands(app, cl);
  addContentCommands(app, cl);
  addReplayCommands(app, cl);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports help and version requests as exceptions too, told apart from real errors by
    // exit code 0. app.exit then prints the text to `out`; its error stream goes to a throw-away
    // string so that `err` stays untouched.
    if (e.get_exit_code() == 0) {  // --help, --help-all, --version
      std::ostringstream ignored;
      app.exit(e, out, ignored);
      exitCode = 0;
      return std::nullopt;
    }
    err << "carpet-rally: " << e.what() << "\n"
        << "Run 'carpet-rally --help' (or 'carpet-rally COMMAND --help') for the options.\n";
    // Every parse error becomes 2, in place of CLI11's own codes, which differ by kind of error.
    exitCode = 2;
    return std::nullopt;
  }
  exitCode = 0;
  return cl;
}

}  // namespace cr
