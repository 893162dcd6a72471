#include "platform/sqlite/LocalGameServices.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace cr {
namespace {

using Outcome = ServicesDatabase::Outcome;

SnapshotStatus snapshotStatusOf(Outcome o) {
  switch (o) {
    case Outcome::Ok:
      return SnapshotStatus::Success;
    case Outcome::Busy:
      return SnapshotStatus::TimeoutError;
    default:
      return SnapshotStatus::InternalError;
  }
}

LeaderboardStatus boardStatusOf(Outcome o) {
  switch (o) {
    case Outcome::Ok:
      return LeaderboardStatus::Success;
    case Outcome::Busy:
      return LeaderboardStatus::TimeoutError;
    default:
      return LeaderboardStatus::InternalError;
  }
}

bool validSnapshotName(const std::string& name) {
  return !name.empty() && name.size() <= LocalGameServices::kMaxSnapshotNameBytes;
}

DateTime fromUnixMs(int64_t ms) {
  return ms <= 0 ? DateTime::minValue() : DateTime::fromUnixSeconds(ms / 1000, int(ms % 1000));
}

}  // namespace

LocalGameServices::LocalGameServices(std::string databasePath, const Clock& clock, ServicesDatabase::Options options)
    : _db(std::move(databasePath), options, clock) {
  // Opening now sets a damaged file aside at start-up rather than in the middle of a frame; a
  // file that cannot be opened now is tried again by every request.
  _db.ensureOpen();
}

LocalGameServices::~LocalGameServices() = default;

std::unique_ptr<LocalGameServices> createLocalGameServices(const std::string& dataFolder, const Clock& clock) {
  return std::make_unique<LocalGameServices>(dataFolder + "/" + kGameServicesFileName, clock);
}

std::string LocalGameServices::cleanPlayerName(std::string_view name) {
  std::string out;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  if (out.size() > kMaxNameBytes) {
    std::size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    out.resize(cut);
    out = out.substr(0, out.find_last_not_of(' ') + 1);
  }
  return out;
}

std::string LocalGameServices::defaultPlayerName() {
  if (const char* user = std::getenv("USER")) {
    if (std::string name = cleanPlayerName(user); !name.empty()) return name;
  }
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name) {
    if (std::string name = cleanPlayerName(found->pw_name); !name.empty()) return name;
  }
  return "Player";
}

void LocalGameServices::poll() {
  // Requests made by the answers below wait for the next poll.
  std::vector<std::function<void()>> now;
  now.swap(_queue);
  for (auto& job : now) job();
}

// ---- sign-in ----

void LocalGameServices::authenticate(bool silent, std::function<void(SignInStatus)> done) {
  _queue.push_back([this, silent, done = std::move(done)]() mutable { signInJob(silent, std::move(done)); });
}

void LocalGameServices::signInJob(bool silent, std::function<void(SignInStatus)> done) {
  auto answer = [&](SignInStatus s) {
    if (done) done(s);
  };
  std::optional<ServicesDatabase::Player> current;
  if (_db.currentPlayer(current) != Outcome::Ok) return answer(SignInStatus::InternalError);
  if (current) {
    _player = current;
    return answer(SignInStatus::Success);
  }
  _player.reset();
  // Silent sign-in never asks the player; without a profile it fails.
  if (silent) return answer(SignInStatus::InternalError);
  _waitingForName.push_back(std::move(done));
  if (_waitingForName.size() > 1) return;  // the open prompt answers this one too
  const std::string suggested = defaultPlayerName();
  std::weak_ptr<bool> alive = _alive;
  auto reply = [this, alive, answered = std::make_shared<bool>(false)](std::optional<std::string> name) {
    if (alive.expired() || *answered) return;  // provider gone, or a second answer
    *answered = true;
    _queue.push_back([this, name = std::move(name)]() mutable { nameAnswered(std::move(name)); });
  };
  if (_namePrompt)
    _namePrompt(suggested, reply);
  else
    reply(suggested);
}

void LocalGameServices::nameAnswered(std::optional<std::string> name) {
  std::vector<std::function<void(SignInStatus)>> waiting;
  waiting.swap(_waitingForName);
  SignInStatus status = SignInStatus::Canceled;
  if (name) {
    std::string clean = cleanPlayerName(*name);
    if (clean.empty()) clean = defaultPlayerName();
    ServicesDatabase::Player player;
    status = SignInStatus::InternalError;
    if (_db.signInAs(clean, player) == Outcome::Ok) {
      _player = player;
      status = SignInStatus::Success;
    }
  }
  for (auto& done : waiting)
    if (done) done(status);
}

void LocalGameServices::signOut() {
  _player.reset();
  _db.signOut();
}

// ---- leaderboards ----

void LocalGameServices::reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  _queue.push_back([this, score, boardId, done = std::move(done)] {
    bool ok = false;
    // Lap times are positive whole milliseconds; anything else (a NaN time's sentinel) is refused.
    if (_player && score > 0 && !boardId.empty() && boardId.size() <= kMaxBoardIdBytes) {
      bool improved = false;
      ok = _db.reportScore(_player->id, boardId, score, improved) == Outcome::Ok;
    }
    if (done) done(ok);
  });
}

