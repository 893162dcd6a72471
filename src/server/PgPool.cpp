/*
 * Puts libpq behind two things: pgExec, which binds the values, runs one statement and turns a
 * failure into DbError, and PgPool, which lends connections to request threads. A thread takes a
 * Lease, runs its statements on it, and the Lease's destructor puts the connection back and wakes
 * a waiter. The mutex guards the free list alone, not the work done on a connection.
 */
#include "server/PgPool.h"

#include <poll.h>

#include <chrono>
#include <cstdlib>

namespace cr::server {

int64_t PgResult::integer(int row, int col) const { return std::strtoll(PQgetvalue(_r.get(), row, col), nullptr, 10); }

std::vector<uint8_t> PgResult::bytes(int row, int col) const {
  const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(_r.get(), row, col));
  // Copies the raw value; a column fetched in text form would give its escaped text here, not its
  // bytes.
  return std::vector<uint8_t>(p, p + PQgetlength(_r.get(), row, col));
}

PgResult pgExec(PGconn* conn, const char* sql, const std::vector<PgParam>& params, bool binaryResult) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  values.reserve(params.size());
  for (const PgParam& p : params) {
    // These pointers reach into params, which must stay unchanged until PQexecParams returns. A
    // null pointer is how libpq is told of SQL NULL.
    values.push_back(p.null ? nullptr : p.value.data());
    lengths.push_back(int(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  PGresult* r = PQexecParams(conn, sql, int(params.size()), nullptr, values.data(), lengths.data(), formats.data(),
                             binaryResult ? 1 : 0);
  PgResult out(r);
  ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return out;
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  // SQLSTATE class 08 is a connection exception and 57 operator intervention, such as a shutdown,
  // so both count as lost even while the socket still looks open.
  bool lost = PQstatus(conn) != CONNECTION_OK || (state && std::string_view(state).substr(0, 2) == "08") ||
              (state && std::string_view(state).substr(0, 2) == "57");
  throw DbError(PQerrorMessage(conn), state ? state : "", lost);
}

PgPool::PgPool(std::string url, int size) : _url(std::move(url)) {
  for (int i = 0; i < size; ++i) {
    PGconn* c = PQconnectdb(_url.c_str());  // may be down now: reset on first lease
    _all.push_back(c);
    _free.push_back(c);
  }
}

PgPool::~PgPool() {
  for (PGconn* c : _all) PQfinish(c);
}

PgPool::Lease PgPool::acquire() {
  PGconn* c = nullptr;
  {
    std::unique_lock lock(_m);
    if (!_cv.wait_for(lock, std::chrono::seconds(5), [&] { return !_free.empty(); }))
      throw DbError("all database connections busy", "", true);
    c = _free.back();
    _free.pop_back();
  }
  // Built before the checks below, so that a throw from them still returns the connection to the
  // free list.
  Lease lease(this, c);
  // An idle connection has nothing to read unless the server ended it (a restart's "terminating
  // connection" notice, then EOF): read that now, so the reset happens before the request, not
  // after it failed.
  pollfd p{PQsocket(c), POLLIN, 0};
  if (PQstatus(c) == CONNECTION_OK && poll(&p, 1, 0) > 0) PQconsumeInput(c);
  if (PQstatus(c) != CONNECTION_OK) {
    PQreset(c);
    if (PQstatus(c) != CONNECTION_OK) throw DbError(PQerrorMessage(c), "", true);
  }
  return lease;
}

PGconn* PgPool::connectOwn() const {
  PGconn* c = PQconnectdb(_url.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    // The text belongs to the connection, so it is copied before PQfinish frees it.
    std::string why = PQerrorMessage(c);
    PQfinish(c);
    throw DbError(why, "", true);
  }
  return c;
}

void PgPool::release(PGconn* c) {
  {
    std::lock_guard lock(_m);
    _free.push_back(c);
  }
  _cv.notify_one();
}

}  // namespace cr::server
