#pragma once
// The database schema as numbered migrations, compiled into the server and applied at start in
// order, each in its own transaction with its number recorded in schema_migrations. Several
// servers starting at once on one database take an advisory lock, so each migration runs once.
// A database with a number this server does not know (a newer server migrated it) is refused.
#include <libpq-fe.h>

#include <string>
#include <vector>

namespace cr::server {

struct Migration {
  int number;
  const char* name;
  const char* sql;
};

const std::vector<Migration>& migrations();

// Applies the missing migrations; returns the numbers applied now. Throws DbError, or
// std::runtime_error for a database newer than this server.
std::vector<int> applyMigrations(PGconn* conn);

}  // namespace cr::server
