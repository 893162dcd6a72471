#pragma once
// The rank index of every board, kept equal to the database across server processes:
//  - at start (and after the listening connection is lost) every board is read from the database;
//  - each stored improvement sends pg_notify('board_entries', 'BOARD PLAYER LAP') in the same
//    transaction as the row, so PostgreSQL delivers it to every listening server exactly when the
//    row is committed, and never for a rolled-back one;
//  - a listener thread applies them. Because RankIndex merges monotonically, a notification that
//    arrives after a reload, twice, or for this server's own write changes nothing wrong.
// Reads are therefore at most one notification's delay behind another server's commit.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "server/PgPool.h"
#include "server/RankIndex.h"

namespace cr::server {

inline constexpr const char* kBoardChannel = "board_entries";

class BoardRanks {
 public:
  explicit BoardRanks(const PgPool& pool);
  ~BoardRanks();
  // Reads all boards (blocking) and starts the listener.
  void start();
  void stop();
  RankIndex* find(const std::string& boardId);
  // The payload a transaction passes to pg_notify for a new best.
  static std::string payload(const std::string& boardId, int64_t playerId, int lapMs);
  // Applies one payload; false for a malformed one.
  bool apply(const std::string& payload);
  int64_t reloads() const { return _reloads; }

 private:
  void loadAll(PGconn* conn);
  void listen();
  const PgPool& _pool;
  std::map<std::string, std::unique_ptr<RankIndex>> _boards;
  std::atomic<bool> _stop{false};
  std::atomic<int64_t> _reloads{0};
  std::thread _listener;
};

}  // namespace cr::server
