#pragma once
// The game-services platform: sign-in, leaderboards and saved-game snapshots. Callbacks arrive on
// the main thread, from the world's frame (never from inside the call that started the request).
// Every request is answered exactly once; a provider that talks to a server answers a request it
// gave up on with its timeout status (TimeoutError, false), never by leaving the callback unsent.
// A provider destroyed with requests pending sends none of their callbacks: whoever asked goes
// with it (the game destroys its provider after its scene objects).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Clock.h"

namespace cr {

enum class SignInStatus { Success, InternalError, Canceled };
enum class SnapshotStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

struct SnapshotHandle {
  std::string name;
  std::string description;
  bool valid = false;
  DateTime modifiedUtc{};    // time of the commit this handle saw; minValue() before the first
  int64_t playedTimeMs = 0;  // play time the version carries; the longer one wins a conflict
  int64_t revision = 0;      // provider's version counter of the snapshot as opened; 0 = never committed
  int64_t ownerId = 0;       // provider's id of the player it was opened for: no other player's copy
};

enum class LeaderboardStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

// One player's place on a board. Ranks count from 1; equal scores share a rank.
struct LeaderboardEntry {
  int64_t rank = 0;
  std::string playerName;
  int64_t score = 0;  // the board's unit (lap times: whole milliseconds, lower is better)
  bool isLocalPlayer = false;
  int64_t playerId = 0;  // the provider's id of the player (a server's entries have replays by it); 0 unknown
};

struct LeaderboardPage {
  std::string boardId;
  int64_t entryCount = 0;                       // players with a score on the board
  std::vector<LeaderboardEntry> top;            // best first
  std::optional<LeaderboardEntry> localPlayer;  // the signed-in player's entry, if any
};

// The longest player name a provider keeps, in bytes of UTF-8.
inline constexpr std::size_t kMaxPlayerNameBytes = 32;
// A player name as every provider keeps it: control characters dropped, surrounding spaces
// trimmed, cut to kMaxPlayerNameBytes on a UTF-8 character boundary. May return "" (the caller
// then takes its suggestion).
std::string cleanPlayerName(std::string_view name);

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual void authenticate(bool silent, std::function<void(SignInStatus)> done) = 0;
  virtual void activate() = 0;
  virtual bool isAuthenticated() const = 0;
  // Score in the board's unit (lap times: whole milliseconds).
  virtual void reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) = 0;
  // A lap time for a board, with the reason when it was not taken ("rejected: ...", "timed out");
  // a provider that checks laps says why here. By default a plain reportScore with no reason.
  virtual void reportLap(int64_t score, const std::string& boardId,
                         std::function<void(bool ok, const std::string& why)> done) {
    reportScore(score, boardId, [done = std::move(done)](bool ok) {
      if (done) done(ok, std::string());
    });
  }
  virtual void showLeaderboard(const std::string& boardId) = 0;
  virtual void showAllLeaderboards() = 0;
  // The board's best maxEntries entries and the signed-in player's own rank and score, for the
  // game's own board screens.
  virtual void loadLeaderboard(const std::string& boardId, int maxEntries,
                               std::function<void(LeaderboardStatus, LeaderboardPage)> done) = 0;
  // Every board that has a score, by board id; each page holds its leader and the player's entry.
  virtual void loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) = 0;
  // The replay file of a board entry (LeaderboardEntry::playerId), to race it as a ghost. A
  // provider that keeps no replays answers InternalError.
  virtual void loadEntryReplay(const std::string& boardId, int64_t playerId,
                               std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) = 0;
  virtual void openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) = 0;
  virtual void readSnapshot(const SnapshotHandle& h,
                            std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) = 0;
  virtual void commitSnapshot(const SnapshotHandle& h, const std::string& description, std::vector<uint8_t> bytes,
                              std::function<void(SnapshotStatus, SnapshotHandle)> done) = 0;
  // Delivers pending callbacks; the game calls it once per frame.
  virtual void poll() {}
};

// Offline stand-in and test double: records every report, keeps snapshots in memory, answers
// requests on the next poll() with the statuses a test sets.
class RecordingGameServices final : public GameServices {
 public:
  struct Report {
    int64_t score;
    std::string boardId;
  };
  SignInStatus nextSignIn = SignInStatus::InternalError;  // offline by default
  SnapshotStatus nextSnapshotStatus = SnapshotStatus::Success;
  std::vector<Report> reports;
  std::vector<std::string> shownBoards;  // "" = all boards
  std::map<std::string, std::vector<uint8_t>> snapshots;
  std::map<std::string, std::string> descriptions;
  int activations = 0;
  int signInRequests = 0;

  void authenticate(bool silent, std::function<void(SignInStatus)> done) override;
  void activate() override { ++activations; }
  bool isAuthenticated() const override { return _signedIn; }
  void setSignedIn(bool s) { _signedIn = s; }
  void reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override;
  // Set: every lap is recorded and refused with this reason, as a server that re-simulates laps does.
  std::string refuseLapsWith;
  void reportLap(int64_t score, const std::string& boardId,
                 std::function<void(bool ok, const std::string& why)> done) override;
  void showLeaderboard(const std::string& boardId) override { shownBoards.push_back(boardId); }
  void showAllLeaderboards() override { shownBoards.push_back(""); }
  // Boards built from the recorded reports (best = lowest per board), one player "Player".
  void loadLeaderboard(const std::string& boardId, int maxEntries,
                       std::function<void(LeaderboardStatus, LeaderboardPage)> done) override;
  void loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) override;
  // Answers the bytes a test put in entryReplays[{boardId, playerId}], else InternalError.
  std::map<std::pair<std::string, int64_t>, std::vector<uint8_t>> entryReplays;
  void loadEntryReplay(const std::string& boardId, int64_t playerId,
                       std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) override;
  void openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void readSnapshot(const SnapshotHandle& h, std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) override;
  void commitSnapshot(const SnapshotHandle& h, const std::string& description, std::vector<uint8_t> bytes,
                      std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void poll() override;
  bool silentLast = false;

 private:
  std::optional<LeaderboardPage> pageOf(const std::string& boardId) const;

  bool _signedIn = false;
  std::vector<std::function<void()>> _pending;
};

}  // namespace cr
