/*
 * Reads the command line and either becomes a verifier worker or brings the server up in a fixed
 * order: signal mask, verifier pool, database pool, migrations, ranks, routes, socket. The main
 * thread then blocks in the listener while a second thread waits for a stop signal. A bad command
 * line or missing setting ends the start before any of this, and a failure of the database or the
 * socket ends it with code 1.
 */
#include "server/ServerMain.h"

#include <httplib.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "server/BoardRanks.h"
#include "server/InputRules.h"
#include "server/Migrations.h"
#include "server/PgPool.h"
#include "server/ServerLog.h"
#include "server/ServicesApi.h"
#include "server/VerifierPool.h"

namespace cr::server {

namespace {

// Zero threads, dbConnections or verifiers means not given; the defaults are worked out from the
// core count after parsing.
struct Options {
  std::string listen;
  std::string database;
  std::string contentDir;
  int threads = 0;
  int dbConnections = 0;
  int verifiers = 0;
  int verifyCpuSeconds = 5;
  ApiLimits limits;
  bool verifyWorker = false;
};

// Splits at the last colon, so an IPv6 host may hold colons of its own: "[::1]:8787" gives "::1"
// and 8787. An empty host or port is refused.
bool splitListen(const std::string& s, std::string& host, int& port) {
  auto colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = s.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  try {
    std::size_t used = 0;
    port = std::stoi(s.substr(colon + 1), &used);
    // stoi stops at the first character that is not a digit, so the count it used must cover the
    // whole rest: "8787x" uses 4 of 5 and fails.
    return used == s.size() - colon - 1 && port > 0 && port < 65536;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int serverMain(int argc, char** argv) {
  Options o;
  CLI::App app{"Carpet Rally game-services server: players, cloud saves and verified boards on PostgreSQL"};
  app.add_option("--listen", o.listen, "HOST:PORT to serve HTTP on (put a TLS proxy in front off loopback)");
  app.add_option("--database", o.database,
                 "PostgreSQL connection URL or key=value string; default: $CARPET_RALLY_DATABASE "
                 "(keeps a password out of the process list)");
  app.add_option("--content", o.contentDir, "the game content replays are verified against (default: the game's)");
  app.add_option("--threads", o.threads, "HTTP worker threads (default: 4 per core)")->check(CLI::Range(1, 1024));
  app.add_option("--db-connections", o.dbConnections, "database connections (default: the threads, at most 40)")
      ->check(CLI::Range(1, 1024));
  app.add_option("--verifiers", o.verifiers, "replay verifier processes (default: one per core)")
      ->check(CLI::Range(1, 256));
  app.add_option("--verify-cpu-seconds", o.verifyCpuSeconds, "CPU seconds one verification may use")
      ->check(CLI::Range(1, 600));
  app.add_option("--rate-address", o.limits.addressPerSecond, "requests a second per client address");
  app.add_option("--rate-player", o.limits.playerPerSecond, "signed-in requests a second per player");
  app.add_option("--rate-register", o.limits.registerPerSecond, "registrations a second per client address");
  app.add_option("--rate-submit", o.limits.submitPerSecond, "lap submissions a second per player");
  app.add_flag("--verify-worker", o.verifyWorker)->group("");  // internal: one verifier process
  app.add_option("--cpu-seconds", o.verifyCpuSeconds)->group("");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help arrives here as well; exit prints the text and gives the process's exit
    // code.
    return app.exit(e);
  }
  // Leaves before the listen and database checks, since a worker is started without those options.
  if (o.verifyWorker) return runVerifyWorker(o.verifyCpuSeconds, o.contentDir);
  // Bursts follow the rates: two seconds' worth.
  o.limits.addressBurst = std::max(1.0, 2 * o.limits.addressPerSecond);
  // The floor keeps at least one request's cost in a full bucket: a rate of 0.1 would give a burst
  // of 0.2, which could never pay for a request costing 1.
  o.limits.playerBurst = std::max(1.0, 2 * o.limits.playerPerSecond);
  o.limits.registerBurst = std::max(5.0, 2 * o.limits.registerPerSecond);
  o.limits.submitBurst = std::max(10.0, 2 * o.limits.submitPerSecond);

  if (o.database.empty())
    if (const char* env = std::getenv("CARPET_RALLY_DATABASE")) o.database = env;
  std::string host;
  int port = 0;
  if (!splitListen(o.listen, host, port)) {
    std::cerr << "carpet-rally-server: --listen HOST:PORT is needed (e.g. 127.0.0.1:8787)\n";
    return 2;
  }
  if (o.database.empty()) {
    std::cerr << "carpet-rally-server: --database URL or CARPET_RALLY_DATABASE is needed\n";
    return 2;
  }
  // hardware_concurrency may answer 0 when the count is unknown. With 16 cores the defaults are 64
  // threads, 40 connections and 16 verifiers.
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  if (o.threads == 0) o.threads = int(4 * cores);
  // Two servers with their defaults stay inside PostgreSQL's default max_connections (100).
  if (o.dbConnections == 0) o.dbConnections = std::min(o.threads, 40);
  if (o.verifiers == 0) o.verifiers = int(cores);

  // Signals are taken by one thread that stops the server; every other thread blocks them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Threads inherit the mask of the thread that creates them, so this has to come before any
  // thread is started; otherwise a signal could end the process through one that does not block
  // it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a peer that has gone then returns an error instead of killing the process.
  signal(SIGPIPE, SIG_IGN);

  // Workers first: they start before any database connection or socket is open.
  VerifierPool verifier({o.verifiers, o.verifyCpuSeconds, 10000, o.contentDir});
  PgPool pool(o.database, o.dbConnections);
  BoardRanks ranks(pool);
  try {
    // A raw connection outside the pool, so both the normal path and the catch must finish it.
    PGconn* c = pool.connectOwn();
    std::vector<int> applied;
    try {
      applied = applyMigrations(c);
    } catch (...) {
      PQfinish(c);
      throw;
    }
    PQfinish(c);
    for (int n : applied) logLine("schema migration " + std::to_string(n) + " applied");
    auto t0 = std::chrono::steady_clock::now();
    // Comes after the migrations, which create the tables the ranks are read from.
    ranks.start();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    logLine("ranks read from the database in " + std::to_string(ms) + " ms");
  } catch (const std::exception& e) {
    // The message is libpq's or ours; it never holds the password of the URL.
    logLine(std::string("cannot start: ") + e.what());
    return 1;
  }

  httplib::Server server;
  int threads = o.threads;
  // httplib takes ownership of the queue returned here and deletes it.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  server.set_keep_alive_max_count(1000);
  server.set_tcp_nodelay(true);  // small answers go out at once, not after a delayed ACK
  ServicesApi api(pool, ranks, verifier, o.limits);
  api.install(server);
  // Binding before the signal thread exists lets this failure simply return; destroying a joinable
  // std::thread would terminate the process.
  if (!server.bind_to_port(host, port)) {
    logLine("cannot listen on " + o.listen);
    return 1;
  }
  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    logLine("stopping");
    server.stop();
  });
  logLine("listening on " + o.listen + " with " + std::to_string(threads) + " threads, " + std::to_string(o.verifiers) +
          " verifiers");
  server.listen_after_bind();
  // Stopped by a signal, or the listener failed: let the signal thread go either way.
  if (stopper.joinable()) {
    // If the listener ended by itself, the thread is still in sigwait and this wakes it. After a
    // real signal it has already left sigwait, and the blocked extra SIGTERM does no more.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  // The ranks use the pool, so they are stopped while it still exists.
  ranks.stop();
  logLine("stopped");
  return 0;
}

}  // namespace cr::server
