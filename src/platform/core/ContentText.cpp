/*
 * Writes a JSON tree as indented text, with one set of templates serving both sorted and
 * insertion-ordered documents. Each value is first rendered flat; that string is either used as it
 * is or dropped, and the value is then broken over lines, its children facing the same choice one
 * level deeper.
 */
#include "platform/core/ContentText.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace cr {

namespace {
constexpr std::size_t kContentWidth = 100;

template <class J>
bool isContainer(const J& v) {
  return v.is_object() || v.is_array();
}

template <class J>
std::string oneLine(const J& v) {
  // Invalid UTF-8 in a string value is replaced instead of making dump throw.
  if (!isContainer(v)) return v.dump(-1, ' ', false, J::error_handler_t::replace);
  std::string s(1, v.is_object() ? '{' : '[');
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) s += ", ";
    first = false;
    if (v.is_object()) s += J(it.key()).dump() + ": ";
    s += oneLine(*it);
  }
  return s + (v.is_object() ? '}' : ']');
}

// lead: columns already taken on the line (indent and key).
template <class J>
void writeContent(const J& v, int indent, std::size_t lead, std::string& out) {
  std::string flat = oneLine(v);
  bool plainArray = v.is_array() && std::none_of(v.begin(), v.end(), [](const J& e) { return isContainer(e); });
  // Scalars, empty containers and arrays without nested containers stay flat however long. Others
  // go by width: after a lead of 20 columns, 80 characters fit and 81 do not; a comma that follows
  // is not counted.
  if (!isContainer(v) || v.empty() || plainArray || lead + flat.size() <= kContentWidth) {
    out += flat;
    return;
  }
  std::string inner(std::size_t(indent + 1) * 2, ' ');
  out += v.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    std::string head = inner + (v.is_object() ? J(it.key()).dump() + ": " : "");
    out += head;
    writeContent(*it, indent + 1, head.size(), out);
  }
  out += "\n" + std::string(std::size_t(indent) * 2, ' ') + (v.is_object() ? '}' : ']');
}

template <class J>
std::string contentText(const J& doc) {
  std::string out;
  writeContent(doc, 0, 0, out);
  return out + "\n";
}
}  // namespace

std::string toContentText(const nlohmann::json& doc) { return contentText(doc); }
std::string toContentText(const nlohmann::ordered_json& doc) { return contentText(doc); }

}  // namespace cr
