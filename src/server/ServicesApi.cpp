/*
 * Serves the game's HTTP API: players, cloud snapshots, lap submissions and board reads. A request
 * passes the address limit, then its handler, which signs the player in where needed, checks the
 * input, takes a database lease and answers in JSON or, for a replay, raw bytes. PostgreSQL holds
 * the lasting state; ranks come from the in-memory RankIndex of a board, and short-lived caches
 * spare repeated token and top-list queries. A handler must return as soon as it has written a
 * refusal, and exceptions thrown by handlers become answers in install's wrapper.
 */
#include "server/ServicesApi.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <map>
#include <shared_mutex>
#include <unordered_map>

#include <openssl/sha.h>

#include "platform/core/Base64.h"
#include "replay/ReplayFormat.h"
#include "server/BoardRanks.h"
#include "server/InputRules.h"
#include "server/LapVerifier.h"
#include "server/PgPool.h"
#include "server/RateLimiter.h"
#include "server/ServerLog.h"
#include "server/Tokens.h"

namespace cr::server {

using nlohmann::json;

namespace {

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void fail(httplib::Response& res, int status, const std::string& reason) { answer(res, status, {{"error", reason}}); }

// The column goes into the SQL text as it is, so callers must pass a fixed name, as the literal
// "modified" is here.
std::string modifiedSql(const char* column) {
  return std::string("to_char(") + column + " AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";
}

// Turns the text form of a bytea column into its bytes, for example \x4142 into the two bytes 0x41
// 0x42. libpq allocates the buffer, so it is copied and then released with PQfreemem.
std::vector<uint8_t> unescapeBytea(const std::string& text) {
  size_t n = 0;
  unsigned char* p = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.c_str()), &n);
  if (!p) throw DbError("bytea", "", false);
  std::vector<uint8_t> out(p, p + n);
  PQfreemem(p);
  return out;
}

