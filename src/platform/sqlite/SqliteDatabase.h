#pragma once
// The one door to SQLite: a connection and its prepared statements. No other file includes the
// SQLite header; the types below only name SQLite's opaque handles.
//
// SQL text is always a compile-time constant (`Sql` is consteval), so no value the program reads
// (a player name, a board id, a snapshot name) can ever become part of a statement: values reach
// SQLite only as bound parameters.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cr {

class SqliteDatabase {
 public:
  // What a failed call means for the caller: another connection holds the lock (try later), the
  // file is not a database or is damaged (set it aside), or anything else (disk full, no rights).
  enum class Outcome { Ok, Busy, Damaged, Failed };

  // A statement's text, accepted only as a constant known when the program is compiled.
  struct Sql {
    consteval Sql(const char* sql) : text(sql) {}  // NOLINT: implicit from a string literal
    const char* text;
  };

  class Statement {
   public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return _stmt != nullptr; }
    // Parameters count from 1 (?1, ?2, ...). Texts and blobs are copied by SQLite.
    void bind(int index, int64_t value);
    void bind(int index, std::string_view text);
    void bindBlob(int index, std::span<const uint8_t> bytes);
    // True while a row is ready; false when done or failed (outcome() tells which).
    bool step();
    Outcome outcome() const { return _outcome; }
    int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    std::vector<uint8_t> columnBlob(int column) const;

   private:
    friend class SqliteDatabase;
    Statement(SqliteDatabase* db, sqlite3_stmt* stmt) : _db(db), _stmt(stmt) {}
    SqliteDatabase* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
    Outcome _outcome = Outcome::Ok;
  };

  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens (creating when missing) the database file. busyTimeoutMs bounds how long a call waits
  // for another connection's lock before it fails with Busy.
  Outcome open(const std::string& path, int busyTimeoutMs);
  void close();
  bool isOpen() const { return _db != nullptr; }

  // Runs constant SQL that returns no rows a caller needs (schema, pragmas, BEGIN/COMMIT).
  Outcome exec(Sql sql);
  // Rolls back the open transaction, if SQLite has not already done so itself (it does after a
  // full disk, an I/O error or running out of memory), keeping lastOutcome() and lastError() of
  // the failure that led here: the caller's log line names the cause, not the rollback.
  void rollbackAfterFailure();
  // An invalid statement when the text does not compile; lastOutcome() and lastError() say why.
  Statement prepare(Sql sql);

  Outcome lastOutcome() const { return _lastOutcome; }
  const std::string& lastError() const { return _lastError; }

  // SQLite's library version, for log lines.
  static const char* libraryVersion();

 private:
  Outcome fail(int code);
  sqlite3* _db = nullptr;
  Outcome _lastOutcome = Outcome::Ok;
  std::string _lastError;
};

}  // namespace cr
