#pragma once
// The HTTP/JSON routes of the game services under /v1 (docs/services-api.md): players and their
// tokens, snapshots, lap submissions checked by re-simulation, boards and their replays.
//
// Every route: the client address's rate limit first (429), then the token where one is needed
// (401), the player's own limit (429), then strict checks of the path and body (400, 404, 413,
// 422). Failures answer {"error": "short reason"}; what went wrong inside (SQL, a worker's death)
// goes to the server's log only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace cr::server {

class PgPool;
class BoardRanks;
class LapVerifier;
class RateLimiter;

struct ApiLimits {
  double addressPerSecond = 200, addressBurst = 400;  // every request, per client address
  double playerPerSecond = 50, playerBurst = 100;     // authenticated requests, per player
  double registerPerSecond = 0.2, registerBurst = 5;  // registrations, per client address
  double submitPerSecond = 1, submitBurst = 10;       // lap submissions, per player
};

class ServicesApi {
 public:
  ServicesApi(PgPool& pool, BoardRanks& ranks, LapVerifier& verifier, ApiLimits limits);
  ~ServicesApi();
  void install(httplib::Server& server);

  struct Player {
    int64_t id;
    std::string name;
  };

 private:
  std::optional<Player> authenticate(const httplib::Request& req, httplib::Response& res, bool required);
  void registerPlayer(const httplib::Request& req, httplib::Response& res);
  void me(const httplib::Request& req, httplib::Response& res);
  void getSnapshot(const httplib::Request& req, httplib::Response& res);
  void putSnapshot(const httplib::Request& req, httplib::Response& res);
  void submitLap(const httplib::Request& req, httplib::Response& res);
  void board(const httplib::Request& req, httplib::Response& res);
  void allBoards(const httplib::Request& req, httplib::Response& res);
  void replay(const httplib::Request& req, httplib::Response& res);

  PgPool& _pool;
  BoardRanks& _ranks;
  LapVerifier& _verifier;
  std::unique_ptr<RateLimiter> _perAddress, _perPlayer, _registrations, _submissions;
  // Known token hashes (tokens never change) and each board's last top list: most reads then
  // touch no database at all.
  struct Caches;
  std::unique_ptr<Caches> _caches;
};

}  // namespace cr::server
