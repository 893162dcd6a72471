#pragma once
// The game services of this device, without a server: a local player profile, saved-game
// snapshots and leaderboards kept in one SQLite database in the data folder (ServicesDatabase), so
// they survive restarts and crashes.
//
// Requests never block a frame: the database work runs on one worker thread of the provider, in
// the order the requests were made. Each answer is queued back and delivered by poll(), on the
// main thread, exactly once; an answer's callback that makes a new request gets its answer at a
// later poll(). A locked file answers TimeoutError (false for a score report), a damaged one
// InternalError, and no failure ever throws or crashes. Destroying the provider carries out the
// requests already made (a save made just before quitting is stored) and joins the worker; their
// answers are dropped, since whoever asked is going away too.
//
// Offline: the provider asks the game's Network at each request, on the main thread. With no
// network it answers as a provider behind a server would: sign-in InternalError, a score report
// false, snapshot requests and board queries TimeoutError; nothing touches the database.
//
// Sign-in: silent sign-in succeeds when the database has a signed-in profile. Interactive sign-in
// uses that profile too; without one it asks for a player name through the name prompt, called on
// the main thread from poll() (the game's UI installs one; until then the OS user name, else
// "Player", is taken at once) and creates or picks the profile of that name. signOut() forgets the
// signed-in profile, so the next interactive sign-in asks again.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Clock.h"
#include "platform/services/Device.h"
#include "platform/services/GameServices.h"
#include "platform/services/RequestWorker.h"
#include "platform/sqlite/ServicesDatabase.h"

namespace cr {

inline constexpr const char* kGameServicesFileName = "game-services.sqlite";

class LocalGameServices final : public GameServices {
 public:
  static constexpr std::size_t kMaxSnapshotNameBytes = 100;
  static constexpr std::size_t kMaxDescriptionBytes = 1024;
  static constexpr std::size_t kMaxSnapshotBytes = 3u << 20;  // 3 MiB: far above a cloud save string
  static constexpr std::size_t kMaxBoardIdBytes = 256;

  // Asks the player for a name, suggesting one; `answer` is called once, now or in a later frame,
  // with the name or nullopt when the player cancels.
  using NamePrompt =
      std::function<void(const std::string& suggested, std::function<void(std::optional<std::string>)> answer)>;
  // Shows a board ("" = all boards); called from poll().
  using BoardScreen = std::function<void(const std::string& boardId)>;

  // The file is opened (a damaged one set aside) before the constructor returns, at start-up
  // rather than in a frame. network may be null: always reachable. Clock and network must outlive
  // the provider.
  LocalGameServices(std::string databasePath, const Clock& clock, ServicesDatabase::Options options = {},
                    Network* network = nullptr);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void setNamePrompt(NamePrompt prompt) { _namePrompt = std::move(prompt); }
  void setBoardScreen(BoardScreen screen) { _boardScreen = std::move(screen); }
  // The boards the game has, as a platform's console knows a game's boards: loadAllLeaderboards
  // reads only these (with scores), whatever else the file holds. Unset: every board in the file.
  void setGameBoards(std::vector<std::string> boardIds) { _gameBoards = std::move(boardIds); }
  // Forgets the signed-in profile at once, and in the file before any later request runs; its
  // scores and snapshots stay.
  void signOut();

  void authenticate(bool silent, std::function<void(SignInStatus)> done) override;
  void activate() override { ++_activations; }
  bool isAuthenticated() const override { return _player.has_value(); }
  void reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override;
  void showLeaderboard(const std::string& boardId) override;
  void showAllLeaderboards() override;
  void loadLeaderboard(const std::string& boardId, int maxEntries,
                       std::function<void(LeaderboardStatus, LeaderboardPage)> done) override;
  void loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) override;
  // This computer keeps no replays of board entries (the player's own best run is its ghost file):
  // InternalError.
  void loadEntryReplay(const std::string& boardId, int64_t playerId,
                       std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) override;
  void openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void readSnapshot(const SnapshotHandle& h, std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) override;
  void commitSnapshot(const SnapshotHandle& h, const std::string& description, std::vector<uint8_t> bytes,
                      std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void poll() override;

  // The signed-in player's name; empty when signed out.
  std::string playerName() const { return _player ? _player->name : std::string(); }
  // Requests made and not answered yet (a sign-in waiting for its name counts).
  std::size_t pendingRequests() const { return _worker.pending() + _waitingForName.size(); }
  // Blocks until the worker has nothing left to do (answers may then wait for poll()), at most
  // `limit`; true when idle. For tools and tests that need the answers now, never for a frame.
  bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10));
  int activations() const { return _activations; }
  // The database, for tests: read it only while the worker is idle (after waitUntilIdle()).
  const ServicesDatabase& database() const { return _db; }

  // The OS user name ($USER, else the password database), else "Player"; cleaned by
  // cleanPlayerName (GameServices.h).
  static std::string defaultPlayerName();

 private:
  using Answer = RequestWorker::Answer;

  bool online() const { return !_network || _network->reachable(); }
  void signInAnswered(std::optional<ServicesDatabase::Player> current, bool silent,
                      std::function<void(SignInStatus)> done);
  void askForName();
  void nameAnswered(std::optional<std::string> name);
  void finishSignIn(SignInStatus status, std::optional<ServicesDatabase::Player> player);
  // Worker side: the handle of a stored snapshot for the player the worker holds.
  SnapshotHandle handleOf(const std::string& name, const ServicesDatabase::Snapshot& s) const;

  // Worker thread only (after the constructor).
  ServicesDatabase _db;
  std::optional<ServicesDatabase::Player> _workerPlayer;

  // Main thread only.
  Network* _network;
  std::optional<ServicesDatabase::Player> _player;
  NamePrompt _namePrompt;
  std::optional<std::vector<std::string>> _gameBoards;
  BoardScreen _boardScreen;
  // Interactive sign-ins waiting for the player's name: one prompt answers them all.
  std::vector<std::function<void(SignInStatus)>> _waitingForName;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // prompts answering late check it
  int _activations = 0;

  RequestWorker _worker;  // last: starts when everything above exists, joined before it goes
};

// The provider on the data folder's database (folder + "/" + kGameServicesFileName), every commit
// synced to disk, offline whenever `network` says so. The clock stamps snapshots and scores; clock
// and network must outlive the provider.
std::unique_ptr<LocalGameServices> createLocalGameServices(const std::string& dataFolder, const Clock& clock,
                                                           Network* network = nullptr);

}  // namespace cr
