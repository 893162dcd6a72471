/*
 * Answers sign-in, leaderboard and snapshot requests from a database on this device, with the work
 * done on a worker and the answers handed out by poll(). A request captures its arguments and
 * online() on the calling side; its job then uses _db and _workerPlayer, and its answer step uses
 * _player and the waiting sign-ins. The signed-in player is therefore held twice, and each copy
 * must be touched from its own side. Jobs rely on running in the order they were queued: a sign-in
 * or sign-out takes effect for the requests made after it.
 */
#include "platform/sqlite/LocalGameServices.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <tuple>

#include "platform/core/Log.h"

namespace cr {
namespace {

using Outcome = ServicesDatabase::Outcome;

// Busy becomes a timeout, which lets a caller tell a database in use from one that failed;
// outcomes other than Ok and Busy are reported as InternalError. boardStatusOf follows the same
// rule.
SnapshotStatus snapshotStatusOf(Outcome o) {
  switch (o) {
    case Outcome::Ok: return SnapshotStatus::Success;
    case Outcome::Busy: return SnapshotStatus::TimeoutError;
    default: return SnapshotStatus::InternalError;
  }
}

LeaderboardStatus boardStatusOf(Outcome o) {
  switch (o) {
    case Outcome::Ok: return LeaderboardStatus::Success;
    case Outcome::Busy: return LeaderboardStatus::TimeoutError;
    default: return LeaderboardStatus::InternalError;
  }
}

bool validSnapshotName(const std::string& name) {
  // The limit counts bytes, not characters, so a name with accented letters reaches it sooner.
  return !name.empty() && name.size() <= LocalGameServices::kMaxSnapshotNameBytes;
}

DateTime fromUnixMs(int64_t ms) {
  // Zero or less stands for no time at all. Otherwise 1234567 ms becomes 1234 s and 567 ms.
  return ms <= 0 ? DateTime::minValue() : DateTime::fromUnixSeconds(ms / 1000, int(ms % 1000));
}

}  // namespace

LocalGameServices::LocalGameServices(std::string databasePath, const Clock& clock, ServicesDatabase::Options options,
                                     Network* network)
    : _db(std::move(databasePath), options, clock), _network(network) {
  // Opening now sets a damaged file aside at start-up rather than in the middle of a frame; a
  // file that cannot be opened now is tried again by every request.
  _db.ensureOpen();
}

// After the jobs already queued: what was asked for is done.
LocalGameServices::~LocalGameServices() { _worker.finishQueued(); }

std::unique_ptr<LocalGameServices> createLocalGameServices(const std::string& dataFolder, const Clock& clock,
                                                           Network* network) {
  return std::make_unique<LocalGameServices>(dataFolder + "/" + kGameServicesFileName, clock,
                                             ServicesDatabase::Options{}, network);
}

// Tries the USER variable, then the account's entry in the user database, then a fixed name; a
// candidate that cleanPlayerName reduces to nothing passes the turn on, so the result is not
// empty. It runs on the worker (nameAnswered) as well as on the main thread (askForName), which is
// why the lookup uses the reentrant getpwuid_r.
std::string LocalGameServices::defaultPlayerName() {
  if (const char* user = std::getenv("USER")) {
    if (std::string name = cleanPlayerName(user); !name.empty()) return name;
  }
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // getpwuid_r also returns 0 when no entry exists and then leaves `found` null, so both need
  // checking. The name points into `buffer` and has to be copied before returning.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name) {
    if (std::string name = cleanPlayerName(found->pw_name); !name.empty()) return name;
  }
  return "Player";
}

// ---- the worker ----

bool LocalGameServices::waitUntilIdle(std::chrono::milliseconds limit) { return _worker.waitUntilIdle(limit); }

// Answers that the worker finishes while these run, and answers to requests made by these, wait
// for the next poll.
void LocalGameServices::poll() { _worker.poll(); }

// ---- sign-in ----

