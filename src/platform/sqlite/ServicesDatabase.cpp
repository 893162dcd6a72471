/*
 * Turns each request for a player, a snapshot or a board into SQL on one connection and reports
 * how it went as an Outcome. A request first passes through ensureOpen(), which returns at once on
 * an open connection and otherwise opens, checks and, where needed, builds the file. Work of
 * several statements that writes runs inside inTransaction(), and results go out through
 * checked(), which moves a file found damaged out of the way and closes it, so that the next
 * request starts afresh. Requests share the connection and the pending problem text without a
 * lock, so calls must come one at a time.
 */
#include "platform/sqlite/ServicesDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/SetAside.h"

namespace cr {
namespace {

using Statement = SqliteDatabase::Statement;

// Scores: one row per player and board, the best (lowest) only. Snapshots belong to a player, so
// a second local profile never reads the first one's cloud copy.
constexpr SqliteDatabase::Sql kSchema =
    "CREATE TABLE IF NOT EXISTS players("
    "  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, created_unix_ms INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS signed_in("
    "  only_row INTEGER PRIMARY KEY CHECK (only_row = 1),"
    "  player_id INTEGER NOT NULL REFERENCES players(id));"
    "CREATE TABLE IF NOT EXISTS snapshots("
    "  player_id INTEGER NOT NULL REFERENCES players(id), name TEXT NOT NULL,"
    "  description TEXT NOT NULL, data BLOB NOT NULL, modified_unix_ms INTEGER NOT NULL,"
    "  played_ms INTEGER NOT NULL, revision INTEGER NOT NULL, PRIMARY KEY (player_id, name));"
    "CREATE TABLE IF NOT EXISTS scores("
    "  board_id TEXT NOT NULL, player_id INTEGER NOT NULL REFERENCES players(id),"
    "  score INTEGER NOT NULL, achieved_unix_ms INTEGER NOT NULL, PRIMARY KEY (board_id, player_id));"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board_id, score, achieved_unix_ms);"
    "PRAGMA user_version = 1;";  // = kSchemaVersion

// Top entries of a board: equal scores share a rank; among them the earlier time comes first.
constexpr SqliteDatabase::Sql kTopOfBoard =
    "SELECT p.name, s.score, s.player_id, RANK() OVER (ORDER BY s.score) FROM scores s"
    " JOIN players p ON p.id = s.player_id WHERE s.board_id = ?1"
    " ORDER BY s.score, s.achieved_unix_ms, s.player_id LIMIT ?2";

// The rank is the number of strictly lower scores plus one, which agrees with RANK() in
// kTopOfBoard: with scores 50, 60, 60 and 70, both 60s get 2 and the 70 gets 4. A player without a
// score on the board yields no row.
constexpr SqliteDatabase::Sql kPlayerOnBoard =
    "SELECT p.name, s.score,"
    " (SELECT COUNT(*) FROM scores b WHERE b.board_id = s.board_id AND b.score < s.score) + 1,"
    " (SELECT COUNT(*) FROM scores c WHERE c.board_id = s.board_id)"
    " FROM scores s JOIN players p ON p.id = s.player_id WHERE s.board_id = ?1 AND s.player_id = ?2";

constexpr SqliteDatabase::Sql kBoardSize = "SELECT COUNT(*) FROM scores WHERE board_id = ?1";

// Pads to two digits, so 7 gives "07" and 12 stays "12"; it expects a value that is not negative.
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// Touches no file: opening waits for the first ensureOpen(). The clock is kept by reference and
// must outlive this object.
ServicesDatabase::ServicesDatabase(std::string path, Options options, const Clock& clock)
    : _path(std::move(path)), _options(options), _clock(clock) {}

// Whole seconds are scaled first and the millisecond part added, so 12 s and 345 ms become 12345.
int64_t ServicesDatabase::nowUnixMs() const {
  const DateTime t = _clock.nowUtc();
  return t.toUnixSeconds() * 1000 + t.millisecond;
}

// The fixed width of month, day and time makes names sort by age: five past nine and two seconds
// ends in "-090502".
std::string ServicesDatabase::stamp() const {
  const DateTime t = _clock.nowUtc();
  return std::to_string(t.year) + twoDigits(t.month) + twoDigits(t.day) + "-" + twoDigits(t.hour) +
         twoDigits(t.minute) + twoDigits(t.second);
}

// Callers get Ok, Busy or another failure from here but not Damaged, so they can return the
// outcome as it is without passing it to checked().
ServicesDatabase::Outcome ServicesDatabase::ensureOpen() {
  if (_db.isOpen()) return Outcome::Ok;
  Outcome o = openAndPrepare();
  // Only one retry: if the file could not be moved, the second open meets the same damage, and
  // that ends as Failed below instead of looping.
  if (o == Outcome::Damaged) {
    setAside("is damaged (" + (_problem.empty() ? _db.lastError() : _problem) + ")");
    // Cleared so that a failure of the second open is not logged with the first file's verdict.
    _problem.clear();
    o = openAndPrepare();
  }
  if (o != Outcome::Ok) {
    // One line until it works again: a locked file would otherwise log on every request.
    const std::string why = !_problem.empty()          ? _problem
                            : !_db.lastError().empty() ? _db.lastError()
                                                       : "no reason given";
    if (!_openFailureLogged)
      log::error("game-services database " + _path + " cannot be used (" + why + "); requests fail until it can");
    _openFailureLogged = true;
    _problem.clear();
    _db.close();
    return o == Outcome::Damaged ? Outcome::Failed : o;
  }
  _openFailureLogged = false;
  return Outcome::Ok;
}

// A connection that opened but failed its set-up is closed again, because ensureOpen() takes an
// open connection as fully prepared.
ServicesDatabase::Outcome ServicesDatabase::openAndPrepare() {
  Outcome o = _db.open(_path, _options.busyTimeoutMs);
  if (o == Outcome::Ok) o = configure();
  if (o != Outcome::Ok) _db.close();
  return o;
}

ServicesDatabase::Outcome ServicesDatabase::configure() {
  // WAL: a commit appends to the log and a reader never waits for a writer; with FULL every
  // commit is on disk when it returns. The first statement also reads the header, so a file
  // that is no database fails here with Damaged.
  if (Outcome o = _db.exec("PRAGMA journal_mode = WAL"); o != Outcome::Ok) return o;
  Outcome o = _db.exec(_options.syncToDisk ? SqliteDatabase::Sql("PRAGMA synchronous = FULL")
                                           : SqliteDatabase::Sql("PRAGMA synchronous = OFF"));
  // SQLite holds this setting per connection and ignores a change inside a transaction, so it is
  // made on each open and before the schema transaction begins.
  if (o == Outcome::Ok) o = _db.exec("PRAGMA foreign_keys = ON");
  if (o != Outcome::Ok) return o;
  // The argument stops the check at the first problem found; a sound file gives the single row
  // "ok". Getting no row without an error counts as damage too.
  Statement check = _db.prepare("PRAGMA quick_check(1)");
  if (!check.step()) return check.outcome() == Outcome::Ok ? Outcome::Damaged : check.outcome();
  if (const std::string verdict = check.columnText(0); verdict != "ok") {
    _problem = "integrity check: " + verdict;
    return Outcome::Damaged;
  }
  // A file just created reports 0 here, so it goes past both version tests and gets the schema at
  // the end.
  Statement version = _db.prepare("PRAGMA user_version");
  if (!version.step()) return version.outcome() == Outcome::Ok ? Outcome::Failed : version.outcome();
  const int64_t schema = version.columnInt(0);
  // Failed rather than Damaged, since Damaged would make ensureOpen() move a good file away and
  // start an empty one.
  if (schema > kSchemaVersion) {
    _problem = "it was written by a newer version of the game (schema " + std::to_string(schema) +
               ", this one reads up to " + std::to_string(kSchemaVersion) + ") and is left as it is";
    return Outcome::Failed;
  }
  // A database of this version that holds every table and index has nothing to add: the open
  // then commits nothing, so starting the game costs no write and no sync to disk.
  if (schema == kSchemaVersion) {
    // Five names: four tables and one index. With any of them absent the code falls through to
    // kSchema, whose IF NOT EXISTS clauses add just what is lacking.
    Statement have = _db.prepare(
        "SELECT count(*) FROM sqlite_master WHERE name IN ('players', 'signed_in', 'snapshots', 'scores', "
        "'scores_by_rank')");
    if (have.step() && have.columnInt(0) == 5) return Outcome::Ok;
  }
  // The version number is part of the same transaction as the tables, so an interrupted set-up
  // leaves neither.
  return inTransaction([&] { return _db.exec(kSchema); });
}

void ServicesDatabase::setAside(const std::string& problem) {
  // Closed first, so that the connection no longer holds the files when they are renamed.
  _db.close();
  // Never delete a damaged file: it may still hold a player's scores someone can recover.
  const SetAsideResult moved = setAsideFile(_path, stamp());
  std::string line = "game-services database " + _path + " " + problem;
  if (moved.ok) {
    _setAsidePath = moved.target;
    // SQLite looks for the log under the database's own name plus "-wal". Renamed alike, it keeps
    // its recent commits with the old file; left behind, it would lie next to the new database.
    if (pathExists(_path + "-wal")) std::rename((_path + "-wal").c_str(), (moved.target + "-wal").c_str());
    std::remove((_path + "-shm").c_str());  // only an index of the log, rebuilt on open
    line += "; it is kept as " + moved.target + " and a new database is started";
  } else {
    line += std::string("; it could not be moved aside (") + std::strerror(moved.error) + ")";
  }
  log::error(line);
}

// The body must return its failures as an Outcome, since that alone decides between commit and
// rollback. A failed BEGIN returns directly, with nothing to undo.
ServicesDatabase::Outcome ServicesDatabase::inTransaction(const std::function<Outcome()>& body) {
  // IMMEDIATE takes the write lock at once, so a busy file fails before any work is done.
  if (Outcome o = _db.exec("BEGIN IMMEDIATE"); o != Outcome::Ok) return o;
  Outcome o = body();
  if (o == Outcome::Ok) o = _db.exec("COMMIT");
  // Covers a failed COMMIT as well, which can leave the transaction open and make the next BEGIN
  // fail.
  if (o != Outcome::Ok) _db.rollbackAfterFailure();
  return o;
}

// Called once the transaction is over, because setting the file aside closes the connection.
ServicesDatabase::Outcome ServicesDatabase::checked(Outcome o) {
  if (o == Outcome::Damaged) {
    setAside("was found damaged (" + _db.lastError() + ")");
    return Outcome::Failed;  // this request fails; the next one opens a fresh file
  }
  return o;
}

// Runs a statement whose rows do not matter to its end. One that could not be prepared must not
// pass for success, so it gives Failed even when no error was recorded.
ServicesDatabase::Outcome ServicesDatabase::stepDone(Statement& s) {
  if (!s.valid()) return _db.lastOutcome() == Outcome::Ok ? Outcome::Failed : _db.lastOutcome();
  while (s.step()) {
  }
  return s.outcome();
}

// ---- players ----

ServicesDatabase::Outcome ServicesDatabase::currentPlayer(std::optional<Player>& out) {
  out.reset();
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  Statement s =
      _db.prepare("SELECT p.id, p.name FROM signed_in i JOIN players p ON p.id = i.player_id WHERE i.only_row = 1");
  if (!s.valid()) return checked(_db.lastOutcome());
  // No row means nobody is signed in: the answer is Ok with an empty `out`, which differs from a
  // failure only by the outcome.
  if (s.step()) out = Player{s.columnInt(0), s.columnText(1)};
  return checked(s.outcome());
}

// Adding the profile, finding its id and marking it signed in succeed or fail together. A known
// name keeps its row, and with it the id its scores and snapshots hang on. `out` is filled before
// the commit, so it counts only when the result is Ok.
ServicesDatabase::Outcome ServicesDatabase::signInAs(const std::string& name, Player& out) {
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  return checked(inTransaction([&] {
    Statement add =
        _db.prepare("INSERT INTO players(name, created_unix_ms) VALUES (?1, ?2) ON CONFLICT(name) DO NOTHING");
    add.bind(1, name);
    add.bind(2, nowUnixMs());
    if (Outcome o = stepDone(add); o != Outcome::Ok) return o;
    Statement find = _db.prepare("SELECT id FROM players WHERE name = ?1");
    find.bind(1, name);
    if (!find.step()) return find.outcome() == Outcome::Ok ? Outcome::Failed : find.outcome();
    out = Player{find.columnInt(0), name};
    // The key is fixed at 1, so a second sign-in replaces the first player instead of adding a
    // row.
    Statement mark = _db.prepare(
        "INSERT INTO signed_in(only_row, player_id) VALUES (1, ?1)"
        " ON CONFLICT(only_row) DO UPDATE SET player_id = excluded.player_id");
    mark.bind(1, out.id);
    return stepDone(mark);
  }));
}

ServicesDatabase::Outcome ServicesDatabase::signOut() {
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  return checked(_db.exec("DELETE FROM signed_in"));
}

// ---- snapshots ----

ServicesDatabase::Outcome ServicesDatabase::readSnapshot(int64_t playerId, const std::string& name, Snapshot& out) {
  // A name with no snapshot is not an error: the result is Ok and `exists` stays false.
  out = Snapshot{};
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  Statement s = _db.prepare(
      "SELECT description, data, modified_unix_ms, played_ms, revision FROM snapshots"
      " WHERE player_id = ?1 AND name = ?2");
  if (!s.valid()) return checked(_db.lastOutcome());
  s.bind(1, playerId);
  s.bind(2, name);
  if (s.step()) out = Snapshot{true, s.columnText(0), s.columnBlob(1), s.columnInt(2), s.columnInt(3), s.columnInt(4)};
  return checked(s.outcome());
}

ServicesDatabase::Outcome ServicesDatabase::commitSnapshot(int64_t playerId, const std::string& name,
                                                           const std::string& description,
                                                           const std::vector<uint8_t>& data, int64_t playedTimeMs,
                                                           int64_t baseRevision, Snapshot& stored, bool& kept) {
  kept = false;
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  // The stored version is read under the write lock already held, so no other connection can
  // change it between the comparison and the write.
  return checked(inTransaction([&] {
    Statement cur = _db.prepare(
        "SELECT description, modified_unix_ms, played_ms, revision FROM snapshots WHERE player_id = ?1 AND name = ?2");
    cur.bind(1, playerId);
    cur.bind(2, name);
    Snapshot before;
    if (cur.step())
      before = Snapshot{true, cur.columnText(0), {}, cur.columnInt(1), cur.columnInt(2), cur.columnInt(3)};
    // Without this test a failed read would look like a missing snapshot, and the write would go
    // ahead without the conflict check.
    if (cur.outcome() != Outcome::Ok) return cur.outcome();
    // A conflict: someone committed after this handle was opened. The longer play time wins; on a
    // tie the newer commit (this one) does.
    if (before.exists && before.revision != baseRevision && before.playedTimeMs > playedTimeMs) {
      // Say revision 5 with play time 9000 is stored and the handle was based on 4: a commit with
      // 8000 ends here and changes nothing, while one with 9000 goes on and becomes revision 6.
      // The data was not read, so `stored` carries none.
      stored = before;
      return Outcome::Ok;
    }
    // With nothing stored before, the old revision is 0 and the first commit gets 1.
    stored = Snapshot{true, description, {}, nowUnixMs(), playedTimeMs, before.revision + 1};
    Statement put = _db.prepare(
        "INSERT INTO snapshots(player_id, name, description, data, modified_unix_ms, played_ms, revision)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(player_id, name) DO UPDATE SET"
        " description = excluded.description, data = excluded.data, modified_unix_ms = excluded.modified_unix_ms,"
        " played_ms = excluded.played_ms, revision = excluded.revision");
    put.bind(1, playerId);
    put.bind(2, name);
    put.bind(3, description);
    put.bindBlob(4, data);
    put.bind(5, stored.modifiedUnixMs);
    put.bind(6, playedTimeMs);
    put.bind(7, stored.revision);
    kept = true;
    return stepDone(put);
  }));
}

// ---- leaderboards ----

ServicesDatabase::Outcome ServicesDatabase::reportScore(int64_t playerId, const std::string& boardId, int64_t score,
                                                        bool& improved) {
  improved = false;
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  // One statement is its own transaction; the WHERE keeps a worse or equal score from replacing
  // the stored one (and its date).
  Statement s = _db.prepare(
      "INSERT INTO scores(board_id, player_id, score, achieved_unix_ms) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT(board_id, player_id) DO UPDATE SET score = excluded.score,"
      " achieved_unix_ms = excluded.achieved_unix_ms WHERE excluded.score < scores.score");
  if (!s.valid()) return checked(_db.lastOutcome());
  s.bind(1, boardId);
  s.bind(2, playerId);
  s.bind(3, score);
  s.bind(4, nowUnixMs());
  // changes() reports on the latest insert, update or delete of the connection, so it has to be
  // asked before another write. With 5000 stored, 4800 gives 1 and 5000 gives 0; a first score
  // also gives 1.
  const Outcome o = checked(stepDone(s));
  if (o == Outcome::Ok) {
    Statement changes = _db.prepare("SELECT changes()");
    improved = changes.step() && changes.columnInt(0) > 0;
  }
  return o;
}

ServicesDatabase::Outcome ServicesDatabase::loadBoard(const std::string& boardId, int maxEntries, int64_t playerId,
                                                      LeaderboardPage& out) {
  out = LeaderboardPage{boardId};
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  Statement size = _db.prepare(kBoardSize);
  if (!size.valid()) return checked(_db.lastOutcome());
  size.bind(1, boardId);
  if (size.step()) out.entryCount = size.columnInt(0);
  if (size.outcome() != Outcome::Ok) return checked(size.outcome());
  Statement top = _db.prepare(kTopOfBoard);
  top.bind(1, boardId);
  // SQLite reads a negative LIMIT as no limit, so a negative count is turned into 0, which lists
  // no entries.
  top.bind(2, int64_t(maxEntries < 0 ? 0 : maxEntries));
  while (top.step())
    out.top.push_back({top.columnInt(3), top.columnText(0), top.columnInt(1), top.columnInt(2) == playerId});
  if (top.outcome() != Outcome::Ok) return checked(top.outcome());
  Statement mine = _db.prepare(kPlayerOnBoard);
  mine.bind(1, boardId);
  mine.bind(2, playerId);
  // Looked up separately from the top list, so the player's own rank is found even when it lies
  // beyond maxEntries.
  if (mine.step()) out.localPlayer = LeaderboardEntry{mine.columnInt(2), mine.columnText(0), mine.columnInt(1), true};
  return checked(mine.outcome());
}

ServicesDatabase::Outcome ServicesDatabase::loadBoards(int64_t playerId, std::vector<std::string> boardIds,
                                                       std::vector<LeaderboardPage>& out) {
  out.clear();
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  // Sorting gives the id order and puts duplicates side by side, which unique() needs: b, a, b
  // becomes a, b.
  std::sort(boardIds.begin(), boardIds.end());
  boardIds.erase(std::unique(boardIds.begin(), boardIds.end()), boardIds.end());
  for (const std::string& id : boardIds) {
    LeaderboardPage page;
    if (Outcome o = loadBoard(id, 1, playerId, page); o != Outcome::Ok) {
      // Pages already gathered are dropped, so a failure does not hand out a partial list.
      out.clear();
      return o;
    }
    if (page.entryCount > 0) out.push_back(std::move(page));
  }
  return Outcome::Ok;
}

ServicesDatabase::Outcome ServicesDatabase::loadAllBoards(int64_t playerId, std::vector<LeaderboardPage>& out) {
  out.clear();
  if (Outcome o = ensureOpen(); o != Outcome::Ok) return o;
  Statement boards = _db.prepare("SELECT DISTINCT board_id FROM scores ORDER BY board_id");
  if (!boards.valid()) return checked(_db.lastOutcome());
  // The ids are collected before any board is loaded, so the listing query has run to its end when
  // loadBoard() starts its own.
  std::vector<std::string> ids;
  while (boards.step()) ids.push_back(boards.columnText(0));
  if (boards.outcome() != Outcome::Ok) return checked(boards.outcome());
  for (const std::string& id : ids) {
    LeaderboardPage page;
    if (Outcome o = loadBoard(id, 1, playerId, page); o != Outcome::Ok) {
      out.clear();
      return o;
    }
    // No test for an empty board is needed here, as each id was taken from a row in scores.
    out.push_back(std::move(page));
  }
  return Outcome::Ok;
}

}  // namespace cr
