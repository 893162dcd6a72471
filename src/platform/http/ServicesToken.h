#pragma once
// The player's sign-in for each services server, kept in the data folder
// (<data>/services-token.json, mode 0600, replaced atomically):
//   {"servers": {"https://rally.example.org": {"playerId": 17, "token": "<64 hex digits>"}}}
// A token is only ever sent to the server that issued it. The token is a secret: no log line,
// message or error names it. A damaged file reads as no sign-in (one log line) and is replaced at
// the next registration.
#include <cstdint>
#include <optional>
#include <string>

namespace cr {

class ServicesToken {
 public:
  static constexpr const char* kFileName = "services-token.json";
  struct Entry {
    int64_t playerId = 0;
    std::string token;
  };

  explicit ServicesToken(std::string path) : _path(std::move(path)) {}
  const std::string& path() const { return _path; }
  std::optional<Entry> read(const std::string& server) const;
  // False (one log line) when the file could not be written.
  bool write(const std::string& server, const Entry& entry) const;
  bool forget(const std::string& server) const;
  // 64 lowercase hex digits, as the server issues them.
  static bool wellFormed(const std::string& token);

 private:
  std::string _path;
};

}  // namespace cr
