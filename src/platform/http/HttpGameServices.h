#pragma once
// The game services of a Carpet Rally services server (carpet-rally-server), over HTTP/JSON
// (docs/services-api.md). The same promises as the local provider (GameServices.h):
//
// Requests never block a frame: each one goes to one worker thread of the provider at the next
// poll(), in the order the requests were made, and its answer comes back through a later poll(),
// on the main thread, exactly once. A server that does not answer within the request timeout, a
// refused connection and a connection that breaks mid-request are the interface's failures:
// TimeoutError (false for a score report; InternalError for a sign-in); an answer the client
// cannot read is InternalError. Nothing is retried on its own.
//
// Offline: the provider asks the game's Network at each request, on the main thread; without a
// network it answers at once (at the next poll) as if the server had timed out, and sends nothing.
//
// Sign-in: with a token for this server in the data folder (ServicesToken) sign-in asks the server
// who it belongs to (GET /v1/me); silent sign-in fails without one. The first interactive sign-in
// asks the name prompt for a name and registers it (POST /v1/players), keeping the token it gets.
// A token the server no longer knows is forgotten.
//
// Lap reports carry the run's replay: the replay source the app installs is asked, at the poll()
// after the report, for the replay of that lap on that board. A server that re-simulates the lap
// and gets another time ("rejected"), or cannot replay it ("unverifiable"), is a failed report
// whose reason reportLap passes on.
//
// Destroying the provider stops its worker: a request under way gets a short grace period to
// finish (a save made just before quitting), then it is cut off; none of the callbacks of pending
// requests is sent.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"
#include "platform/http/ServicesToken.h"
#include "platform/services/Device.h"
#include "platform/services/GameServices.h"
#include "platform/services/RequestWorker.h"

namespace cr {

class HttpGameServices final : public GameServices {
 public:
  struct Options {
    std::string url;        // the server's base URL, e.g. "https://rally.example.org" (no trailing /v1)
    std::string tokenFile;  // <data>/services-token.json
    HttpClient::Limits limits;
    // A lap submission's limit: the server re-simulates the whole run before it answers.
    std::chrono::milliseconds lapTimeout{30000};
    std::chrono::milliseconds shutdownGrace{2000};  // a request under way when destroyed
    // Board reads without a sign-in (the command-line tools); the game's own screens sign in first.
    bool anonymousBoardReads = false;
  };
  using NamePrompt =
      std::function<void(const std::string& suggested, std::function<void(std::optional<std::string>)> answer)>;
  using BoardScreen = std::function<void(const std::string& boardId)>;
  // The replay file of the lap just reported (lapMs on boardId), or none.
  using ReplaySource = std::function<std::optional<std::vector<uint8_t>>(const std::string& boardId, int64_t lapMs)>;

  // Null (with one log line) when the URL is not one the game talks to (HttpClient::allowedServerUrl).
  static std::unique_ptr<HttpGameServices> create(Options options, Network* network = nullptr);
  ~HttpGameServices() override;
  HttpGameServices(const HttpGameServices&) = delete;
  HttpGameServices& operator=(const HttpGameServices&) = delete;

  void setNamePrompt(NamePrompt prompt) { _namePrompt = std::move(prompt); }
  void setBoardScreen(BoardScreen screen) { _boardScreen = std::move(screen); }
  void setReplaySource(ReplaySource source) { _replaySource = std::move(source); }
  void setSuggestedName(std::string name) { _suggestedName = std::move(name); }

  void authenticate(bool silent, std::function<void(SignInStatus)> done) override;
  void activate() override { ++_activations; }
  bool isAuthenticated() const override { return _signedIn; }
  void reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override;
  void reportLap(int64_t score, const std::string& boardId,
                 std::function<void(bool ok, const std::string& why)> done) override;
  void showLeaderboard(const std::string& boardId) override;
  void showAllLeaderboards() override { showLeaderboard(""); }
  void loadLeaderboard(const std::string& boardId, int maxEntries,
                       std::function<void(LeaderboardStatus, LeaderboardPage)> done) override;
  void loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) override;
  void loadEntryReplay(const std::string& boardId, int64_t playerId,
                       std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) override;
  void openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void readSnapshot(const SnapshotHandle& h, std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) override;
  void commitSnapshot(const SnapshotHandle& h, const std::string& description, std::vector<uint8_t> bytes,
                      std::function<void(SnapshotStatus, SnapshotHandle)> done) override;
  void poll() override;

  const std::string& url() const { return _options.url; }
  std::string playerName() const { return _playerName; }
  int64_t playerId() const { return _playerId; }
  // Requests made and not answered yet.
  std::size_t pendingRequests() const { return _worker.pending() + _waitingForName.size(); }
  // Blocks until every request handed to the worker is done (answers then wait for poll()), at
  // most `limit`; true when idle. Requests made since the last poll() are handed over by the next.
  bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10));
  int activations() const { return _activations; }

 private:
  using Answer = RequestWorker::Answer;
  using Job = RequestWorker::Job;
  struct Reply;  // a server's answer as the worker reads it

  HttpGameServices(Options options, Network* network);
  // A request whose work goes to the worker at the next poll(), after the answers (see
  // RequestWorker::request).
  template <class Work, class Done>
  void enqueue(Work work, Done done) {
    _worker.requestAtNextPoll([work = std::move(work)]() mutable { return std::move(work); }, std::move(done));
  }
  bool online() const { return !_network || _network->reachable(); }
  // Worker side.
  Reply call(const std::string& method, const std::string& path, const std::string& body = {}, bool auth = true,
             std::chrono::milliseconds timeout = {});
  void askForName();
  void nameAnswered(std::optional<std::string> name);
  void finishSignIn(SignInStatus status, int64_t id, std::string name);

  Options _options;
  Network* _network;
  ServicesToken _tokens;

  // Worker thread only.
  std::atomic<bool> _abort{false};
  HttpClient _http;
  std::optional<ServicesToken::Entry> _workerToken;

  // Main thread only.
  NamePrompt _namePrompt;
  BoardScreen _boardScreen;
  ReplaySource _replaySource;
  std::string _suggestedName;
  bool _signedIn = false;
  int64_t _playerId = 0;
  std::string _playerName;
  std::vector<std::function<void(SignInStatus)>> _waitingForName;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  int _activations = 0;

  RequestWorker _worker;  // last: joined before anything its jobs use goes
};

}  // namespace cr
