/*
 * Cleans player names and implements an in-memory provider for sign-in, scores and snapshots.
 * Requests queue a closure in _pending, and poll() runs them, so answers come in request order and
 * after the requesting call has returned. Scores are recorded at once, while sign-in and snapshot
 * commits change state only when their closure runs. Boards are not stored but worked out from the
 * recorded reports whenever one is asked for.
 */
#include "platform/services/GameServices.h"

namespace cr {

std::string cleanPlayerName(std::string_view name) {
  std::string out;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  if (out.size() > kMaxPlayerNameBytes) {
    // The cut backs up while the first dropped byte is a UTF-8 continuation byte. With 31 ASCII
    // letters and a two-byte character (33 bytes), byte 32 is a continuation, so cut drops to 31
    // and the whole character goes.
    std::size_t cut = kMaxPlayerNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    out.resize(cut);
    // Cutting can leave a space at the new end, so the end is trimmed again.
    out = out.substr(0, out.find_last_not_of(' ') + 1);
  }
  return out;
}

void RecordingGameServices::authenticate(bool silent, std::function<void(SignInStatus)> done) {
  ++signInRequests;
  silentLast = silent;
  // The status is fixed when the request is made; changing nextSignIn before poll() does not alter
  // this answer. Any status but Success also clears an earlier sign-in.
  SignInStatus s = nextSignIn;
  _pending.push_back([this, s, done] {
    _signedIn = s == SignInStatus::Success;
    if (done) done(s);
  });
}

void RecordingGameServices::reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  reports.push_back({score, boardId});
  // The score is kept whether or not anyone is signed in; only the answer depends on it, and it
  // reads _signedIn at delivery.
  if (done) _pending.push_back([done, this] { done(_signedIn); });
}

void RecordingGameServices::reportLap(int64_t score, const std::string& boardId,
                                      std::function<void(bool, const std::string&)> done) {
  // The base version calls reportScore, which records the lap, so this path must not record it as
  // well.
  if (refuseLapsWith.empty()) return GameServices::reportLap(score, boardId, std::move(done));
  reports.push_back({score, boardId});
  if (done) _pending.push_back([done, why = refuseLapsWith] { done(false, why); });
}

void RecordingGameServices::openSnapshot(const std::string& name,
                                         std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  // The sign-in check happens now, not at delivery: opening before a queued sign-in has been
  // polled gives AuthenticationError.
  SnapshotStatus s = _signedIn ? nextSnapshotStatus : SnapshotStatus::AuthenticationError;
  _pending.push_back([=, this] { done(s, SnapshotHandle{name, descriptions[name], s == SnapshotStatus::Success}); });
}

void RecordingGameServices::readSnapshot(const SnapshotHandle& h,
                                         std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) {
  SnapshotStatus s = h.valid ? nextSnapshotStatus : SnapshotStatus::BadInputError;
  // A name with no commit yet reads as Success with empty bytes.
  _pending.push_back([=, this] { done(s, s == SnapshotStatus::Success ? snapshots[h.name] : std::vector<uint8_t>{}); });
}

void RecordingGameServices::commitSnapshot(const SnapshotHandle& h, const std::string& description,
                                           std::vector<uint8_t> bytes,
                                           std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  SnapshotStatus s = h.valid ? nextSnapshotStatus : SnapshotStatus::BadInputError;
  // The store changes at delivery, so a read queued before this commit still gets the old bytes
  // and one queued after it gets the new.
  _pending.push_back([=, this] {
    if (s == SnapshotStatus::Success) {
      snapshots[h.name] = bytes;
      descriptions[h.name] = description;
    }
    done(s, SnapshotHandle{h.name, description, h.valid});
  });
}

// The recorded reports as one board of one player: the lowest score reported to boardId.
std::optional<LeaderboardPage> RecordingGameServices::pageOf(const std::string& boardId) const {
  // Reports of 61200, 59800 and 60500 for one board give 59800.
  std::optional<int64_t> best;
  for (const Report& r : reports)
    if (r.boardId == boardId && (!best || r.score < *best)) best = r.score;
  if (!best) return std::nullopt;
  LeaderboardEntry e{1, "Player", *best, true};
  return LeaderboardPage{boardId, 1, {e}, e};
}

void RecordingGameServices::loadLeaderboard(const std::string& boardId, int maxEntries,
                                            std::function<void(LeaderboardStatus, LeaderboardPage)> done) {
  _pending.push_back([=, this] {
    if (!_signedIn) return done(LeaderboardStatus::AuthenticationError, LeaderboardPage{boardId});
    LeaderboardPage page = pageOf(boardId).value_or(LeaderboardPage{boardId});
    // The page has at most one entry, so any positive maxEntries gives the same result. The
    // player's own entry stays even when top is cleared.
    if (maxEntries <= 0) page.top.clear();
    done(LeaderboardStatus::Success, page);
  });
}

void RecordingGameServices::loadAllLeaderboards(
    std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) {
  _pending.push_back([=, this] {
    if (!_signedIn) return done(LeaderboardStatus::AuthenticationError, {});
    std::map<std::string, LeaderboardPage> boards;
    // The dereference holds because r is itself a report for that board, so pageOf finds a score.
    // The map puts the pages in board id order.
    for (const Report& r : reports)
      if (!boards.count(r.boardId)) boards.emplace(r.boardId, *pageOf(r.boardId));
    std::vector<LeaderboardPage> pages;
    for (auto& [id, page] : boards) pages.push_back(std::move(page));
    done(LeaderboardStatus::Success, std::move(pages));
  });
}

void RecordingGameServices::loadEntryReplay(const std::string& boardId, int64_t playerId,
                                            std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) {
  _pending.push_back([=, this] {
    auto it = entryReplays.find({boardId, playerId});
    if (it == entryReplays.end()) return done(LeaderboardStatus::InternalError, {});
    done(LeaderboardStatus::Success, it->second);
  });
}

void RecordingGameServices::poll() {
  std::vector<std::function<void()>> now;
  // Swapping first lets callbacks make new requests: those land in the emptied _pending and wait
  // for the next poll(), instead of growing the vector being walked.
  now.swap(_pending);
  for (auto& f : now) f();
}

}  // namespace cr