void LocalGameServices::authenticate(bool silent, std::function<void(SignInStatus)> done) {
  if (!online()) {
    // A server's sign-in fails without a network, whatever this device remembers.
    _worker.request([] { return std::tuple(SignInStatus::InternalError); }, std::move(done));
    return;
  }
  _worker.request(
      [this] {
        // A failed read leaves _workerPlayer as it was. A successful read that finds nobody clears
        // it, and later requests are then refused until a sign-in succeeds.
        std::optional<ServicesDatabase::Player> current;
        const bool ok = _db.currentPlayer(current) == Outcome::Ok;
        if (ok) _workerPlayer = current;
        return std::tuple(ok, current);
      },
      [this, silent, done = std::move(done)](bool ok, std::optional<ServicesDatabase::Player> current) mutable {
        if (!ok) {
          if (done) done(SignInStatus::InternalError);
          return;
        }
        signInAnswered(current, silent, std::move(done));
      });
}

void LocalGameServices::signInAnswered(std::optional<ServicesDatabase::Player> current, bool silent,
                                       std::function<void(SignInStatus)> done) {
  _player = current;
  // Silent sign-in never asks the player; without a profile it fails.
  if (current || silent) {
    if (done) done(current ? SignInStatus::Success : SignInStatus::InternalError);
    return;
  }
  // An empty `done` is queued too, because the length of this list tells whether a prompt is open.
  // With three sign-ins waiting, the first one asks and a single answer finishes all three.
  _waitingForName.push_back(std::move(done));
  if (_waitingForName.size() == 1) askForName();  // else the open prompt answers this one too
}

void LocalGameServices::askForName() {
  // The prompt may keep `reply` longer than this object lives, so the token is checked before
  // `this` is used. The answered flag sits behind a shared_ptr because copies of `reply` must
  // share it.
  std::weak_ptr<bool> alive = _alive;
  auto reply = [this, alive, answered = std::make_shared<bool>(false)](std::optional<std::string> name) {
    if (alive.expired() || *answered) return;  // provider gone, or a second answer
    *answered = true;
    nameAnswered(std::move(name));
  };
  // Without a prompt installed the default name is taken as the player's answer.
  if (_namePrompt) _namePrompt(defaultPlayerName(), reply);
  else reply(defaultPlayerName());
}

void LocalGameServices::nameAnswered(std::optional<std::string> name) {
  // Through the worker even when canceled, so the sign-ins are answered by a poll() and in order.
  _worker.submit([this, name = std::move(name)]() -> Answer {
    if (!name) return [this] { finishSignIn(SignInStatus::Canceled, std::nullopt); };
    std::string clean = cleanPlayerName(*name);
    // A name with nothing usable in it signs in under the default name instead of failing.
    if (clean.empty()) clean = defaultPlayerName();
    ServicesDatabase::Player player;
    if (_db.signInAs(clean, player) != Outcome::Ok)
      return [this] { finishSignIn(SignInStatus::InternalError, std::nullopt); };
    // Set here on the worker, so jobs queued behind this one already act for the new player, while
    // _player follows when poll() runs finishSignIn.
    _workerPlayer = player;
    return [this, player] { finishSignIn(SignInStatus::Success, player); };
  });
}

void LocalGameServices::finishSignIn(SignInStatus status, std::optional<ServicesDatabase::Player> player) {
  if (player) _player = player;
  std::vector<std::function<void(SignInStatus)>> waiting;
  // Emptied before the callbacks run, so the next sign-in without a profile finds itself first in
  // the list and opens a new prompt. A failed or canceled sign-in leaves _player unchanged.
  waiting.swap(_waitingForName);
  for (auto& done : waiting)
    if (done) done(status);
}

void LocalGameServices::signOut() {
  // The main thread's copy is cleared at once, the worker's in its turn: a score reported just
  // before the sign-out is still stored for the player who made it.
  _player.reset();
  _worker.submit([this]() -> Answer {
    _workerPlayer.reset();
    _db.signOut();
    return nullptr;
  });
}

// ---- leaderboards ----