// A decimal number made of digits only, in [lo, hi].
std::optional<int64_t> parseDecimal(const std::string& s, int64_t lo, int64_t hi) {
  // Eighteen digits stay below the int64_t limit of about 9.2e18, so the loop cannot overflow.
  // Signs and spaces fail the digit test, while leading zeros pass: "007" is 7.
  if (s.empty() || s.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// The raw hash bytes as a string, used both as a binary parameter and as the key of the token
// cache.
std::string hashParam(const TokenHash& h) { return std::string(h.begin(), h.end()); }

// The SHA-256 of what decides a run: the replay without its pose track and splits (which a
// ghost draws but the re-simulation ignores), re-encoded so that one run has one digest.
std::optional<TokenHash> runDigest(const std::vector<uint8_t>& file) {
  Replay r;
  std::string error;
  if (decodeReplay(std::span(file.data(), file.size()), r, error) != ReplayReadStatus::Ok) return std::nullopt;
  // Two files of one run that differ only in these tracks end with the same digest, so altering
  // what a ghost draws does not make a new run.
  r.poses.clear();
  r.splits.clear();
  const std::string canonical = encodeReplay(r);
  TokenHash h{};
  SHA256(reinterpret_cast<const unsigned char*>(canonical.data()), canonical.size(), h.data());
  return h;
}

}  // namespace

// State shared by all request threads, in two parts with a mutex each, so token lookups and board
// reads do not wait for each other.
struct ServicesApi::Caches {
  static constexpr std::size_t kMaxTokens = 200000;
  static constexpr auto kTokenLife = std::chrono::minutes(5);  // an operator's deletion shows within this
  // Holds tokens that matched a player; an unknown token is not stored and costs a query each time
  // it is offered.
  struct Known {
    Player player;
    std::chrono::steady_clock::time_point until;
  };
  std::mutex tokenMutex;
  std::unordered_map<std::string, Known> tokens;  // key: the SHA-256 bytes

  struct Top {
    // The board's RankIndex version taken before the rows were read; the rows count as current
    // while the index still reports the same number.
    uint64_t version = 0;
    json rows;
  };
  std::shared_mutex topMutex;
  std::map<std::string, Top> tops;  // key: board id and N (at most 70 x 100 keys)
};

// The four limiters have separate tables: two are keyed by client address and two by player id, so
// using up one allowance leaves the others as they were.
ServicesApi::ServicesApi(PgPool& pool, BoardRanks& ranks, LapVerifier& verifier, ApiLimits l)
    : _pool(pool),
      _ranks(ranks),
      _verifier(verifier),
      _perAddress(std::make_unique<RateLimiter>(l.addressPerSecond, l.addressBurst)),
      _perPlayer(std::make_unique<RateLimiter>(l.playerPerSecond, l.playerBurst)),
      _registrations(std::make_unique<RateLimiter>(l.registerPerSecond, l.registerBurst)),
      _submissions(std::make_unique<RateLimiter>(l.submitPerSecond, l.submitBurst)),
      _caches(std::make_unique<Caches>()) {}

ServicesApi::~ServicesApi() = default;

void ServicesApi::install(httplib::Server& s) {
  using Handler = void (ServicesApi::*)(const httplib::Request&, httplib::Response&);
  // Every route behind the address limit and one place that turns failures into short answers.
  auto wrap = [this](Handler h) {
    return [this, h](const httplib::Request& req, httplib::Response& res) {
      // Runs before the handler, so a refused request costs neither a token lookup nor a database
      // connection.
      if (!_perAddress->allow(req.remote_addr)) return fail(res, 429, "too many requests");
      try {
        (this->*h)(req, res);
      } catch (const DbError& e) {
        // DbError derives from std::exception, so its handler has to come first. The full message
        // goes to the log, while the client gets a fixed text.
        logLine(std::string("database: ") + (e.connectionLost ? "unreachable: " : "") + e.what());
        fail(res, e.connectionLost ? 503 : 500, e.connectionLost ? "database unavailable" : "internal error");
      } catch (const std::exception& e) {
        logLine(std::string("request failed: ") + e.what());
        fail(res, 500, "internal error");
      }
    };
  };
  s.Post("/v1/players", wrap(&ServicesApi::registerPlayer));
  s.Get("/v1/me", wrap(&ServicesApi::me));
  // (.+) lets a snapshot name contain slashes, unlike the board routes, whose [^/]+ stops at the
  // end of one path segment.
  s.Get(R"(/v1/snapshots/(.+))", wrap(&ServicesApi::getSnapshot));
  s.Put(R"(/v1/snapshots/(.+))", wrap(&ServicesApi::putSnapshot));
  s.Post(R"(/v1/boards/([^/]+)/laps)", wrap(&ServicesApi::submitLap));
  s.Get("/v1/boards", wrap(&ServicesApi::allBoards));
  s.Get(R"(/v1/boards/([^/]+))", wrap(&ServicesApi::board));
  s.Get(R"(/v1/boards/([^/]+)/entries/([^/]+)/replay)", wrap(&ServicesApi::replay));
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // A refusal written by a handler already has a body and is left alone; this fills in errors
    // that httplib raises itself, such as an unmatched route or a body over the limit.
    if (res.body.empty()) {
      const char* reason = res.status == 404 ? "not found" : res.status == 413 ? "body too large" : "bad request";
      fail(res, res.status, reason);
    }
  });
}

