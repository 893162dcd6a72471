/*
 * Keeps one sign-in per server in a JSON file and goes back to that file on each call, with no
 * copy in memory. Reading, writing and forgetting share one loader, which yields a document whose
 * "servers" member is an object, or nothing. Both changing methods alter one server's entry in the
 * loaded document and write the whole document back, so the other entries survive.
 */
#include "platform/http/ServicesToken.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace cr {
namespace {
using json = nlohmann::json;
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// A missing file gives an empty document and no log line; nullopt means a file was there but could
// not be used.
std::optional<json> load(const std::string& path) {
  if (!pathExists(path)) return json{{"servers", json::object()}};
  auto text = readFile(path, kMaxFileBytes);
  if (!text) {
    log::warning(path + ": cannot be read; signing in anew");
    return std::nullopt;
  }
  // With exceptions off, bad JSON yields a discarded value, which is_object() below rejects.
  json j = json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("servers") || !j["servers"].is_object()) {
    log::warning(path + ": not a services sign-in file; signing in anew");
    return std::nullopt;
  }
  return j;
}
}  // namespace

bool ServicesToken::wellFormed(const std::string& token) {
  if (token.size() != 64) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<ServicesToken::Entry> ServicesToken::read(const std::string& server) const {
  std::optional<json> j = load(_path);
  if (!j) return std::nullopt;
  const json& servers = (*j)["servers"];
  auto it = servers.find(server);
  if (it == servers.end() || !it->is_object()) return std::nullopt;
  const json& e = *it;
  // Types are tested before each get, which would throw on a mismatch. An id of 0 or a 63-digit
  // token reads as no entry.
  if (!e.contains("playerId") || !e["playerId"].is_number_integer() || !e.contains("token") ||
      !e["token"].is_string() || !wellFormed(e["token"].get<std::string>()) || e["playerId"].get<int64_t>() <= 0)
    return std::nullopt;
  return Entry{e["playerId"].get<int64_t>(), e["token"].get<std::string>()};
}

bool ServicesToken::write(const std::string& server, const Entry& entry) const {
  // A damaged file starts over from an empty document, so only this server's entry is in it
  // afterwards.
  json j = load(_path).value_or(json{{"servers", json::object()}});
  j["servers"][server] = {{"playerId", entry.playerId}, {"token", entry.token}};
  std::string why;
  // The temporary file is made 0600 and renamed over the old one: never readable by others, even
  // for a moment, and never half written.
  if (!writeFileAtomically(_path, j.dump(2) + "\n", &why)) {
    log::error(_path + ": cannot keep the services sign-in: " + why);
    return false;
  }
  return true;
}

bool ServicesToken::forget(const std::string& server) const {
  std::optional<json> j = load(_path);
  // Nothing to remove counts as success and leaves the file as it is.
  if (!j || !(*j)["servers"].contains(server)) return true;
  (*j)["servers"].erase(server);
  std::string why;
  if (!writeFileAtomically(_path, j->dump(2) + "\n", &why)) {
    log::error(_path + ": cannot forget the services sign-in: " + why);
    return false;
  }
  return true;
}

}  // namespace cr
