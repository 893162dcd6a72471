/*
 * Wraps one SQLite connection and its prepared statements, turning result codes into four
 * outcomes. Failures of open, exec, prepare and step pass their code to fail(), which stores the
 * outcome and message on the database. Callers prepare a statement, bind its parameters, then step
 * and read columns while a row is ready. A statement keeps a plain pointer to its database, so the
 * database must outlive any stepping.
 */
#include "platform/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace cr {
namespace {

SqliteDatabase::Outcome classify(int code) {
  // The low byte of an extended result code is its primary code, so variants share a case:
  // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5, SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return SqliteDatabase::Outcome::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return SqliteDatabase::Outcome::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return SqliteDatabase::Outcome::Damaged;
    default: return SqliteDatabase::Outcome::Failed;
  }
}

}  // namespace

// ---- Statement ----

SqliteDatabase::Statement::~Statement() { sqlite3_finalize(_stmt); }

// Emptying the source leaves one owner of the handle; the source's destructor then finalizes null,
// which SQLite ignores.
SqliteDatabase::Statement::Statement(Statement&& other) noexcept
    : _db(other._db), _stmt(std::exchange(other._stmt, nullptr)), _outcome(other._outcome) {}

SqliteDatabase::Statement& SqliteDatabase::Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The handle held so far is released first, or overwriting it would leak it.
    sqlite3_finalize(_stmt);
    _db = other._db;
    _stmt = std::exchange(other._stmt, nullptr);
    _outcome = other._outcome;
  }
  return *this;
}

void SqliteDatabase::Statement::bind(int index, int64_t value) { sqlite3_bind_int64(_stmt, index, value); }

void SqliteDatabase::Statement::bind(int index, std::string_view text) {
  sqlite3_bind_text64(_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteDatabase::Statement::bindBlob(int index, std::span<const uint8_t> bytes) {
  // An empty blob is still a blob (zero length), not NULL: a snapshot may be committed empty.
  if (bytes.empty()) sqlite3_bind_zeroblob(_stmt, index, 0);
  else sqlite3_bind_blob64(_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

bool SqliteDatabase::Statement::step() {
  // The result of a failed prepare() ends here, so a loop over step() stops at once with Failed.
  if (!_stmt) {
    _outcome = Outcome::Failed;
    return false;
  }
  const int rc = sqlite3_step(_stmt);
  // A row leaves _outcome untouched; it is settled only when stepping ends.
  if (rc == SQLITE_ROW) return true;
  _outcome = rc == SQLITE_DONE ? Outcome::Ok : _db->fail(rc);
  return false;
}

int64_t SqliteDatabase::Statement::columnInt(int column) const { return sqlite3_column_int64(_stmt, column); }

std::string SqliteDatabase::Statement::columnText(int column) const {
  const unsigned char* text = sqlite3_column_text(_stmt, column);
  // The size is asked after the text, because fetching the text may convert the value and change
  // its byte count. A NULL column yields an empty string.
  const int size = sqlite3_column_bytes(_stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(size)) : std::string();
}

std::vector<uint8_t> SqliteDatabase::Statement::columnBlob(int column) const {
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(_stmt, column));
  const int size = sqlite3_column_bytes(_stmt, column);
  return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

// ---- SqliteDatabase ----

SqliteDatabase::~SqliteDatabase() { close(); }

SqliteDatabase::Outcome SqliteDatabase::open(const std::string& path, int busyTimeoutMs) {
  close();
  // NOMUTEX: one connection serves one thread; FULLMUTEX would only add locking costs.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &_db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The message is read from the handle, so fail() must run before close() drops it.
    const Outcome o = fail(rc);
    close();
    return o;
  }
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, busyTimeoutMs);
  _lastOutcome = Outcome::Ok;
  _lastError.clear();
  return Outcome::Ok;
}

void SqliteDatabase::close() {
  // Statements are owned by callers and finalized before the connection goes (close_v2 would
  // otherwise keep a zombie connection until the last one is finalized).
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

SqliteDatabase::Outcome SqliteDatabase::exec(Sql sql) {
  if (!_db) return Outcome::Failed;
  const int rc = sqlite3_exec(_db, sql.text, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? (_lastOutcome = Outcome::Ok) : fail(rc);
}

void SqliteDatabase::rollbackAfterFailure() {
  if (!_db || sqlite3_get_autocommit(_db)) return;  // no transaction left to roll back
  const Outcome outcome = _lastOutcome;
  std::string error = _lastError;
  // Calls SQLite directly, since exec() would replace the outcome and error saved above.
  sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  _lastOutcome = outcome;
  _lastError = std::move(error);
}

SqliteDatabase::Statement SqliteDatabase::prepare(Sql sql) {
  if (!_db) {
    _lastOutcome = Outcome::Failed;
    _lastError = "the database is not open";
    return Statement();
  }
  sqlite3_stmt* stmt = nullptr;
  // -1 reads the text up to its terminator; only the first statement in it is compiled, whereas
  // exec() runs them all.
  const int rc = sqlite3_prepare_v2(_db, sql.text, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    fail(rc);
    return Statement();
  }
  _lastOutcome = Outcome::Ok;
  return Statement(this, stmt);
}

const char* SqliteDatabase::libraryVersion() { return sqlite3_libversion(); }

SqliteDatabase::Outcome SqliteDatabase::fail(int code) {
  _lastOutcome = classify(code);
  // SQLite keeps the message only until a later call on the connection, so it is copied at once.
  // Without a connection, the code's generic text serves.
  _lastError = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
  return _lastOutcome;
}

}  // namespace cr
