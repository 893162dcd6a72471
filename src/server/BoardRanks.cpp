/*
 * Holds one in-memory RankIndex per board and feeds it from PostgreSQL. start subscribes, loads
 * every board and hands the connection to a listener thread, which applies notifications and
 * reloads everything after a reconnect. Loads and notifications both go through improve, so they
 * may overlap.
 */
#include "server/BoardRanks.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "server/InputRules.h"
#include "server/ServerLog.h"

namespace cr::server {

BoardRanks::BoardRanks(const PgPool& pool) : _pool(pool) {
  for (const std::string& id : allBoardIds()) _boards[id] = std::make_unique<RankIndex>(kMaxLapMs);
}

// Destroying a std::thread that is still joinable would end the program.
BoardRanks::~BoardRanks() { stop(); }

RankIndex* BoardRanks::find(const std::string& boardId) {
  auto it = _boards.find(boardId);
  return it == _boards.end() ? nullptr : it->second.get();
}

// apply splits this at whitespace, so a board id must contain none. Player 7 with a lap of 61234
// ms gives "BOARD 7 61234".
std::string BoardRanks::payload(const std::string& boardId, int64_t playerId, int lapMs) {
  return boardId + " " + std::to_string(playerId) + " " + std::to_string(lapMs);
}

bool BoardRanks::apply(const std::string& text) {
  std::istringstream in(text);
  std::string board;
  int64_t player = 0;
  int lap = 0;
  if (!(in >> board >> player >> lap)) return false;
  RankIndex* r = find(board);
  if (!r) return false;
  r->improve(player, lap);
  return true;
}

void BoardRanks::loadAll(PGconn* conn) {
  // One board at a time keeps the result in memory small (a million rows is ~20 MB of text).
  for (auto& [id, index] : _boards) {
    PgResult r = pgExec(conn, "SELECT player_id, lap_ms FROM board_entries WHERE board_id = $1", {PgParam::text(id)});
    for (int i = 0; i < r.rows(); ++i) index->improve(r.integer(i, 0), int(r.integer(i, 1)));
  }
  ++_reloads;
}

void BoardRanks::start() {
  PGconn* c = _pool.connectOwn();
  // The thread does not own the connection yet, so a failure here must close it before the caller
  // sees the error.
  try {
    pgExec(c, "LISTEN board_entries");
    loadAll(c);  // after LISTEN: nothing committed in between is missed
  } catch (...) {
    PQfinish(c);
    throw;
  }
  _listener = std::thread([this, c] {
    PGconn* conn = c;
    while (!_stop) {
      if (!conn || PQstatus(conn) != CONNECTION_OK) {
        if (conn) PQfinish(conn);
        conn = nullptr;
        try {
          conn = _pool.connectOwn();
          pgExec(conn, "LISTEN board_entries");
          loadAll(conn);
          logLine("ranks reloaded after the database connection came back");
        } catch (const DbError&) {
          // conn is null if connecting failed, but open if LISTEN or the load failed.
          if (conn) PQfinish(conn);
          conn = nullptr;
          // One second between attempts, slept in tenths so that stop need not wait for all of it.
          for (int i = 0; i < 10 && !_stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
          continue;
        }
      }
      pollfd p{PQsocket(conn), POLLIN, 0};
      // The 200 ms timeout lets the loop notice _stop when no notification arrives.
      if (poll(&p, 1, 200) < 0) continue;
      if (!PQconsumeInput(conn)) continue;  // lost: the top of the loop reconnects
      while (PGnotify* n = PQnotifies(conn)) {
        apply(n->extra);
        PQfreemem(n);
      }
    }
    if (conn) PQfinish(conn);
  });
}

void BoardRanks::stop() {
  _stop = true;
  if (_listener.joinable()) _listener.join();
}

}  // namespace cr::server