// Gives the player, or nullopt in two cases the caller must tell apart. When a token is missing
// but required, unknown or over its limit, the refusal is already written. When none was sent and
// none is required, nothing is written and the request may go on without a player.
std::optional<ServicesApi::Player> ServicesApi::authenticate(const httplib::Request& req, httplib::Response& res,
                                                             bool required) {
  if (!req.has_header("Authorization")) {
    if (required) fail(res, 401, "sign-in needed");
    return std::nullopt;
  }
  std::optional<TokenHash> h;
  const std::string header = req.get_header_value("Authorization");
  // A malformed header leaves h empty and so ends in the same 401 as an unknown token, without a
  // query.
  if (auto t = bearerToken(header)) h = hashToken(*t);
  std::optional<Player> p;
  if (h) {
    const std::string key = hashParam(*h);
    auto now = std::chrono::steady_clock::now();
    {
      // The lock covers the lookup only and is not held during the query below. Two requests with
      // the same new token may both ask the database, and then store the same player.
      std::lock_guard lock(_caches->tokenMutex);
      auto it = _caches->tokens.find(key);
      if (it != _caches->tokens.end() && it->second.until > now) p = it->second.player;
    }
    if (!p) {
      auto lease = _pool.acquire();
      PgResult r =
          pgExec(lease.get(), "SELECT id, name FROM players WHERE token_hash = $1", {PgParam{key, true, false}});
      if (r.rows() == 1) {
        p = Player{r.integer(0, 0), r.text(0, 1)};
        std::lock_guard lock(_caches->tokenMutex);
        // Dropping the whole table keeps it bounded without tracking ages; signed-in players just
        // cost one query again.
        if (_caches->tokens.size() >= Caches::kMaxTokens) _caches->tokens.clear();
        _caches->tokens[key] = Caches::Known{*p, now + Caches::kTokenLife};
      }
    }
  }
  if (!p) {
    fail(res, 401, "unknown token");  // a token offered must be good, even where none is needed
    return std::nullopt;
  }
  // One bucket per player across the signed-in routes, checked once the id is known, whichever
  // address the requests come from.
  if (!_perPlayer->allow(std::to_string(p->id))) {
    fail(res, 429, "too many requests");
    return std::nullopt;
  }
  return p;
}

// Creates a player and hands out the token. The database receives just its hash, so this answer is
// the one place the token itself is given and it cannot be read back later.
void ServicesApi::registerPlayer(const httplib::Request& req, httplib::Response& res) {
  if (!_registrations->allow(req.remote_addr)) return fail(res, 429, "too many registrations");
  std::string why;
  auto body = parseStrictObject(req.body, {"name"}, {"name"}, why);
  if (!body) return fail(res, 400, why);
  if (!(*body)["name"].is_string()) return fail(res, 400, "name must be a string");
  std::string name = (*body)["name"].get<std::string>();
  if (auto bad = checkPlayerName(name)) return fail(res, 400, *bad);
  std::string token = newToken();
  auto h = hashToken(token);
  auto lease = _pool.acquire();
  // The unique name decides races: of two requests for one name, one gets a row back and the other
  // gets none, which becomes the 409. A SELECT beforehand would leave a gap between the check and
  // the insert.
  PgResult r = pgExec(
      lease.get(), "INSERT INTO players(name, token_hash) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING RETURNING id",
      {PgParam::text(name), PgParam{hashParam(*h), true, false}});
  if (r.rows() != 1) return fail(res, 409, "name taken");
  int64_t id = r.integer(0, 0);
  logLine("player " + std::to_string(id) + " registered");
  answer(res, 201, {{"playerId", id}, {"token", token}});
}

void ServicesApi::me(const httplib::Request& req, httplib::Response& res) {
  auto p = authenticate(req, res, true);
  if (!p) return;
  answer(res, 200, {{"playerId", p->id}, {"name", p->name}});
}

void ServicesApi::getSnapshot(const httplib::Request& req, httplib::Response& res) {
  auto p = authenticate(req, res, true);
  if (!p) return;
  std::string name = req.matches[1];
  if (auto bad = checkSnapshotName(name)) return fail(res, 400, *bad);
  auto lease = _pool.acquire();
  // Fetched in text form because PgResult::integer parses digits; the data column therefore
  // arrives escaped and goes through unescapeBytea. The player id in the WHERE clause limits a
  // player to their own snapshots.
  PgResult r = pgExec(lease.get(),
                      ("SELECT revision, played_time_ms, description, " + modifiedSql("modified") +
                       ", data FROM snapshots WHERE player_id = $1 AND name = $2")
                          .c_str(),
                      {PgParam::integer(p->id), PgParam::text(name)});
  if (r.rows() == 0) return fail(res, 404, "no such snapshot");
  answer(res, 200,
         {{"name", name},
          {"revision", r.integer(0, 0)},
          {"playedTimeMs", r.integer(0, 1)},
          {"description", r.text(0, 2)},
          {"modifiedUtc", r.text(0, 3)},
          {"data", Base64::encode(unescapeBytea(r.text(0, 4)))}});
}

