/*
 * Prints leaderboards and moves the player's cloud save to and from a file, either in the data
 * folder's own database or on a services server. addServicesCommands() only records the parsed
 * command and its arguments in the CommandLine; runServicesCommand() later picks the target by the
 * chosen server URL and calls the matching function. Tool wraps the database with its folder lock,
 * Remote wraps the HTTP provider and waits for its callbacks. Both sides share printBoard(),
 * refusal() and the snapshot name, so a file exported from one can be imported into the other.
 */
#include "app/ServicesTool.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameServicesSetup.h"
#include "online/CloudSaveString.h"
#include "platform/core/Log.h"
#include "platform/http/HttpGameServices.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/Files.h"
#include "platform/sqlite/LocalGameServices.h"
#include "platform/sqlite/ServicesDatabase.h"
#include "progress/Difficulty.h"
#include "progress/PlayerData.h"

namespace cr {
namespace {

using Outcome = ServicesDatabase::Outcome;

// Export and import, local and remote, all use this one name; with a different name in one of
// them, it would miss what the others store.
constexpr const char* kSnapshotName = "MyFileName";
// The help text of `boards` says "top ten", so the two change together.
constexpr int kTopEntries = 10;

// Text from the file shown on a terminal: control characters (a hand-edited database) as "?".
std::string printable(const std::string& s) {
  std::string out = s;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would otherwise
  // be negative, count as below 0x20 and turn into "?".
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// 83456 ms -> "1:23.456".
std::string lapTime(int64_t ms) {
  // A negative score is shown as 0:00.000 rather than with minus signs in its parts.
  if (ms < 0) ms = 0;
  char text[32];
  // 600007 ms: 600007 / 60000 is 10 minutes, 600 % 60 is 0 seconds, 7 ms remain, giving
  // "10:00.007".
  std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

// "Easy level 3" for a board of the game; empty for any other id.
std::string levelOf(const std::string& boardId) {
  // Searches by building the id of each level that has a board and comparing, so the id format
  // stays in Difficulty::boardId() alone. Levels count from 1.
  for (const Difficulty& d : difficulties())
    for (int level = 1; level <= d.lastLevelWithBoard; ++level)
      if (d.boardId(level) == boardId) return std::string(d.name) + " level " + std::to_string(level);
  return {};
}

// The data folder's database, opened only when the game made one.
class Tool {
 public:
  Tool(const CommandLine& cl, std::ostream& out, std::ostream& err)
      : _out(out), _err(err), _path(dataFolder(cl) + "/" + kGameServicesFileName), _db(_path, {}, _clock) {}

  bool open() {
    // Returns false without printing a line when there is no file, unlike a failed open. Callers
    // ask exists() first where the difference matters.
    if (!pathExists(_path)) return false;
    return explain(_db.ensureOpen());
  }
  bool exists() const { return pathExists(_path); }
  // Before a write into the data folder: false (with one line) while a game holds the folder,
  // whose own writes would then race ours. The lock is kept until the tool ends.
  bool lockForWriting() {
    if (DataFolderLock::acquireIfUsed(folderOf(_path), _lock)) return true;
    _err << folderOf(_path) << ": the game is running with this data folder; close it first (nothing changed)\n";
    return false;
  }
  const std::string& path() const { return _path; }
  ServicesDatabase& db() { return _db; }
  std::ostream& out() { return _out; }
  std::ostream& err() { return _err; }

  // One line for a failed call; true when it worked.
  bool explain(Outcome o) {
    // Takes the outcome of any database call, so callers can write `if (!explain(call)) return 1;`
    // and the message is already out.
    if (o == Outcome::Ok) return true;
    if (o == Outcome::Busy) _err << _path << ": busy (the game holds it); try again when it has finished saving\n";
    else _err << _path << ": cannot be read (see the line above)\n";
    return false;
  }

  // The signed-in player; a line on err when there is none.
  std::optional<ServicesDatabase::Player> player() {
    std::optional<ServicesDatabase::Player> p;
    // Without a database the code falls through to the "no profile" line. A failed open or read
    // has already printed its own line, so it returns here without a second one.
    if (exists() && (!open() || !explain(_db.currentPlayer(p)))) return std::nullopt;
    if (!p) _err << "no profile: nobody has signed in to the game services on this computer (" << _path << ")\n";
    return p;
  }

 private:
  // Static because the constructor calls it while the members are still being initialised.
  static std::string dataFolder(const CommandLine& cl) {
    return DataFolders::resolve(cl.game.dataDir.empty() ? nullptr : cl.game.dataDir.c_str()).data;
  }

  std::ostream& _out;
  std::ostream& _err;
  // Members are built in the order of declaration, whatever the initialiser list says. _db is
  // given _path and _clock, so both have to stay above it.
  SystemClock _clock;
  std::string _path;
  std::optional<DataFolderLock> _lock;  // outlives the database handle
  ServicesDatabase _db;
};

void printEntry(std::ostream& out, const LeaderboardEntry& e) {
  // Pads the rank to four places so the times line up: rank 7 gets three more spaces, 42 two, 1000
  // and above none.
  out << "  "
      << std::string(e.rank < 10     ? 3
                     : e.rank < 100  ? 2
                     : e.rank < 1000 ? 1
                                     : 0,
                     ' ')
      << e.rank << "  " << lapTime(e.score) << "  " << printable(e.playerName) << "\n";
}

// Used for local and server pages alike. signedIn tells a player without a time on this board from
// nobody being signed in.
void printBoard(std::ostream& out, const LeaderboardPage& page, bool signedIn) {
  const std::string level = levelOf(page.boardId);
  out << printable(page.boardId) << " (" << (level.empty() ? "no level of the game" : level) << "): " << page.entryCount
      << (page.entryCount == 1 ? " entry" : " entries") << "\n";
  for (const LeaderboardEntry& e : page.top) printEntry(out, e);
  if (!signedIn) out << "  you: not signed in\n";
  else if (page.localPlayer)
    out << "  you: rank " << page.localPlayer->rank << ", " << lapTime(page.localPlayer->score) << "\n";
  else out << "  you: no time on this board\n";
}

// Without an argument it prints each board stored in the database; with one, just that board. A
// missing database is no error: the id list is then empty and no player is set.
int boards(Tool& t, const std::vector<std::string>& args) {
  const std::string only = args.empty() ? std::string() : args[0];
  std::optional<ServicesDatabase::Player> player;
  std::vector<std::string> ids;
  if (t.exists()) {
    if (!t.open() || !t.explain(t.db().currentPlayer(player))) return 1;
    std::vector<LeaderboardPage> all;
    if (!t.explain(t.db().loadAllBoards(0, all))) return 1;
    // Only the ids are kept from these pages; the entries of each board are loaded in the loop
    // below.
    for (const LeaderboardPage& p : all) ids.push_back(p.boardId);
  }
  if (!only.empty()) {
    const bool stored = std::find(ids.begin(), ids.end(), only) != ids.end();
    // A level's board is accepted even with no scores on it, and a stored board even when no level
    // has it. Only an id that is neither is refused.
    if (!stored && levelOf(only).empty()) {
      t.err() << "unknown board '" << printable(only) << "': no level has it and no score is stored on it\n";
      return 1;
    }
    ids = {only};
  }
  if (ids.empty()) {
    t.out() << "no scores on this computer yet (" << t.path() << ")\n";
    return 0;
  }
  for (const std::string& id : ids) {
    LeaderboardPage page{id};
    // Without a database the page stays as built from its id and is printed like that. Player id 0
    // stands for nobody signed in.
    if (t.exists() && !t.explain(t.db().loadBoard(id, kTopEntries, player ? player->id : 0, page))) return 1;
    printBoard(t.out(), page, player.has_value());
  }
  return 0;
}

// Only reads the database, so it takes no folder lock and can be tried while the game runs; a busy
// database is then reported by explain().
int exportSnapshot(Tool& t, const std::string& file) {
  std::optional<ServicesDatabase::Player> player = t.player();
  if (!player) return 1;
  ServicesDatabase::Snapshot s;
  if (!t.explain(t.db().readSnapshot(player->id, kSnapshotName, s))) return 1;
  // A snapshot that exists but holds no bytes counts as no cloud save, so no empty file is
  // written.
  if (!s.exists || s.data.empty()) {
    t.err() << printable(player->name) << " has no cloud save on this computer yet\n";
    return 1;
  }
  std::string why;
  // The bytes go out unchanged and without a line break added, so the file can be imported as it
  // is.
  if (!writeFileAtomically(file, std::string(s.data.begin(), s.data.end()), &why)) {
    t.err() << file << ": cannot write: " << why << "\n";
    return 1;
  }
  t.out() << "wrote " << file << ": the cloud save of " << printable(player->name) << ", " << s.data.size()
          << " bytes (" << printable(s.description) << ")\n";
  return 0;
}

// Why the bytes cannot be a cloud save; empty when they can.
std::string refusal(const std::string& bytes, const Culture& culture) {
  // The checks run from cheap to costly: size, then characters, then a full parse. The first that
  // fails gives the reason.
  if (bytes.size() > LocalGameServices::kMaxSnapshotBytes)
    return "larger than a snapshot may be (" + std::to_string(LocalGameServices::kMaxSnapshotBytes) + " bytes)";
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) > 0x7f)
      return "byte " + std::to_string(i) + " is not 7-bit ASCII; a cloud save is";
  // The parser needs a record to fill; this one is thrown away, as only the result counts.
  PlayerData scratch;
  LogCapture quiet;  // the parser's own log line would repeat the reason given below
  CloudLoadResult r = parseCloudProgress(bytes, culture, scratch);
  if (!r) return r.reason.empty() ? std::string("does not read as a cloud save string") : r.reason;
  return {};
}

// The lock comes first and is held until the tool ends. File, content and player are all checked
// before commitSnapshot(), the only write here, so each refusal before it leaves the cloud save as
// it was.
int importSnapshot(Tool& t, const std::string& file, const Culture& culture) {
  if (!t.lockForWriting()) return 1;
  std::string why;
  // Two bytes above the limit leave room for a final "\r\n" on a save of the full size; refusal()
  // applies the real limit after they are stripped.
  std::optional<std::string> bytes = readFile(file, LocalGameServices::kMaxSnapshotBytes + 2, &why);
  if (!bytes) {
    t.err() << file << ": cannot read: " << why << "\n";
    return 1;
  }
  // An editor's final line break is not part of the string (the export never writes one).
  if (!bytes->empty() && bytes->back() == '\n') bytes->pop_back();
  // Has to come after the "\n" is taken off, since "\r\n" is removed from the back. Just one line
  // break goes; a second one stays in the text that refusal() checks.
  if (!bytes->empty() && bytes->back() == '\r') bytes->pop_back();
  if (std::string no = refusal(*bytes, culture); !no.empty()) {
    t.err() << file << ": " << no << "; nothing changed\n";
    return 1;
  }
  std::optional<ServicesDatabase::Player> player = t.player();
  if (!player) return 1;
  // `current` supplies the play time and revision for the commit, so the imported save keeps the
  // stored play time.
  ServicesDatabase::Snapshot current, stored;
  if (!t.explain(t.db().readSnapshot(player->id, kSnapshotName, current))) return 1;
  SystemClock clock;
  // The culture that reads the numbers also formats the date in this description.
  const std::string description = "Game Updated at: " + culture.formatDateTime(clock.nowLocal());
  bool kept = false;
  // Built on the stored revision, so it replaces whatever is there: the player asked for this one.
  const std::vector<uint8_t> data(bytes->begin(), bytes->end());
  if (!t.explain(t.db().commitSnapshot(player->id, kSnapshotName, description, data, current.playedTimeMs,
                                       current.revision, stored, kept)))
    return 1;
  t.out() << "imported " << file << " as the cloud save of " << printable(player->name) << ", " << data.size()
          << " bytes (" << description << ")\n";
  return 0;
}

// ---- the same commands against a services server ----

// Runs the provider's requests to their answers; the tools may block, a frame never does.
void settle(HttpGameServices& gs) {
  // Bounded, so a silent server cannot hang the command: 2000 rounds of up to 20 ms are about 40
  // seconds of waiting. If requests are still pending then, the caller's status keeps the failure
  // value it was set to beforehand.
  for (int i = 0; i < 2000 && gs.pendingRequests() > 0; ++i) {
    gs.poll();
    gs.waitUntilIdle(std::chrono::milliseconds(20));
  }
  // One more poll, for answers that came in during the last wait.
  gs.poll();
}

// The provider for one server, with its callbacks turned into plain return values. If the URL is
// refused, _gs is null: ok() is false and the other methods must not be called.
class Remote {
 public:
  Remote(const std::string& url, const std::string& dataFolder, std::ostream& err) : _err(err) {
    HttpGameServices::Options o;
    o.url = url;
    o.tokenFile = dataFolder + "/" + ServicesToken::kFileName;
    // Lets `boards` work without a sign-in; remoteBoards() goes on when signIn() fails.
    o.anonymousBoardReads = true;
    _gs = HttpGameServices::create(std::move(o));
    if (!_gs) {
      std::string why;
      // Asked only for the text of the reason, after create() has already refused the URL.
      HttpClient::allowedServerUrl(url, &why);
      err << url << ": not a server the game talks to: " << why << "\n";
    }
  }
  HttpGameServices* operator->() { return _gs.get(); }
  bool ok() const { return _gs != nullptr; }
  // Signs in with this computer's token for the server; false when there is none or it failed.
  bool signIn() {
    // Starts as a failure, so a request that is never answered does not pass for a sign-in. The
    // other requests below set their status the same way.
    SignInStatus status = SignInStatus::InternalError;
    _gs->authenticate(true, [&](SignInStatus s) { status = s; });
    settle(*_gs);
    return status == SignInStatus::Success;
  }
  // For commands that cannot go on without a player; signIn() itself prints nothing.
  bool needSignIn() {
    if (signIn()) return true;
    _err << _gs->url() << ": not signed in from this computer (play once with --services " << _gs->url()
         << " and sign in)\n";
    return false;
  }
  // The answer of a board request: true when it worked, else one line on err.
  bool explain(LeaderboardStatus s) {
    // Timeout, missing sign-in and bad input have their own wording; any other status falls to the
    // last, general one.
    if (s == LeaderboardStatus::Success) return true;
    _err << _gs->url() << ": "
         << (s == LeaderboardStatus::TimeoutError          ? "no answer in time"
             : s == LeaderboardStatus::AuthenticationError ? "not signed in"
             : s == LeaderboardStatus::BadInputError       ? "the server does not know that board"
                                                           : "the server could not answer")
         << "\n";
    return false;
  }
  // Same contract as the board version: true on success, otherwise false with one line printed.
  bool explain(SnapshotStatus s) {
    if (s == SnapshotStatus::Success) return true;
    _err << _gs->url() << ": the cloud save "
         << (s == SnapshotStatus::TimeoutError          ? "got no answer in time"
             : s == SnapshotStatus::AuthenticationError ? "needs a sign-in"
             : s == SnapshotStatus::BadInputError       ? "request was refused"
                                                        : "could not be read or stored")
         << "\n";
    return false;
  }
  HttpGameServices& gs() { return *_gs; }

