#pragma once
// The local game-services state in one SQLite file: player profiles, the signed-in player,
// saved-game snapshots per player and the best score per player and board.
//
// Every change is one transaction, so a crash or a power cut (with syncToDisk) leaves the state of
// before or after a request, never half of one. A file that is not a database or fails its check
// is damaged: it is renamed to path + ".bad-" + the UTC date and time (yyyyMMdd-HHmmss, "-N" added
// when taken; its "-wal" companion beside it), one log line says so, and a fresh database starts.
// A file held locked by another connection is not damaged: the call fails with Busy and the next
// call tries again. Every method opens the file first when it is not open.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Clock.h"
#include "platform/services/GameServices.h"
#include "platform/sqlite/SqliteDatabase.h"

namespace cr {

class ServicesDatabase {
 public:
  using Outcome = SqliteDatabase::Outcome;
  static constexpr int kSchemaVersion = 1;

  struct Options {
    bool syncToDisk = true;  // fsync every commit (synchronous=FULL); off: OS buffers decide
    int busyTimeoutMs = 50;  // wait for another connection's lock; the main thread waits this long
  };

  struct Player {
    int64_t id = 0;
    std::string name;
  };

  struct Snapshot {
    bool exists = false;
    std::string description;
    std::vector<uint8_t> data;
    int64_t modifiedUnixMs = 0;
    int64_t playedTimeMs = 0;
    int64_t revision = 0;  // 1 after the first commit, +1 per commit
  };

  ServicesDatabase(std::string path, Options options, const Clock& clock);

  Outcome ensureOpen();
  void close() { _db.close(); }
  const std::string& path() const { return _path; }
  // Where the last damaged file went; empty when none was set aside.
  const std::string& setAsidePath() const { return _setAsidePath; }

  // The player marked signed in, if any.
  Outcome currentPlayer(std::optional<Player>& out);
  // The profile of that name (created when new) becomes the signed-in player.
  Outcome signInAs(const std::string& name, Player& out);
  Outcome signOut();

  Outcome readSnapshot(int64_t playerId, const std::string& name, Snapshot& out);
  // Stores the version unless the stored one changed since baseRevision and carries a longer play
  // time: then the stored one is kept (kept = false). `stored` is the version in the file after.
  Outcome commitSnapshot(int64_t playerId, const std::string& name, const std::string& description,
                         const std::vector<uint8_t>& data, int64_t playedTimeMs, int64_t baseRevision, Snapshot& stored,
                         bool& kept);

  // Keeps the lower of the stored and the reported score; improved tells whether it changed.
  Outcome reportScore(int64_t playerId, const std::string& boardId, int64_t score, bool& improved);
  Outcome loadBoard(const std::string& boardId, int maxEntries, int64_t playerId, LeaderboardPage& out);
  // Every board with a score in the file (the services tool lists foreign ones too).
  Outcome loadAllBoards(int64_t playerId, std::vector<LeaderboardPage>& out);
  // The boards among boardIds that hold a score, in id order: one indexed look-up per board, so
  // the time does not grow with whatever else the file holds.
  Outcome loadBoards(int64_t playerId, std::vector<std::string> boardIds, std::vector<LeaderboardPage>& out);

 private:
  Outcome openAndPrepare();
  Outcome configure();
  void setAside(const std::string& problem);
  // Runs body in one write transaction; a failed body or commit rolls everything back.
  Outcome inTransaction(const std::function<Outcome()>& body);
  // Passes an outcome through; a damaged file found mid-run is set aside before the next call.
  Outcome checked(Outcome o);
  Outcome stepDone(SqliteDatabase::Statement& s);
  int64_t nowUnixMs() const;
  std::string stamp() const;

  std::string _path;
  Options _options;
  const Clock& _clock;
  SqliteDatabase _db;
  std::string _setAsidePath;
  // Why the last open failed when SQLite itself did not say (the integrity check's verdict, a
  // newer schema), for the log line.
  std::string _problem;
  bool _openFailureLogged = false;
};

}  // namespace cr