// Stores a snapshot or, when the conflict rule favours the stored one, keeps that. Both give 200
// with the state now held, so the client must read the returned revision and play time to learn
// which copy won.
void ServicesApi::putSnapshot(const httplib::Request& req, httplib::Response& res) {
  auto p = authenticate(req, res, true);
  if (!p) return;
  std::string name = req.matches[1];
  if (auto bad = checkSnapshotName(name)) return fail(res, 400, *bad);
  std::string why;
  auto body = parseStrictObject(req.body, {"revision", "playedTimeMs", "description", "data"},
                                {"revision", "playedTimeMs", "description", "data"}, why);
  if (!body) return fail(res, 400, why);
  auto base = integerMember(*body, "revision", 0, INT64_MAX / 2);
  auto played = integerMember(*body, "playedTimeMs", 0, INT64_MAX / 2);
  if (!base || !played) return fail(res, 400, "revision and playedTimeMs must be whole numbers from 0");
  const json& d = (*body)["description"];
  const json& data = (*body)["data"];
  if (!d.is_string() || !data.is_string()) return fail(res, 400, "description and data must be strings");
  std::string description = d.get<std::string>();
  // The game writes one line; tabs and line breaks are let through, other control characters not.
  std::string plain = description;
  // validText refuses control characters, so the three allowed ones are blanked in this copy only;
  // the description is stored with them intact.
  for (char& c : plain)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  if (description.size() > kMaxDescriptionBytes || !validText(plain)) return fail(res, 400, "bad description");
  auto bytes = Base64::decode(data.get<std::string>(), kMaxSnapshotBytes);
  if (!bytes) return fail(res, 400, "data is not base64 of at most 3 MiB");

  // Taken after the body is checked and decoded, so that work does not occupy a connection other
  // requests may be waiting for.
  auto lease = _pool.acquire();
  // The lock key is the negated player id. Ids from BIGSERIAL count up from 1, so the key cannot
  // meet the positive one the migrations use. A row lock would not do, since a first commit has no
  // row to lock yet.
  json out = pgTransaction(lease.get(), [&](PGconn* c) {
    // One commit at a time per player: the conflict rule reads, then writes.
    pgExec(c, "SELECT pg_advisory_xact_lock(-$1::bigint)", {PgParam::integer(p->id)});
    const std::string cols = "revision, played_time_ms, description, " + modifiedSql("modified");
    PgResult cur = pgExec(c, ("SELECT " + cols + " FROM snapshots WHERE player_id = $1 AND name = $2").c_str(),
                          {PgParam::integer(p->id), PgParam::text(name)});
    // Reads columns in the order of cols, which the SELECT and the RETURNING share, so a kept copy
    // and a fresh one are answered alike.
    auto shape = [&](const PgResult& r) {
      return json{{"name", name},
                  {"revision", r.integer(0, 0)},
                  {"playedTimeMs", r.integer(0, 1)},
                  {"description", r.text(0, 2)},
                  {"modifiedUtc", r.text(0, 3)}};
    };
    // Someone committed after this copy was opened: the longer play time wins, on a tie this
    // (newer) commit.
    if (cur.rows() == 1 && cur.integer(0, 0) != *base && cur.integer(0, 1) > *played) return shape(cur);
    // Say revision 5 is stored with 900 ms played. A commit based on 4 with 800 ms has just
    // returned the stored copy; one with 900 ms goes on and becomes revision 6, as does any commit
    // based on 5, whatever its play time. Counting from the stored revision rather than the
    // client's base keeps the numbers rising.
    int64_t next = cur.rows() == 1 ? cur.integer(0, 0) + 1 : 1;
    PgResult put =
        pgExec(c,
               ("INSERT INTO snapshots(player_id, name, revision, played_time_ms, description, modified, data)"
                " VALUES ($1, $2, $3, $4, $5, now(), $6) ON CONFLICT (player_id, name) DO UPDATE SET"
                " revision = excluded.revision, played_time_ms = excluded.played_time_ms,"
                " description = excluded.description, modified = excluded.modified, data = excluded.data"
                " RETURNING " +
                cols)
                   .c_str(),
               {PgParam::integer(p->id), PgParam::text(name), PgParam::integer(next), PgParam::integer(*played),
                PgParam::text(description), PgParam::bytes(*bytes)});
    return shape(put);
  });
  answer(res, 200, out);
}