void LocalGameServices::showLeaderboard(const std::string& boardId) {
  _queue.push_back([this, boardId] {
    if (_boardScreen)
      _boardScreen(boardId);
    else
      log::info("leaderboard " + boardId + ": no board screen is attached");
  });
}

void LocalGameServices::showAllLeaderboards() {
  _queue.push_back([this] {
    if (_boardScreen)
      _boardScreen("");
    else
      log::info("all leaderboards: no board screen is attached");
  });
}

void LocalGameServices::loadLeaderboard(const std::string& boardId, int maxEntries,
                                        std::function<void(LeaderboardStatus, LeaderboardPage)> done) {
  _queue.push_back([this, boardId, maxEntries, done = std::move(done)] {
    LeaderboardPage page{boardId};
    LeaderboardStatus status = LeaderboardStatus::AuthenticationError;
    if (boardId.empty() || boardId.size() > kMaxBoardIdBytes)
      status = LeaderboardStatus::BadInputError;
    else if (_player)
      status = boardStatusOf(_db.loadBoard(boardId, maxEntries, _player->id, page));
    if (status != LeaderboardStatus::Success) page = LeaderboardPage{boardId};
    if (done) done(status, std::move(page));
  });
}

void LocalGameServices::loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) {
  _queue.push_back([this, done = std::move(done)] {
    std::vector<LeaderboardPage> pages;
    LeaderboardStatus status = LeaderboardStatus::AuthenticationError;
    if (_player) status = boardStatusOf(_db.loadAllBoards(_player->id, pages));
    if (status != LeaderboardStatus::Success) pages.clear();
    if (done) done(status, std::move(pages));
  });
}

// ---- snapshots ----

SnapshotHandle LocalGameServices::handleOf(const std::string& name, const ServicesDatabase::Snapshot& s) const {
  return SnapshotHandle{
      name, s.description, true, fromUnixMs(s.modifiedUnixMs), s.playedTimeMs, s.revision, _player ? _player->id : 0};
}

void LocalGameServices::openSnapshot(const std::string& name,
                                     std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  // One copy lives on this device, so opening has no versions to reconcile; conflicts between
  // handles opened on the same snapshot are resolved when they commit (commitSnapshot).
  _queue.push_back([this, name, done = std::move(done)] {
    SnapshotHandle handle{name};
    SnapshotStatus status = SnapshotStatus::AuthenticationError;
    if (!validSnapshotName(name)) {
      status = SnapshotStatus::BadInputError;
    } else if (_player) {
      ServicesDatabase::Snapshot s;
      status = snapshotStatusOf(_db.readSnapshot(_player->id, name, s));
      if (status == SnapshotStatus::Success) handle = handleOf(name, s);
    }
    if (done) done(status, std::move(handle));
  });
}

void LocalGameServices::readSnapshot(const SnapshotHandle& h,
                                     std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) {
  _queue.push_back([this, h, done = std::move(done)] {
    std::vector<uint8_t> bytes;
    SnapshotStatus status = SnapshotStatus::AuthenticationError;
    if (!h.valid || !validSnapshotName(h.name)) {
      status = SnapshotStatus::BadInputError;
    } else if (_player && h.ownerId == _player->id) {  // a handle of another player reads nothing
      ServicesDatabase::Snapshot s;
      status = snapshotStatusOf(_db.readSnapshot(_player->id, h.name, s));
      if (status == SnapshotStatus::Success) bytes = std::move(s.data);  // never committed: no bytes
    }
    if (done) done(status, std::move(bytes));
  });
}

void LocalGameServices::commitSnapshot(const SnapshotHandle& h, const std::string& description,
                                       std::vector<uint8_t> bytes,
                                       std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  _queue.push_back([this, h, description, bytes = std::move(bytes), done = std::move(done)] {
    SnapshotHandle result = h;
    SnapshotStatus status = SnapshotStatus::AuthenticationError;
    if (!h.valid || !validSnapshotName(h.name) || description.size() > kMaxDescriptionBytes ||
        bytes.size() > kMaxSnapshotBytes) {
      status = SnapshotStatus::BadInputError;
    } else if (_player && h.ownerId == _player->id) {  // never one player's save over another's
      ServicesDatabase::Snapshot stored;
      bool kept = false;
      status = snapshotStatusOf(
          _db.commitSnapshot(_player->id, h.name, description, bytes, h.playedTimeMs, h.revision, stored, kept));
      if (status == SnapshotStatus::Success) {
        result = handleOf(h.name, stored);
        if (!kept) {
          // Not stored: reporting success would tell the player a save happened that did not.
          log::warning("snapshot " + h.name +
                       ": a version with a longer play time was committed meanwhile and is kept");
          status = SnapshotStatus::InternalError;
        }
      }
    }
    if (done) done(status, std::move(result));
  });
}

}  // namespace cr
