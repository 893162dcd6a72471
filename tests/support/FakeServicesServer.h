/*
 * Runs an HTTP server on its own thread, with routes set up in the constructor that answer from
 * in-memory maps. A hook ahead of routing counts and records a request, waits out the delay, then
 * lets its route run. The route takes `mutex`, turns the bearer token into a player id, and builds
 * its JSON through the private helpers. Handlers run off the test's thread, so a test reading the
 * maps or recorded strings while a request may be running has to hold `mutex` as well.
 */
#pragma once
// A small services server on loopback for the client's tests: players, tokens, snapshots with the
// local conflict rule, boards, laps (a replay whose bytes are "rejected" or "unverifiable" is
// refused so), entry replays. It speaks the same paths and bodies as carpet-rally-server, keeps
// everything in memory and counts the requests it got. `delayMs` holds every answer back.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Base64.h"

namespace cr::testutil {

class FakeServicesServer {
 public:
  using json = nlohmann::json;
  // The token is kept bare; caller() puts "Bearer " in front before comparing.
  struct Player {
    std::string name;
    std::string token;
  };
  // Revision 0 means nothing has been uploaded yet, since the first accepted upload stores
  // revision 1.
  struct Snapshot {
    int64_t revision = 0, playedTimeMs = 0;
    std::string description, data;
  };

