#pragma once
// The game services of this device, without a server: a local player profile, saved-game
// snapshots and leaderboards kept in one SQLite database in the data folder (ServicesDatabase), so
// they survive restarts and crashes.
//
// Requests are queued and carried out in poll(), on the main thread, in the order they were made;
// each answers there, exactly once. An answer's callback that makes a new request gets its answer
// at the next poll(). Every database call is bounded by the busy timeout, so a request never holds
// a frame longer than that; a locked file answers TimeoutError (false for a score report), a
// damaged one InternalError, and no failure ever throws or crashes.
//
// Sign-in: silent sign-in succeeds when the database has a signed-in profile. Interactive sign-in
// uses that profile too; without one it asks for a player name through the name prompt (the
// game's UI installs one; until then the OS user name, else "Player", is taken at once) and
// creates or picks the profile of that name. signOut() forgets the signed-in profile, so the next
// interactive sign-in asks again.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Clock.h"
#include "platform/services/GameServices.h"
#include "platform/sqlite/ServicesDatabase.h"

namespace cr {

inline constexpr const char* kGameServicesFileName = "game-services.sqlite";

class LocalGameServices final : public GameServices {
 public:
  static constexpr std::size_t kMaxNameBytes = 32;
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

  LocalGameServices(std::string databasePath, const Clock& clock, ServicesDatabase::Options options = {});
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void setNamePrompt(NamePrompt prompt) { _namePrompt = std::move(prompt); }
  void setBoardScreen(BoardScreen screen) { _boardScreen = std::move(screen); }
  // Forgets the signed-in profile, in memory and in the file; its scores and snapshots stay.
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
  void openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void readSnapshot(const SnapshotHandle& h, std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) override;
  void commitSnapshot(const SnapshotHandle& h, const std::string& description, std::vector<uint8_t> bytes,
                      std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void poll() override;

  // The signed-in player's name; empty when signed out.
  std::string playerName() const { return _player ? _player->name : std::string(); }
  std::size_t pendingRequests() const { return _queue.size(); }
  int activations() const { return _activations; }
  const ServicesDatabase& database() const { return _db; }

  // The OS user name ($USER, else the password database), else "Player"; cleaned as below.
  static std::string defaultPlayerName();
  // Control characters dropped, surrounding spaces trimmed, cut to kMaxNameBytes on a UTF-8
  // character boundary. May return "" (the caller then takes its suggestion).
  static std::string cleanPlayerName(std::string_view name);

 private:
  void signInJob(bool silent, std::function<void(SignInStatus)> done);
  void nameAnswered(std::optional<std::string> name);
  SnapshotHandle handleOf(const std::string& name, const ServicesDatabase::Snapshot& s) const;

  ServicesDatabase _db;
  std::optional<ServicesDatabase::Player> _player;
  std::vector<std::function<void()>> _queue;
  NamePrompt _namePrompt;
  BoardScreen _boardScreen;
  // Interactive sign-ins waiting for the player's name: one prompt answers them all.
  std::vector<std::function<void(SignInStatus)>> _waitingForName;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // prompts answering late check it
  int _activations = 0;
};

// The provider on the data folder's database (folder + "/" + kGameServicesFileName), every commit
// synced to disk. The clock stamps snapshots and scores and must outlive the provider.
std::unique_ptr<LocalGameServices> createLocalGameServices(const std::string& dataFolder, const Clock& clock);

}  // namespace cr
