#pragma once
// PostgreSQL connections for the request threads: a fixed number of libpq connections handed out
// one request at a time. A connection the server lost (the database restarted, the network broke)
// is reset on its next lease, so the server carries on once the database is back.
//
// Every statement takes its values as bound parameters (PQexecParams); SQL text is never built
// from outside input.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cr::server {

// A failed statement. `connectionLost` when the database could not be reached (answered 503);
// `sqlState` the five-character SQLSTATE otherwise (e.g. "23505" for a unique violation).
class DbError : public std::runtime_error {
 public:
  DbError(std::string what, std::string sqlState, bool connectionLost)
      : std::runtime_error(std::move(what)), sqlState(std::move(sqlState)), connectionLost(connectionLost) {}
  std::string sqlState;
  bool connectionLost;
};

// One bound parameter: text, or binary bytes (bytea), or NULL.
struct PgParam {
  std::string value;
  bool binary = false;
  bool null = false;
  static PgParam text(std::string v) { return {std::move(v), false, false}; }
  static PgParam integer(int64_t v) { return {std::to_string(v), false, false}; }
  static PgParam bytes(const std::vector<uint8_t>& v) { return {std::string(v.begin(), v.end()), true, false}; }
};

// A result; owns the PGresult.
class PgResult {
 public:
  explicit PgResult(PGresult* r) : _r(r, PQclear) {}
  int rows() const { return PQntuples(_r.get()); }
  bool isNull(int row, int col) const { return PQgetisnull(_r.get(), row, col) != 0; }
  std::string text(int row, int col) const { return PQgetvalue(_r.get(), row, col); }
  int64_t integer(int row, int col) const;
  // A bytea column of a result asked for in binary form.
  std::vector<uint8_t> bytes(int row, int col) const;

 private:
  std::unique_ptr<PGresult, decltype(&PQclear)> _r;
};

// Runs one statement on conn; throws DbError on failure. binaryResult: all columns in binary form.
PgResult pgExec(PGconn* conn, const char* sql, const std::vector<PgParam>& params = {}, bool binaryResult = false);

// BEGIN ... COMMIT around fn(conn); ROLLBACK when fn throws (the exception goes on).
template <class Fn>
auto pgTransaction(PGconn* conn, Fn&& fn) {
  pgExec(conn, "BEGIN");
  try {
    if constexpr (std::is_void_v<decltype(fn(conn))>) {
      fn(conn);
      pgExec(conn, "COMMIT");
    } else {
      auto out = fn(conn);
      pgExec(conn, "COMMIT");
      return out;
    }
  } catch (...) {
    if (PQstatus(conn) == CONNECTION_OK) PQclear(PQexec(conn, "ROLLBACK"));
    throw;
  }
}

class PgPool {
 public:
  PgPool(std::string url, int size);
  ~PgPool();
  PgPool(const PgPool&) = delete;
  PgPool& operator=(const PgPool&) = delete;

  class Lease {
   public:
    Lease(PgPool* pool, PGconn* c) : _pool(pool), _c(c) {}
    Lease(Lease&& o) noexcept : _pool(o._pool), _c(o._c) { o._c = nullptr; }
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (_c) _pool->release(_c);
    }
    PGconn* get() const { return _c; }

   private:
    PgPool* _pool;
    PGconn* _c;
  };

  // A working connection; throws DbError(connectionLost) when the database cannot be reached.
  Lease acquire();
  // A new connection of its own (the notification listener, migrations); nullptr-free: throws.
  PGconn* connectOwn() const;
  const std::string& url() const { return _url; }

 private:
  void release(PGconn* c);
  std::string _url;
  std::mutex _m;
  std::condition_variable _cv;
  std::vector<PGconn*> _free;
  std::vector<PGconn*> _all;
};

}  // namespace cr::server