void LocalGameServices::reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  // online() is evaluated in the capture, on the calling side when the request is made. The job
  // does not ask again, so a connection lost while it waits in the queue does not refuse the
  // score.
  _worker.request(
      [this, on = online(), score, boardId] {
        bool ok = false;
        // Lap times are positive whole milliseconds; anything else (a NaN time's sentinel) is refused.
        if (on && _workerPlayer && score > 0 && !boardId.empty() && boardId.size() <= kMaxBoardIdBytes) {
          // The database call needs somewhere to put this, but it is not passed on: `done` hears
          // whether the report succeeded, not whether the score was better.
          bool improved = false;
          ok = _db.reportScore(_workerPlayer->id, boardId, score, improved) == Outcome::Ok;
        }
        return std::tuple(ok);
      },
      std::move(done));
}

void LocalGameServices::showLeaderboard(const std::string& boardId) {
  // Through the worker, so the screen opens after the reports made before it are stored.
  _worker.request([] { return std::tuple(); },
                  [this, boardId] {
                    // An empty id stands for all boards, which is how showAllLeaderboards uses
                    // this.
                    if (_boardScreen) _boardScreen(boardId);
                    else
                      log::info(boardId.empty() ? std::string("all leaderboards: no board screen is attached")
                                                : "leaderboard " + boardId + ": no board screen is attached");
                  });
}

void LocalGameServices::showAllLeaderboards() { showLeaderboard(""); }

void LocalGameServices::loadLeaderboard(const std::string& boardId, int maxEntries,
                                        std::function<void(LeaderboardStatus, LeaderboardPage)> done) {
  _worker.request(
      [this, on = online(), boardId, maxEntries] {
        LeaderboardPage page{boardId};
        // The status left standing when no player is signed in. The checks run from network to
        // arguments to player, so a bad board id is reported as BadInputError even while signed
        // out.
        LeaderboardStatus status = LeaderboardStatus::AuthenticationError;
        if (!on) status = LeaderboardStatus::TimeoutError;
        else if (boardId.empty() || boardId.size() > kMaxBoardIdBytes) status = LeaderboardStatus::BadInputError;
        else if (_workerPlayer) status = boardStatusOf(_db.loadBoard(boardId, maxEntries, _workerPlayer->id, page));
        // Drops whatever a failed load had filled in; the board id stays, so the caller can tell
        // which request failed.
        if (status != LeaderboardStatus::Success) page = LeaderboardPage{boardId};
        return std::tuple(status, std::move(page));
      },
      std::move(done));
}

void LocalGameServices::loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) {
  // The list travels with the request: the worker never reads a member the main thread may set.
  _worker.request(
      [this, on = online(), boards = _gameBoards]() mutable {
        std::vector<LeaderboardPage> pages;
        LeaderboardStatus status = on ? LeaderboardStatus::AuthenticationError : LeaderboardStatus::TimeoutError;
        // A list set by the game limits the load to those boards; without one, loadAllBoards
        // chooses them. The job owns its copy of the list, so it can be moved from, which is what
        // `mutable` is for.
        if (on && _workerPlayer)
          status = boardStatusOf(boards ? _db.loadBoards(_workerPlayer->id, std::move(*boards), pages)
                                        : _db.loadAllBoards(_workerPlayer->id, pages));
        if (status != LeaderboardStatus::Success) pages.clear();
        return std::tuple(status, std::move(pages));
      },
      std::move(done));
}

void LocalGameServices::loadEntryReplay(const std::string&, int64_t,
                                        std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) {
  _worker.request([] { return std::tuple(LeaderboardStatus::InternalError, std::vector<uint8_t>()); }, std::move(done));
}

// ---- snapshots ----

SnapshotHandle LocalGameServices::handleOf(const std::string& name, const ServicesDatabase::Snapshot& s) const {
  // Must run on the worker, since it reads _workerPlayer. The owner id lets readSnapshot and
  // commitSnapshot refuse the handle once somebody else has signed in, and commitSnapshot hands
  // the revision back to the database.
  return SnapshotHandle{name,
                        s.description,
                        true,
                        fromUnixMs(s.modifiedUnixMs),
                        s.playedTimeMs,
                        s.revision,
                        _workerPlayer ? _workerPlayer->id : 0};
}