// Accepts a lap once the re-simulation of its replay gives the same time on the same level. Cheap
// checks come first, then the verifier, then the database, and the in-memory rank is updated after
// the commit.
void ServicesApi::submitLap(const httplib::Request& req, httplib::Response& res) {
  auto p = authenticate(req, res, true);
  if (!p) return;
  std::string boardId = req.matches[1];
  auto level = levelOfBoard(boardId);
  if (!level) return fail(res, 404, "no such board");
  // Checked before the body is parsed, because what follows costs decoding and a verifier run. A
  // submission that is refused later has still used its share.
  if (!_submissions->allow(std::to_string(p->id))) return fail(res, 429, "too many submissions");
  std::string why;
  auto body = parseStrictObject(req.body, {"lapMs", "replay"}, {"lapMs", "replay"}, why);
  if (!body) return fail(res, 400, why);
  auto lap = integerMember(*body, "lapMs", kMinLapMs, kMaxLapMs);
  if (!lap) return fail(res, 400, "lapMs out of range");
  if (!(*body)["replay"].is_string()) return fail(res, 400, "replay must be a string");
  auto replay = Base64::decode((*body)["replay"].get<std::string>(), kMaxReplayBytes);
  if (!replay) return fail(res, 400, "replay is not base64 of at most 2 MiB");

  // Blocks this HTTP thread until the run ends. No database connection is held meanwhile, so slow
  // verifications do not drain the pool.
  LapVerdict v = _verifier.verify(*replay);
  // Logs the refusal and answers 422 with a status: "rejected" when the replay does not support
  // this entry, "unverifiable" when no verdict on it could be reached.
  auto refuse = [&](const char* status, const std::string& reason) {
    logLine("board " + boardId + ": player " + std::to_string(p->id) + " lap " + std::to_string(*lap) + " " + status +
            ": " + reason);
    answer(res, 422, {{"status", status}, {"error", reason}});
  };
  using K = LapVerdict::Kind;
  // A full verifier pool says nothing about the replay, so it gives a 503 that the client can
  // retry instead of a refusal of the lap.
  if (v.kind == K::Failed && v.reason == "busy") return fail(res, 503, "verifier busy");
  if (v.kind == K::Failed || v.kind == K::Unreadable || v.kind == K::OtherVersion)
    return refuse("unverifiable", v.reason);
  if (v.kind == K::Different) return refuse("rejected", "the replay gives another lap");
  if (v.level != *level) return refuse("rejected", "the replay is of another level");
  // Three times must agree: the one claimed in the body, the one recorded in the file and the one
  // the re-simulation reached.
  if (v.recordedLapMs != *lap || v.reproducedLapMs != *lap) return refuse("rejected", "the replay gives another lap");

  auto run = runDigest(*replay);
  if (!run) return refuse("unverifiable", "unreadable replay");

  auto lease = _pool.acquire();
  bool improved = false;
  try {
    // The upsert returns a row for a first entry or a strictly faster lap. With 42000 stored,
    // 41900 replaces it, while 42000 again returns no row and keeps the older replay and its
    // submission time. The notification is in the same transaction, so a rollback drops both.
    improved = pgTransaction(lease.get(), [&](PGconn* c) {
      PgResult r = pgExec(
          c,
          "INSERT INTO board_entries(board_id, player_id, lap_ms, replay, run_sha256) VALUES ($1, $2, $3, $4, $5)"
          " ON CONFLICT (board_id, player_id) DO UPDATE SET lap_ms = excluded.lap_ms,"
          " replay = excluded.replay, run_sha256 = excluded.run_sha256, submitted = now()"
          " WHERE excluded.lap_ms < board_entries.lap_ms RETURNING lap_ms",
          {PgParam::text(boardId), PgParam::integer(p->id), PgParam::integer(*lap), PgParam::bytes(*replay),
           PgParam{hashParam(*run), true, false}});
      if (r.rows() == 1)  // delivered to every server at commit, and only then
        pgExec(c, "SELECT pg_notify($1, $2)",
               {PgParam::text(kBoardChannel), PgParam::text(BoardRanks::payload(boardId, p->id, int(*lap)))});
      return r.rows() == 1;
    });
  } catch (const DbError& e) {
    // 23505 is a unique violation. The player's own row is handled by ON CONFLICT, so sending
    // one's own run again does not end here; the digest index raises it when the run is already
    // stored for someone else on this board.
    if (e.sqlState != "23505") throw;
    return refuse("rejected", "this run is another player's entry");
  }
  RankIndex* ranks = _ranks.find(boardId);
  // Applied here so that the answer's rank counts this lap without waiting for the notification.
  // When the same change arrives that way too, improve finds no faster lap and does nothing.
  if (improved) ranks->improve(p->id, int(*lap));
  auto standing = ranks->standingOf(p->id);
  int64_t rank = standing ? standing->rank : 0;
  // The best lap held, which is lower than the submitted one when an accepted lap did not beat it.
  int best = standing ? standing->lapMs : int(*lap);
  logLine("board " + boardId + ": player " + std::to_string(p->id) + " lap " + std::to_string(*lap) + " accepted" +
          (improved ? ", a new best" : ""));
  answer(res, 200, {{"status", "accepted"}, {"rank", rank}, {"bestMs", best}});
}