 private:
  std::ostream& _err;
  std::unique_ptr<HttpGameServices> _gs;
};

int remoteBoards(Remote& r, const std::vector<std::string>& args, std::ostream& out) {
  // A failed sign-in is not an error here; it only changes the "you:" line of each board.
  const bool signedIn = r.signIn();
  std::vector<std::string> ids;
  if (!args.empty()) {
    // An id that no level has is refused without a board request, in the words used when the
    // server rejects one. The local command differs: it also accepts foreign ids that have stored
    // scores.
    if (levelOf(args[0]).empty()) {
      r.explain(LeaderboardStatus::BadInputError);
      return 1;
    }
    ids = {args[0]};
  } else {
    // No list of boards is requested from the server, so the ids come from the game's own
    // difficulties and each is asked for in turn.
    for (const Difficulty& d : difficulties())
      for (int level = 1; level <= d.lastLevelWithBoard; ++level) ids.push_back(d.boardId(level));
  }
  int shown = 0;
  for (const std::string& id : ids) {
    LeaderboardStatus status = LeaderboardStatus::InternalError;
    LeaderboardPage page{id};
    r->loadLeaderboard(id, kTopEntries, [&](LeaderboardStatus s, LeaderboardPage p) {
      status = s;
      page = std::move(p);
    });
    // The callback writes into this round's status and page, so the request is settled before
    // either is read.
    settle(r.gs());
    // The first failure ends the command; boards printed before it stay on the output.
    if (!r.explain(status)) return 1;
    // A board asked for by name is printed even when empty, so `shown` can be 0 only when all
    // boards were listed.
    if (args.empty() && page.entryCount == 0) continue;  // all boards: the ones with times
    printBoard(out, page, signedIn);
    ++shown;
  }
  if (shown == 0) out << "no scores on " << r->url() << " yet\n";
  return 0;
}

// Opens the snapshot and waits for it; nullopt means the error line is already printed. The handle
// is what reading and committing work on, and it carries the description shown after an export.
std::optional<SnapshotHandle> remoteOpen(Remote& r) {
  SnapshotStatus status = SnapshotStatus::InternalError;
  SnapshotHandle handle;
  r->openSnapshot(kSnapshotName, [&](SnapshotStatus s, SnapshotHandle h) {
    status = s;
    handle = std::move(h);
  });
  settle(r.gs());
  if (!r.explain(status)) return std::nullopt;
  return handle;
}

// Signs in, opens, then reads, each step settled before the next because it needs the result of
// the one before.
int remoteExport(Remote& r, const std::string& file, std::ostream& out, std::ostream& err) {
  if (!r.needSignIn()) return 1;
  std::optional<SnapshotHandle> h = remoteOpen(r);
  if (!h) return 1;
  SnapshotStatus status = SnapshotStatus::InternalError;
  std::vector<uint8_t> bytes;
  r->readSnapshot(*h, [&](SnapshotStatus s, std::vector<uint8_t> b) {
    status = s;
    bytes = std::move(b);
  });
  settle(r.gs());
  if (!r.explain(status)) return 1;
  const std::string name = printable(r->playerName());
  // Opening succeeds even when nothing has been saved yet; empty bytes are how that shows.
  if (bytes.empty()) {
    err << name << " has no cloud save on " << r->url() << " yet\n";
    return 1;
  }
  std::string why;
  if (!writeFileAtomically(file, std::string(bytes.begin(), bytes.end()), &why)) {
    err << file << ": cannot write: " << why << "\n";
    return 1;
  }
  out << "wrote " << file << ": the cloud save of " << name << ", " << bytes.size() << " bytes ("
      << printable(h->description) << ")\n";
  return 0;
}

// The file is read and checked completely before the sign-in, so a bad file is refused without
// contacting the server. No folder lock is taken, as the save goes to the server and not into the
// local database.
int remoteImport(Remote& r, const std::string& file, const Culture& culture, std::ostream& out, std::ostream& err) {
  std::string why;
  std::optional<std::string> bytes = readFile(file, LocalGameServices::kMaxSnapshotBytes + 2, &why);
  if (!bytes) {
    err << file << ": cannot read: " << why << "\n";
    return 1;
  }
  // Strips one final line break in the same order as the local import, "\n" before "\r".
  if (!bytes->empty() && bytes->back() == '\n') bytes->pop_back();
  if (!bytes->empty() && bytes->back() == '\r') bytes->pop_back();
  if (std::string no = refusal(*bytes, culture); !no.empty()) {
    err << file << ": " << no << "; nothing changed\n";
    return 1;
  }
  if (!r.needSignIn()) return 1;
  std::optional<SnapshotHandle> h = remoteOpen(r);
  if (!h) return 1;
  // The description has the same form as in the local import, with the local time in the chosen
  // culture.
  SystemClock clock;
  const std::string description = "Game Updated at: " + culture.formatDateTime(clock.nowLocal());
  SnapshotStatus status = SnapshotStatus::InternalError;
  // Built on the stored revision and play time, so it replaces whatever is there.
  r->commitSnapshot(*h, description, std::vector<uint8_t>(bytes->begin(), bytes->end()),
                    [&](SnapshotStatus s, SnapshotHandle) { status = s; });
  settle(r.gs());
  if (!r.explain(status)) return 1;
  out << "imported " << file << " as the cloud save of " << printable(r->playerName()) << " on " << r->url() << ", "
      << bytes->size() << " bytes (" << description << ")\n";
  return 0;
}

}  // namespace

// The callbacks capture cl by reference, so it has to outlive the parsing. They only note what was
// asked for; nothing is opened or sent here.
void addServicesCommands(CLI::App& app, CommandLine& cl) {
  CLI::App* services = app.add_subcommand("services", "the local game services: boards and the cloud save");
  services->require_subcommand(1);
  // Adds the options that each of the commands takes, so they read the same for boards, export and
  // import.
  auto dataDir = [&cl](CLI::App* sub) {
    sub->add_option("--data-dir", cl.game.dataDir, "the data folder the game ran with")->type_name("DIR");
    sub->add_option("--services", cl.game.servicesUrl,
                    "the services server instead of this computer (default: the data folder's services-url)")
        ->type_name("URL");
  };
  // Appends the value to servicesArgs when it is parsed. It is optional unless the caller marks
  // the returned option as required, as export and import do.
  auto positional = [&cl](CLI::App* sub, const char* name, const char* help) {
    return sub->add_option_function<std::string>(
        name, [&cl](const std::string& v) { cl.servicesArgs.push_back(v); }, help);
  };
  CLI::App* boards = services->add_subcommand("boards", "print the boards of this computer: top ten and your entry");
  positional(boards, "BOARD", "only this board (e.g. CarpetRally_Easy_03)");
  dataDir(boards);
  boards->callback([&cl] {
    cl.command = CommandLine::Command::Services;
    cl.servicesCommand = "boards";
  });
  CLI::App* snapshot = services->add_subcommand("snapshot", "move the signed-in player's cloud save as a file");
  snapshot->require_subcommand(1);
  for (const char* name : {"export", "import"}) {
    const bool import = std::string(name) == "import";
    CLI::App* sub =
        snapshot->add_subcommand(name, import ? "make FILE the cloud save, once it reads as a cloud save string"
                                              : "write the cloud save to FILE");
    positional(sub, "FILE", import ? "the cloud save to import" : "the file to write")->required();
    dataDir(sub);
    if (import)
      sub->add_option("--culture", cl.servicesCulture, "number formats the string is read with (default: the locale's)")
          ->type_name("NAME");
    // The callback runs after this loop has ended, so it holds its own copy of the name. The
    // result, "snapshot export" or "snapshot import", has to match the strings compared in
    // runServicesCommand().
    sub->callback([&cl, name = std::string(name)] {
      cl.command = CommandLine::Command::Services;
      cl.servicesCommand = "snapshot " + name;
    });
  }
}

// Returns 0 when done, 1 when refused or failed, and 2 for an unknown culture, a wrong number of
// arguments or an unknown command.
int runServicesCommand(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  // Settled before anything else, so an unknown culture name ends the command before a database or
  // server is touched. byName() gives null for a name it does not know.
  const Culture* culture =
      cl.servicesCulture.empty() ? &Culture::fromEnvironment() : Culture::byName(cl.servicesCulture);
  if (!culture) {
    err << "unknown culture '" << cl.servicesCulture << "'\n";
    return 2;
  }
  const std::string dataFolder = DataFolders::resolve(cl.game.dataDir.empty() ? nullptr : cl.game.dataDir.c_str()).data;
  // A non-empty URL sends the whole command to the server; there is no fall back to the local
  // database when that fails.
  if (const std::string url = chosenServicesUrl(cl.game.servicesUrl, dataFolder); !url.empty()) {
    Remote remote(url, dataFolder, err);
    if (!remote.ok()) return 1;
    // Handled before the argument count is checked, because BOARD may be left out while export and
    // import need exactly one FILE.
    if (cl.servicesCommand == "boards") return remoteBoards(remote, cl.servicesArgs, out);
    if (cl.servicesArgs.size() != 1) {
      err << "expected one FILE\n";
      return 2;
    }
    if (cl.servicesCommand == "snapshot export") return remoteExport(remote, cl.servicesArgs[0], out, err);
    if (cl.servicesCommand == "snapshot import") return remoteImport(remote, cl.servicesArgs[0], *culture, out, err);
    err << "unknown services command '" << cl.servicesCommand << "'\n";
    return 2;
  }
  // Reached only with no server chosen; the same order of checks follows for the local database.
  Tool tool(cl, out, err);
  if (cl.servicesCommand == "boards") return boards(tool, cl.servicesArgs);
  if (cl.servicesArgs.size() != 1) {
    err << "expected one FILE\n";
    return 2;
  }
  if (cl.servicesCommand == "snapshot export") return exportSnapshot(tool, cl.servicesArgs[0]);
  if (cl.servicesCommand == "snapshot import") return importSnapshot(tool, cl.servicesArgs[0], *culture);
  err << "unknown services command '" << cl.servicesCommand << "'\n";
  return 2;
}

}  // namespace cr