void LocalGameServices::openSnapshot(const std::string& name,
                                     std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  // One copy lives on this device, so opening has no versions to reconcile; conflicts between
  // handles opened on the same snapshot are resolved when they commit (commitSnapshot).
  _worker.request(
      [this, on = online(), name] {
        // Without a successful read the caller gets back a handle made from the name alone.
        SnapshotHandle handle{name};
        SnapshotStatus status = SnapshotStatus::AuthenticationError;
        if (!on) {
          status = SnapshotStatus::TimeoutError;
        } else if (!validSnapshotName(name)) {
          status = SnapshotStatus::BadInputError;
        } else if (_workerPlayer) {
          ServicesDatabase::Snapshot s;
          status = snapshotStatusOf(_db.readSnapshot(_workerPlayer->id, name, s));
          if (status == SnapshotStatus::Success) handle = handleOf(name, s);
        }
        return std::tuple(status, std::move(handle));
      },
      std::move(done));
}

void LocalGameServices::readSnapshot(const SnapshotHandle& h,
                                     std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) {
  _worker.request(
      [this, on = online(), h] {
        std::vector<uint8_t> bytes;
        // Also the answer for a handle of another player: opened as player 1 and read after player
        // 2 signs in, it fails here without a database read.
        SnapshotStatus status = SnapshotStatus::AuthenticationError;
        if (!on) {
          status = SnapshotStatus::TimeoutError;
        } else if (!h.valid || !validSnapshotName(h.name)) {
          status = SnapshotStatus::BadInputError;
        } else if (_workerPlayer && h.ownerId == _workerPlayer->id) {  // a handle of another player reads nothing
          ServicesDatabase::Snapshot s;
          // Reads by name again, because a handle carries no bytes. The caller gets what is stored
          // now, which may be newer than what it opened.
          status = snapshotStatusOf(_db.readSnapshot(_workerPlayer->id, h.name, s));
          if (status == SnapshotStatus::Success) bytes = std::move(s.data);  // never committed: no bytes
        }
        return std::tuple(status, std::move(bytes));
      },
      std::move(done));
}

void LocalGameServices::commitSnapshot(const SnapshotHandle& h, const std::string& description,
                                       std::vector<uint8_t> bytes,
                                       std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  _worker.request(
      [this, on = online(), h, description, bytes = std::move(bytes)] {
        // A commit that fails before anything is stored gives the caller its own handle back
        // unchanged.
        SnapshotHandle result = h;
        SnapshotStatus status = SnapshotStatus::AuthenticationError;
        if (!on) {
          status = SnapshotStatus::TimeoutError;
        } else if (!h.valid || !validSnapshotName(h.name) || description.size() > kMaxDescriptionBytes ||
                   bytes.size() > kMaxSnapshotBytes) {
          status = SnapshotStatus::BadInputError;
        } else if (_workerPlayer && h.ownerId == _workerPlayer->id) {  // never one player's save over another's
          ServicesDatabase::Snapshot stored;
          // Success of the call and storage of these bytes are separate answers: the database can
          // work correctly and still prefer the version it already has.
          bool kept = false;
          status = snapshotStatusOf(_db.commitSnapshot(_workerPlayer->id, h.name, description, bytes, h.playedTimeMs,
                                                       h.revision, stored, kept));
          if (status == SnapshotStatus::Success) {
            // Built from what the database returned instead of from `h`, so the revision and play
            // time are the current ones. The caller receives this handle even when its own bytes
            // were not kept, together with the InternalError set below.
            result = handleOf(h.name, stored);
            if (!kept) {
              // Not stored: reporting success would tell the player a save happened that did not.
              log::warning("snapshot " + h.name +
                           ": a version with a longer play time was committed meanwhile and is kept");
              status = SnapshotStatus::InternalError;
            }
          }
        }
        return std::tuple(status, std::move(result));
      },
      std::move(done));
}

}  // namespace cr