// Answers a board's top rows and entry count to anyone, and adds the caller's own standing when a
// token is sent.
void ServicesApi::board(const httplib::Request& req, httplib::Response& res) {
  std::string boardId = req.matches[1];
  RankIndex* ranks = _ranks.find(boardId);
  if (!ranks) return fail(res, 404, "no such board");
  int64_t top = 10;
  // A misspelt parameter is refused rather than ignored. If top is repeated, each value must be
  // valid and the last one read counts.
  for (const auto& [key, value] : req.params) {
    if (key != "top") return fail(res, 400, "unknown parameter");
    auto n = parseDecimal(value, 1, 100);
    if (!n) return fail(res, 400, "top must be 1 to 100");
    top = *n;
  }
  auto p = authenticate(req, res, false);
  // No player although a token was offered means authenticate has already written the refusal;
  // without the header the request goes on anonymously.
  if (!p && req.has_header("Authorization")) return;
  const std::string cacheKey = boardId + " " + std::to_string(top);
  json rows;
  {
    std::shared_lock lock(_caches->topMutex);
    auto it = _caches->tops.find(cacheKey);
    if (it != _caches->tops.end() && it->second.version == ranks->version()) rows = it->second.rows;
  }
  // Null marks a cache miss. An empty board is cached as an empty array, which is not null, so it
  // counts as a hit.
  if (rows.is_null()) {
    uint64_t version = ranks->version();  // before the read: a change during it makes the copy stale
    auto lease = _pool.acquire();
    // The order is that of the board_entries_order index: among equal laps the earlier submission
    // comes first, then the lower player id.
    PgResult r = pgExec(lease.get(),
                        "SELECT e.player_id, p.name, e.lap_ms FROM board_entries e JOIN players p ON p.id = e.player_id"
                        " WHERE e.board_id = $1 ORDER BY e.lap_ms, e.submitted, e.player_id LIMIT $2",
                        {PgParam::text(boardId), PgParam::integer(top)});
    rows = json::array();
    int64_t rank = 0, prevLap = -1;
    for (int i = 0; i < r.rows(); ++i) {
      int64_t lap = r.integer(i, 2);
      // Laps of 50000, 50000 and 51000 get ranks 1, 1 and 3, the same as RankIndex gives by
      // counting strictly faster entries.
      if (lap != prevLap) rank = i + 1;  // equal laps share a rank
      prevLap = lap;
      rows.push_back({{"rank", rank}, {"playerId", r.integer(i, 0)}, {"name", r.text(i, 1)}, {"lapMs", lap}});
    }
    std::unique_lock lock(_caches->topMutex);
    _caches->tops[cacheKey] = Caches::Top{version, rows};
  }
  // Read from the index for each request and kept out of the cached rows, which are shared by all
  // callers.
  json me = nullptr;
  if (p)
    if (auto s = ranks->standingOf(p->id)) me = {{"rank", s->rank}, {"lapMs", s->lapMs}};
  answer(res, 200, {{"boardId", boardId}, {"entryCount", ranks->size()}, {"top", rows}, {"me", me}});
}

