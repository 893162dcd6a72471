#include "server/Migrations.h"

#include <stdexcept>

#include "server/PgPool.h"

namespace cr::server {

namespace {

// Schema 1. Lap times in whole milliseconds; one best entry per player per board (the primary
// key), replaced only by a faster lap. The order index serves the top of a board.
const char* const kSchema1 = R"sql(
CREATE TABLE players (
  id          BIGSERIAL PRIMARY KEY,
  name        TEXT NOT NULL UNIQUE,
  token_hash  BYTEA NOT NULL UNIQUE CHECK (octet_length(token_hash) = 32),
  created     TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE TABLE snapshots (
  player_id       BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name            TEXT NOT NULL,
  revision        BIGINT NOT NULL CHECK (revision > 0),
  played_time_ms  BIGINT NOT NULL CHECK (played_time_ms >= 0),
  description     TEXT NOT NULL,
  modified        TIMESTAMPTZ NOT NULL,
  data            BYTEA NOT NULL,
  PRIMARY KEY (player_id, name)
);
CREATE TABLE board_entries (
  board_id   TEXT NOT NULL,
  player_id  BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  lap_ms     INTEGER NOT NULL CHECK (lap_ms > 0),
  replay     BYTEA NOT NULL,
  submitted  TIMESTAMPTZ NOT NULL DEFAULT now(),
  PRIMARY KEY (board_id, player_id)
);
CREATE INDEX board_entries_order ON board_entries (board_id, lap_ms, submitted, player_id);
)sql";

// Schema 2. The SHA-256 of an entry's run (the replay's inputs and starting state, without the
// pose track a ghost draws): one run belongs to one player of a board, so a downloaded ghost
// cannot be submitted again as someone else's record. NULL for entries stored before.
const char* const kSchema2 = R"sql(
ALTER TABLE board_entries ADD COLUMN run_sha256 BYTEA CHECK (octet_length(run_sha256) = 32);
CREATE UNIQUE INDEX board_entries_run ON board_entries (board_id, run_sha256);
)sql";

}  // namespace

const std::vector<Migration>& migrations() {
  static const std::vector<Migration> all = {{1, "players, snapshots, board entries", kSchema1},
                                             {2, "one player per run on a board", kSchema2}};
  return all;
}

std::vector<int> applyMigrations(PGconn* conn) {
  std::vector<int> applied;
  pgTransaction(conn, [&](PGconn* c) {
    // Held to the end of this transaction: a second server starting now waits here.
    pgExec(c, "SELECT pg_advisory_xact_lock(872001)");
    pgExec(c,
           "CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, name TEXT NOT NULL,"
           " applied TIMESTAMPTZ NOT NULL DEFAULT now())");
    PgResult have = pgExec(c, "SELECT COALESCE(MAX(number), 0) FROM schema_migrations");
    int64_t current = have.integer(0, 0);
    int known = migrations().back().number;
    if (current > known)
      throw std::runtime_error("the database has schema " + std::to_string(current) + ", this server knows up to " +
                               std::to_string(known));
    for (const Migration& m : migrations()) {
      if (m.number <= current) continue;
      PGresult* r = PQexec(c, m.sql);  // our own SQL text, several statements: no parameters
      bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (!ok)
        throw DbError(std::string("migration ") + std::to_string(m.number) + ": " + PQerrorMessage(c), "", false);
      pgExec(c, "INSERT INTO schema_migrations(number, name) VALUES ($1, $2)",
             {PgParam::integer(m.number), PgParam::text(m.name)});
      applied.push_back(m.number);
    }
  });
  return applied;
}

}  // namespace cr::server
