#pragma once
// The game-services platform: sign-in, leaderboards and saved-game snapshots. Callbacks arrive on
// the main thread, from the world's frame (never from inside the call that started the request).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cr {

enum class SignInStatus { Success, InternalError, Canceled };
enum class SnapshotStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

struct SnapshotHandle {
  std::string name;
  std::string description;
  bool valid = false;
};

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual void authenticate(bool silent, std::function<void(SignInStatus)> done) = 0;
  virtual void activate() = 0;
  virtual bool isAuthenticated() const = 0;
  // Score in the board's unit (lap times: whole milliseconds).
  virtual void reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) = 0;
  virtual void showLeaderboard(const std::string& boardId) = 0;
  virtual void showAllLeaderboards() = 0;
  virtual void openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) = 0;
  virtual void readSnapshot(const SnapshotHandle& h, std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) = 0;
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
  void showLeaderboard(const std::string& boardId) override { shownBoards.push_back(boardId); }
  void showAllLeaderboards() override { shownBoards.push_back(""); }
  void openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void readSnapshot(const SnapshotHandle& h, std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) override;
  void commitSnapshot(const SnapshotHandle& h, const std::string& description, std::vector<uint8_t> bytes,
                      std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void poll() override;
  bool silentLast = false;

 private:
  bool _signedIn = false;
  std::vector<std::function<void()>> _pending;
};

}  // namespace cr
