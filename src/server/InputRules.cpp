/*
 * Checks untrusted request data before it is used: text, names, board ids and JSON bodies. The
 * name checks return a reason, or nullopt when the name is fine, while the lookups and JSON
 * helpers return nullopt on failure. Board ids and level names come from one table built from the
 * difficulties. A body goes through parseStrictObject for its shape, and integerMember then reads
 * single numbers within a range.
 */
#include "server/InputRules.h"

#include <set>

#include "progress/Difficulty.h"

namespace cr::server {

// Decodes UTF-8 one character at a time and checks each code point. Bytes C3 A9 give 3, then (3 <<
// 6) | 0x29 = 0xE9, which passes. Empty text passes too, so callers test for it themselves.
bool validText(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = uint8_t(s[i]);
    uint32_t cp = 0;
    std::size_t len = 0;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      cp = b & 0x1F;
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      cp = b & 0x0F;
      len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      cp = b & 0x07;
      len = 4;
    } else return false;
    if (i + len > s.size()) return false;  // a character cut short
    for (std::size_t k = 1; k < len; ++k) {
      auto c = uint8_t(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // For example, E0 80 AF decodes to 0x2F, a slash that must be written as one byte.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;  // overlong / too big
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;                                               // surrogates
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return false;                      // control characters
    i += len;
  }
  return true;
}

std::optional<std::string> checkPlayerName(std::string_view name) {
  // Must come first: front and back below are undefined on an empty name.
  if (name.empty()) return "name empty";
  if (name.size() > kMaxPlayerNameBytes) return "name longer than 32 bytes";
  if (!validText(name)) return "name not plain UTF-8 text";
  if (name.front() == ' ' || name.back() == ' ') return "name starts or ends with a space";
  return std::nullopt;
}

std::optional<std::string> checkSnapshotName(std::string_view name) {
  if (name.empty() || name.size() > kMaxSnapshotNameBytes) return "bad snapshot name";
  if (!validText(name)) return "bad snapshot name";
  return std::nullopt;
}

namespace {

// Parallel lists: levels[i] is the level of ids[i].
struct BoardTable {
  std::vector<std::string> ids;
  std::vector<std::string> levels;
};

const BoardTable& boardTable() {
  // Built once, on first use; C++ makes this initialisation thread-safe, and the table is never
  // changed afterwards.
  static const BoardTable t = [] {
    BoardTable b;
    for (const Difficulty& d : difficulties())
      for (int n = 1; n <= d.lastLevelWithBoard; ++n) {
        b.ids.push_back(d.boardId(n));
        b.levels.push_back("Level" + std::string(d.name) + std::to_string(n));
      }
    return b;
  }();
  return t;
}

}  // namespace

std::optional<std::string> levelOfBoard(std::string_view boardId) {
  const BoardTable& t = boardTable();
  for (std::size_t i = 0; i < t.ids.size(); ++i)
    if (t.ids[i] == boardId) return t.levels[i];
  return std::nullopt;
}

const std::vector<std::string>& allBoardIds() { return boardTable().ids; }

std::optional<nlohmann::json> parseStrictObject(std::string_view body, const std::vector<std::string>& allowed,
                                                const std::vector<std::string>& required, std::string& why) {
  // Duplicate keys are refused at any depth: two values for one key is no JSON a client meant.
  std::vector<std::set<std::string>> seen;
  bool duplicate = false;
  // The finished object holds each key once, so repeats can only be seen while parsing. seen is a
  // stack with one key set per open object, so {"a":1,"b":{"a":2}} is accepted and {"a":1,"a":2}
  // is not.
  auto cb = [&](int, nlohmann::json::parse_event_t ev, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (ev == E::object_start) seen.emplace_back();
    else if (ev == E::object_end && !seen.empty()) seen.pop_back();
    else if (ev == E::key && !seen.empty() && !seen.back().insert(parsed.get<std::string>()).second) duplicate = true;
    return true;
  };
  nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), cb, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    why = "body is not a JSON object";
    return std::nullopt;
  }
  if (duplicate) {
    why = "duplicate key";
    return std::nullopt;
  }
  // Only top-level keys are compared with the list; nested objects are left to the caller.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const std::string& a : allowed) known = known || it.key() == a;
    if (!known) {
      why = "unknown key";
      return std::nullopt;
    }
  }
  // Each required key must also be in allowed, or no body can pass.
  for (const std::string& r : required)
    if (!j.contains(r)) {
      why = "missing key " + r;
      return std::nullopt;
    }
  return j;
}

std::optional<int64_t> integerMember(const nlohmann::json& o, const char* key, int64_t lo, int64_t hi) {
  auto it = o.find(key);
  // A number written as 1.0 is a float to the parser and is refused.
  if (it == o.end() || !(it->is_number_integer())) return std::nullopt;
  int64_t v = 0;
  if (it->is_number_unsigned()) {
    uint64_t u = it->get<uint64_t>();
    // Checked before the cast, which would turn larger values negative and could bring them inside
    // lo..hi.
    if (u > uint64_t(INT64_MAX)) return std::nullopt;
    v = int64_t(u);
  } else {
    v = it->get<int64_t>();
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace cr::server
