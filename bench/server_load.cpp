// Load tool for carpet-rally-server: many simulated players on loopback, each on its own
// keep-alive connection. tools/server-bench.sh runs it against a throwaway database.
//
//   server_load register --url U --players N --out TOKENS      register N players, "id token" lines
//   server_load run --url U --tokens TOKENS --seconds S --threads T [--replay F --lap MS]
//               [--rank-board B] [--phases boards,rank,snapshots,submits]
//
// Each phase runs S seconds with T threads and prints one line: requests/s, p50, p99, p99.9 and
// the answers that were not 200. Latency is measured from request to full answer.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Base64.h"
#include "server/InputRules.h"

namespace {

using Clock = std::chrono::steady_clock;

// The values here stand when an option is not given. `lap` is in milliseconds and goes out with
// the replay; `replay` and `rankBoard` left empty switch off the phases that need them.
struct Args {
  std::string command, url = "http://127.0.0.1:8787", tokens, out, replay, rankBoard,
                       phases = "boards,rank,snapshots,submits";
  int players = 64, threads = 16, lap = 0;
  double seconds = 5;
};

// One line of the token file. `id` only spreads the board choice; `token` is what signs the
// requests.
struct Player {
  int64_t id;
  std::string token;
};

std::string hostOf(const std::string& url, int& port) {
  std::string rest = url.substr(url.find("//") + 2);
  auto colon = rest.rfind(':');
  port = std::stoi(rest.substr(colon + 1));
  return rest.substr(0, colon);
}

struct Phase {
  std::string name;
  // One request for thread t, its player p, iteration i: true when the answer was 200.
  std::function<int(httplib::Client&, int t, const Player& p, long i)> request;
};

// Closed loop: a thread sends its next request only after the last answer, so `threads` is also
// the number of requests in flight. `players` must not be empty, since threads pick theirs by
// modulo.
void runPhase(const Args& a, const std::vector<Player>& players, const Phase& ph) {
  int port = 0;
  std::string host = hostOf(a.url, port);
  // One slot per thread, sized before any thread starts and merged only after the joins, so
  // recording a sample needs no lock.
  std::vector<std::vector<double>> lat(std::size_t(a.threads));
  std::vector<std::map<int, long>> codes(std::size_t(a.threads));
  // One deadline shared by all threads. It is checked between requests, so one already under way
  // still finishes and counts.
  auto end = Clock::now() + std::chrono::duration<double>(a.seconds);
  std::vector<std::thread> ts;
  for (int t = 0; t < a.threads; ++t)
    ts.emplace_back([&, t] {
      httplib::Client c(host, port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      c.set_read_timeout(30, 0);
      // With more threads than players they wrap round: of 16 threads on 10 players, thread 12
      // takes player 2. Threads sharing a player still have a connection each.
      const Player& p = players[std::size_t(t) % players.size()];
      for (long i = 0; Clock::now() < end; ++i) {
        auto t0 = Clock::now();
        int code = ph.request(c, t, p, i);
        // Failed requests are timed too, so timeouts show up in the percentiles.
        lat[std::size_t(t)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ++codes[std::size_t(t)][code];
      }
    });
  for (auto& th : ts) th.join();
  std::vector<double> all;
  std::map<int, long> total;
  for (int t = 0; t < a.threads; ++t) {
    all.insert(all.end(), lat[std::size_t(t)].begin(), lat[std::size_t(t)].end());
    for (auto [k, v] : codes[std::size_t(t)]) total[k] += v;
  }
  std::sort(all.begin(), all.end());
  // Index into the sorted times: with 200 samples p50 reads index 100 and p99.9 index 199. The min
  // keeps q = 1 inside the array.
  auto pct = [&](double q) {
    return all.empty() ? 0.0 : all[std::min(all.size() - 1, std::size_t(q * double(all.size())))];
  };
  std::printf("%-10s %8.0f req/s  ok %7ld  p50 %7.2f ms  p99 %7.2f ms  p99.9 %7.2f ms  (%d threads, %.0f s)",
              ph.name.c_str(), double(total[200]) / a.seconds, total[200], pct(0.5), pct(0.99), pct(0.999), a.threads,
              a.seconds);
  for (auto [k, v] : total)
    if (k != 200) std::printf("  [%d]x%ld", k, v);
  std::printf("\n");
  std::fflush(stdout);
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int registerPlayers(const Args& a) {
  int port = 0;
  std::string host = hostOf(a.url, port);
  httplib::Client c(host, port);
  std::ofstream out(a.out);
  // Clock digits in the names make a clash with players of an earlier run on the same database
  // unlikely.
  std::string stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 100000000);
  for (int i = 0; i < a.players; ++i) {
    std::string name = "load" + stamp + "_" + std::to_string(i);
    auto r = c.Post("/v1/players", "{\"name\":\"" + name + "\"}", "application/json");
    // Stops at the first failure; players registered before it are already in the output.
    if (!r || r->status != 201) {
      std::cerr << "register failed: " << (r ? r->status : -1) << "\n";
      return 1;
    }
    auto j = nlohmann::json::parse(r->body);
    out << j["playerId"].get<int64_t>() << " " << j["token"].get<std::string>() << "\n";
  }
  return 0;
}

int run(const Args& a) {
  std::vector<Player> players;
  std::ifstream in(a.tokens);
  // Reads until the end or the first line that does not parse. Extraction splits at whitespace, so
  // a token must contain none.
  for (Player p; in >> p.id >> p.token;) players.push_back(p);
  if (players.empty()) {
    std::cerr << "no players in " << a.tokens << "\n";
    return 1;
  }
  const auto& boards = cr::server::allBoardIds();
  auto auth = [](const Player& p) { return httplib::Headers{{"Authorization", "Bearer " + p.token}}; };
  // -1 stands for no HTTP answer at all, such as a refused connection or a timeout, and is printed
  // as [-1].
  auto status = [](const httplib::Result& r) { return r ? r->status : -1; };
  // Built once up front, so reading and encoding the replay stays out of the measured latency.
  std::string replayBody;
  if (!a.replay.empty())
    replayBody = nlohmann::json{{"lapMs", a.lap}, {"replay", cr::Base64::encode(readFile(a.replay))}}.dump();
  std::vector<uint8_t> save(4096);
  for (std::size_t i = 0; i < save.size(); ++i) save[i] = uint8_t(i * 31);
  std::string saveData = cr::Base64::encode(save);
  // Next revision to send, per thread. Each thread writes its own snapshot name, so threads
  // sharing a player do not disturb each other's revisions.
  std::vector<int64_t> revisions(std::size_t(a.threads), 0);

  // The lambdas capture run's locals by reference; this holds because runPhase joins its threads
  // before returning. They run on many threads at once, so anything they write must be per thread,
  // as `revisions` is.
  std::vector<Phase> phases = {
      {"boards",
       [&](httplib::Client& c, int, const Player& p, long i) {
         // Mostly the boards with entries (the first levels), as players look at them.
         const std::string& b = boards[std::size_t(i * 7 + p.id) % 10];
         // 7 and 10 share no factor, so ten requests in a row visit ten different boards; the id
         // shifts the start. Player 5 at i = 3 reads index 26 % 10 = 6.
         return status(c.Get(("/v1/boards/" + b + "?top=10").c_str(), auth(p)));
       }},
      {"rank", [&](httplib::Client& c, int, const Player& p,
                   long) { return status(c.Get(("/v1/boards/" + a.rankBoard + "?top=1").c_str(), auth(p))); }},
      {"snapshots",
       [&](httplib::Client& c, int t, const Player& p, long i) {
         auto body = nlohmann::json{
             {"revision", revisions[std::size_t(t)]},
             {"playedTimeMs", i + 1},
             {"description", "Game Updated at: load"},
             {"data",
              saveData}}.dump();
         auto r = c.Put(("/v1/snapshots/Load" + std::to_string(t)).c_str(), auth(p), body, "application/json");
         // The status is tested before the body is parsed. After a failure the old revision stays
         // and is sent again.
         if (r && r->status == 200)
           revisions[std::size_t(t)] = nlohmann::json::parse(r->body)["revision"].get<int64_t>();
         return status(r);
       }},
      {"submits",
       [&](httplib::Client& c, int, const Player&, long) {
         // One run belongs to one player: every thread sends the first player's run, re-verified each time.
         return status(c.Post("/v1/boards/CarpetRally_Easy_01/laps", auth(players[0]), replayBody, "application/json"));
       }},
  };
  // Phases run one after another in the order of this list, whatever order --phases names them in.
  for (const Phase& ph : phases) {
    if (a.phases.find(ph.name) == std::string::npos) continue;
    if (ph.name == "rank" && a.rankBoard.empty()) continue;
    if (ph.name == "submits" && replayBody.empty()) continue;
    runPhase(a, players, ph);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (argc < 2) {
    std::cerr << "usage: server_load register|run [options] (see the file's head)\n";
    return 2;
  }
  a.command = argv[1];
  // Options come as name and value pairs, so i moves by two; a last name without a value is not
  // read.
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--url") a.url = v;
    else if (k == "--players") a.players = std::stoi(v);
    else if (k == "--out") a.out = v;
    else if (k == "--tokens") a.tokens = v;
    else if (k == "--seconds") a.seconds = std::stod(v);
    else if (k == "--threads") a.threads = std::stoi(v);
    else if (k == "--replay") a.replay = v;
    else if (k == "--lap") a.lap = std::stoi(v);
    else if (k == "--rank-board") a.rankBoard = v;
    else if (k == "--phases") a.phases = v;
    else {
      std::cerr << "unknown option " << k << "\n";
      return 2;
    }
  }
  // Exit codes: 0 when the command ran through, 1 when registering failed or no players were
  // found, 2 for wrong usage. Answers other than 200 in a phase are only printed.
  if (a.command == "register") return registerPlayers(a);
  if (a.command == "run") return run(a);
  std::cerr << "unknown command " << a.command << "\n";
  return 2;
}
