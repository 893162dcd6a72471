#pragma once
// The server's log: one line per event on stderr (systemd's journal keeps it), UTC time first.
// Lines name players by id, never by token.
#include <string_view>

namespace cr::server {

void logLine(std::string_view line);

}  // namespace cr::server