// Lists the boards that have entries, in the game's order, each in the shape the single-board
// route answers but with its leader as the one top row.
void ServicesApi::allBoards(const httplib::Request& req, httplib::Response& res) {
  auto p = authenticate(req, res, true);
  if (!p) return;
  // The boards with entries, each with its leader; one statement for all of them.
  std::string list = "{";
  // Builds a PostgreSQL array literal such as {a,b} without quoting. That works because the ids
  // come from allBoardIds and not from the request; an id containing a comma, brace or quote would
  // break it.
  for (const std::string& id : allBoardIds())
    if (_ranks.find(id)->size() > 0) list += (list.size() > 1 ? "," : "") + id;
  list += "}";
  auto lease = _pool.acquire();
  // The lateral subquery picks one leader per listed board, and the cross join leaves out a board
  // for which it finds no row. WITH ORDINALITY numbers the ids so the final ORDER BY can restore
  // the list's order.
  PgResult r = pgExec(lease.get(),
                      "SELECT b.id, t.player_id, t.name, t.lap_ms FROM unnest($1::text[]) WITH ORDINALITY b(id, n)"
                      " CROSS JOIN LATERAL (SELECT e.player_id, p.name, e.lap_ms FROM board_entries e"
                      " JOIN players p ON p.id = e.player_id WHERE e.board_id = b.id"
                      " ORDER BY e.lap_ms, e.submitted, e.player_id LIMIT 1) t ORDER BY b.n",
                      {PgParam::text(list)});
  json boards = json::array();
  for (int i = 0; i < r.rows(); ++i) {
    std::string id = r.text(i, 0);
    RankIndex* ranks = _ranks.find(id);
    json me = nullptr;
    if (auto s = ranks->standingOf(p->id)) me = {{"rank", s->rank}, {"lapMs", s->lapMs}};
    json leader = {{"rank", 1}, {"playerId", r.integer(i, 1)}, {"name", r.text(i, 2)}, {"lapMs", r.integer(i, 3)}};
    boards.push_back({{"boardId", id}, {"entryCount", ranks->size()}, {"top", json::array({leader})}, {"me", me}});
  }
  answer(res, 200, {{"boards", boards}});
}

// Sends an entry's stored replay as raw bytes, without asking for a token.
void ServicesApi::replay(const httplib::Request& req, httplib::Response& res) {
  std::string boardId = req.matches[1];
  if (!levelOfBoard(boardId)) return fail(res, 404, "no such board");
  // Text that is not a plain positive number gets the same 404 as a player without an entry.
  auto player = parseDecimal(req.matches[2], 1, INT64_MAX / 10);
  if (!player) return fail(res, 404, "no such entry");
  auto lease = _pool.acquire();
  // Binary form delivers the bytes unescaped, so r.bytes can copy them directly; the single column
  // makes that possible, as no integer has to be parsed from text.
  PgResult r = pgExec(lease.get(), "SELECT replay FROM board_entries WHERE board_id = $1 AND player_id = $2",
                      {PgParam::text(boardId), PgParam::integer(*player)}, /*binaryResult=*/true);
  if (r.rows() == 0) return fail(res, 404, "no such entry");
  std::vector<uint8_t> bytes = r.bytes(0, 0);
  res.status = 200;
  res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
}

}  // namespace cr::server