  // Routes are registered before the thread starts listening, and the constructor returns only
  // once the server runs, so a client can connect straight away.
  FakeServicesServer() {
    using namespace httplib;
    // Reads the delay anew for each request, so a test can change it while the server runs.
    auto hold = [this] {
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
    };
    _server.set_pre_routing_handler([this, hold](const Request& req, Response&) {
      ++requests;
      {
        // The lock ends with this block, before the delay; held through it, one slow answer would
        // block the other handlers and the test.
        std::lock_guard lock(mutex);
        lastAuthorization = req.get_header_value("Authorization");
        paths.push_back(req.method + " " + req.path);
      }
      hold();
      // Unhandled passes the request on to its route; Handled would end it here with no route run.
      return Server::HandlerResponse::Unhandled;
    });
    _server.Post("/v1/players", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      // With exceptions off, a malformed body parses to a discarded value, which is no object and
      // so gives an empty name.
      json b = json::parse(req.body, nullptr, false);
      const std::string name = b.is_object() ? b.value("name", "") : "";
      for (auto& [id, p] : players)
        if (p.name == name) return fail(res, 409, "name taken");
      // Ids start at 1 because caller() returns 0 for an unknown token. No route removes a player,
      // so size plus one is unused.
      const int64_t id = int64_t(players.size()) + 1;
      // The token is 'a', 62 zeros and the id's last digit, so ids 1 to 10 get different ones.
      std::string token(64, '0');
      token[63] = char('0' + id % 10);
      token[0] = 'a';
      players[id] = {name, token};
      answer(res, 201, {{"playerId", id}, {"token", token}});
    });
    _server.Get("/v1/me", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      int64_t id = caller(req);
      if (!id) return fail(res, 401, "unknown token");
      answer(res, 200, {{"playerId", id}, {"name", players[id].name}});
    });
    _server.Get(R"(/v1/snapshots/([^/]+))", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      int64_t id = caller(req);
      if (!id) return fail(res, 401, "unknown token");
      // The key pairs player and name, so two players can use the same snapshot name without
      // meeting.
      auto it = snapshots.find({id, req.matches[1]});
      if (it == snapshots.end()) return fail(res, 404, "no such snapshot");
      // Only this route adds the data; an upload is answered with the description fields alone.
      json j = shape(req.matches[1], it->second);
      j["data"] = it->second.data;
      answer(res, 200, j);
    });
    _server.Put(R"(/v1/snapshots/([^/]+))", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      int64_t id = caller(req);
      if (!id) return fail(res, 401, "unknown token");
      json b = json::parse(req.body, nullptr, false);
      // Creates an empty snapshot at revision 0 on first use, which the conflict test below lets
      // any upload replace.
      Snapshot& s = snapshots[{id, req.matches[1]}];
      const int64_t base = b["revision"], played = b["playedTimeMs"];
      // The stored copy wins only if it exists, the upload was based on another revision, and it
      // has strictly more played time. With revision 3 at 5000 ms stored, an upload based on 2
      // with 4000 ms gets revision 3 back, also with status 200; one with 5000 ms becomes revision
      // 4.
      if (s.revision != 0 && s.revision != base && s.playedTimeMs > played)
        return answer(res, 200, shape(req.matches[1], s));
      s = {s.revision + 1, played, b["description"], b["data"]};
      answer(res, 200, shape(req.matches[1], s));
    });
    _server.Post(R"(/v1/boards/([^/]+)/laps)", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      int64_t id = caller(req);
      if (!id) return fail(res, 401, "unknown token");
      json b = json::parse(req.body, nullptr, false);
      auto replay = cr::Base64::decode(b["replay"].get<std::string>(), 1 << 22);
      const std::string bytes = replay ? std::string(replay->begin(), replay->end()) : "";
      // Kept before the verdict, so a test can also inspect a replay that was refused.
      lastReplay = bytes;
      // A refusal returns before the board is looked up, so it leaves neither an entry nor an
      // empty board.
      if (bytes == "rejected" || bytes == "unverifiable")
        return answer(res, 422,
                      {{"status", bytes}, {"error", bytes == "rejected" ? "lap differs" : "other game version"}});
      auto& board = boards[req.matches[1]];
      const int64_t lap = b["lapMs"];
      // Keeps one best lap per player together with its replay. After 61000, a lap of 62000 or
      // another 61000 changes nothing, and bestMs still answers 61000.
      if (!board.count(id) || lap < board[id].first) board[id] = {lap, bytes};
      answer(res, 200, {{"status", "accepted"}, {"rank", rankOf(req.matches[1], id)}, {"bestMs", board[id].first}});
    });
    _server.Get(R"(/v1/boards/([^/]+)/entries/(\d+)/replay)", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      auto& board = boards[req.matches[1]];
      auto it = board.find(std::stoll(req.matches[2]));
      if (it == board.end()) return fail(res, 404, "no such entry");
      res.status = 200;
      res.set_content(it->second.second, "application/octet-stream");
    });
    _server.Get(R"(/v1/boards/([^/]+))", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      // An unknown token is not refused here: id 0 makes page() leave "me" null.
      int64_t id = caller(req);
      answer(res, 200, page(req.matches[1], id));
    });
    _server.Get("/v1/boards", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex);
      int64_t id = caller(req);
      if (!id) return fail(res, 401, "unknown token");
      json all = json::array();
      // Looking up an unknown board creates it empty, so empty ones are left out of the list.
      for (auto& [boardId, entries] : boards)
        if (!entries.empty()) all.push_back(page(boardId, id));
      answer(res, 200, {{"boards", all}});
    });
    // The system picks a free port, so servers in parallel tests don't collide. Binding comes
    // first because url() needs the number and listening blocks its thread.
    port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes the listening call return; without it join() would wait forever.
  ~FakeServicesServer() {
    _server.stop();
    _thread.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

  int port = 0;
  // Counted on arrival, before the delay, and also for requests that are then refused or match no
  // route.
  std::atomic<int> requests{0};
  std::atomic<int> delayMs{0};
  // Guards the maps and strings below. It is not recursive and the private helpers don't take it:
  // their callers already hold it.
  std::mutex mutex;
  std::map<int64_t, Player> players;
  std::map<std::pair<int64_t, std::string>, Snapshot> snapshots;
  std::map<std::string, std::map<int64_t, std::pair<int64_t, std::string>>> boards;  // board -> player -> lap, replay
  std::string lastAuthorization, lastReplay;
  // Method and path in order of arrival, such as "GET /v1/me".
  std::vector<std::string> paths;

 private:
  static void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }
  static void fail(httplib::Response& res, int status, const std::string& why) {
    answer(res, status, {{"error", why}});
  }
  // Returns 0 when no player's token matches the whole header, a missing header included.
  int64_t caller(const httplib::Request& req) {
    const std::string h = req.get_header_value("Authorization");
    for (auto& [id, p] : players)
      if (h == "Bearer " + p.token) return id;
    return 0;
  }
  // The modification time is fixed, so answers are the same on every run.
  static json shape(const std::string& name, const Snapshot& s) {
    return {{"name", name},
            {"revision", s.revision},
            {"playedTimeMs", s.playedTimeMs},
            {"description", s.description},
            {"modifiedUtc", "2027-01-02T13:00:00Z"}};
  }
  // Counts strictly faster laps, so ties share a rank: 60000, 60000 and 61000 rank 1, 1 and 3. The
  // player must already be on the board, or the lookup would insert an entry with lap 0.
  int64_t rankOf(const std::string& boardId, int64_t id) {
    auto& board = boards[boardId];
    int64_t better = 0;
    for (auto& [other, e] : board)
      if (e.first < board[id].first) ++better;
    return better + 1;
  }
  // Sorting the pairs orders by lap, then by player id on a tie. The top stops at ten rows, while
  // entryCount covers the whole board and "me" is filled in even for a player below the tenth row.
  json page(const std::string& boardId, int64_t me) {
    auto& board = boards[boardId];
    std::vector<std::pair<int64_t, int64_t>> order;  // lap, player
    for (auto& [id, e] : board) order.push_back({e.first, id});
    std::sort(order.begin(), order.end());
    json top = json::array();
    for (auto& [lap, id] : order)
      if (top.size() < 10)
        top.push_back({{"rank", rankOf(boardId, id)}, {"playerId", id}, {"name", players[id].name}, {"lapMs", lap}});
    json mine = nullptr;
    if (me && board.count(me)) mine = {{"rank", rankOf(boardId, me)}, {"lapMs", board[me].first}};
    return {{"boardId", boardId}, {"entryCount", board.size()}, {"top", top}, {"me", mine}};
  }

  httplib::Server _server;
  std::thread _thread;
};

}  // namespace cr::testutil
