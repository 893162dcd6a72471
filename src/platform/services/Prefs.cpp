/*
 * Keeps typed values in a map and, for the file-backed store, carries them to and from JSON text.
 * Setters meet in set(), which calls changed() only when the stored type or bits differ;
 * FilePreferences records that as _dirty, and flush(), flushIfDue() or the destructor lead from
 * there to write(). Loading happens in the constructor, and only a fully decoded map replaces
 * _values. A file that fails to read or decode is moved aside, and if that fails too,
 * _saveDisabled blocks writing for the rest of the run. encodeValue() and decodeValue() mirror
 * each other, so a new value type needs a branch in both.
 */
#include "platform/services/Prefs.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/SetAside.h"

namespace cr {
namespace {

using nlohmann::json;

// decodePreferences() demands an exact match of name and version, so changing either makes
// existing files count as damaged.
constexpr const char* kFormatName = "carpet-rally preferences";
constexpr int kFormatVersion = 1;

bool sameValue(const PrefValue& a, const PrefValue& b) {
  // A change of type counts as a change even for equal numbers, such as int 1 and float 1. Equal
  // indexes also mean std::get<float>(b) below cannot throw.
  if (a.index() != b.index()) return false;
  // Floats compare by bits: -0 differs from 0 and a NaN equals itself, so a write is skipped
  // only when the file would not change.
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// Same test the JSON writer applies, so encode can never throw on a string.
bool isValidUtf8(const std::string& s) {
  try {
    (void)json(s).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

std::string toHex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned matters: as a signed char, a byte from 0x80 up would give a negative index. 0xC3
  // becomes digits[12] and digits[3], "c3".
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Inverse of toHex(), also taking upper case: "c3" gives 12 * 16 + 3 = 195. Empty input yields an
// empty string, not nullopt. The even-length check keeps hex[i + 1] inside the view.
std::optional<std::string> fromHex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(char(hi * 16 + lo));
  }
  return out;
}

// The double with the fewest significant digits that still reads back as exactly f, so the file
// shows 0.1 rather than 0.10000000149011612. The JSON writer prints a double so that it parses back
// to the same double, and the reader narrows it to float; each candidate is checked along that
// exact path. double(f) itself always qualifies (widening is exact), so the search cannot fail.
double shortestDoubleFor(float f) {
  // Nine significant digits are enough to tell any two floats apart. 0.1f succeeds at one digit;
  // 16777216 needs eight, because seven give 16777220, which is a different float. Comparing bits
  // keeps the sign of -0.
  for (int digits = 1; digits <= 9; ++digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, double(f));
    const double candidate = std::strtod(text, nullptr);
    if (std::bit_cast<uint32_t>(float(candidate)) == std::bit_cast<uint32_t>(f)) return candidate;
  }
  return double(f);
}

json encodeValue(const PrefValue& value) {
  json entry = json::object();
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    entry["int"] = *i;
  } else if (const float* f = std::get_if<float>(&value)) {
    if (std::isfinite(*f)) {
      entry["float"] = shortestDoubleFor(*f);
    } else {
      // Eight digits and the terminator. Infinity is written as 7f800000, and a NaN keeps its
      // payload bits.
      char bits[9];
      std::snprintf(bits, sizeof bits, "%08x", unsigned(std::bit_cast<uint32_t>(*f)));
      entry["floatBits"] = bits;
    }
  } else {
    const std::string& s = std::get<std::string>(value);
    if (isValidUtf8(s)) entry["string"] = s;
    else entry["stringHex"] = toHex(s);
  }
  return entry;
}

// Sets error only when it returns nullopt. The single-member rule makes entry.begin() valid and
// leaves no doubt about which type applies.
std::optional<PrefValue> decodeValue(const json& entry, std::string& error) {
  if (!entry.is_object() || entry.size() != 1) {
    error = "an entry is not an object with exactly one typed value";
    return std::nullopt;
  }
  const auto member = entry.begin();
  const std::string& type = member.key();
  const json& v = member.value();
  if (type == "int") {
    if (v.is_number_integer()) {
      // The parser stores non-negative integers as unsigned and negative ones as signed, so each
      // kind is checked in its own type before narrowing. 2147483648 arrives unsigned and exceeds
      // hi, so it is refused; -2147483648 arrives signed, equals lo and passes.
      const bool isSigned = !v.is_number_unsigned();
      const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
      if (isSigned ? (v.get<int64_t>() >= lo && v.get<int64_t>() <= hi) : v.get<uint64_t>() <= uint64_t(hi))
        return PrefValue(int32_t(isSigned ? v.get<int64_t>() : int64_t(v.get<uint64_t>())));
    }
    error = "an \"int\" is not a 32-bit integer";
    return std::nullopt;
  }
  if (type == "float") {
    if (v.is_number()) {
      // is_number() also admits integers, so a hand-edited 3 is accepted. 1e39 fits a double but
      // turns into infinity as a float, and the isfinite() test refuses it.
      const double d = v.get<double>();
      const float f = float(d);
      if (std::isfinite(f)) return PrefValue(f);
    }
    error = "a \"float\" is not a finite 32-bit number";
    return std::nullopt;
  }
  if (type == "floatBits") {
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      if (s.size() == 8) {
        if (auto bytes = fromHex(s)) {
          // The first byte ends up highest, matching the %08x of encodeValue() whatever the
          // machine's byte order: 7f, 80, 00, 00 becomes 0x7f800000.
          uint32_t bits = 0;
          for (unsigned char c : *bytes) bits = bits << 8 | c;
          return PrefValue(std::bit_cast<float>(bits));
        }
      }
    }
    error = "a \"floatBits\" is not 8 hex digits";
    return std::nullopt;
  }
  if (type == "string") {
    if (v.is_string()) return PrefValue(v.get<std::string>());
    error = "a \"string\" is not a string";
    return std::nullopt;
  }
  if (type == "stringHex") {
    if (v.is_string())
      if (auto bytes = fromHex(v.get_ref<const std::string&>())) return PrefValue(std::move(*bytes));
    error = "a \"stringHex\" is not hex";
    return std::nullopt;
  }
  error = "unknown value type \"" + type + "\"";
  return std::nullopt;
}

}  // namespace

// ---- MemoryPreferences ----

int32_t MemoryPreferences::getInt(std::string_view key, int32_t fallback) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  // get_if() returns null when the key holds another type, which is how a mismatched read ends in
  // the fallback.
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float MemoryPreferences::getFloat(std::string_view key, float fallback) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string MemoryPreferences::getString(std::string_view key, std::string_view fallback) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void MemoryPreferences::setInt(std::string_view key, int32_t value) { set(key, value); }
void MemoryPreferences::setFloat(std::string_view key, float value) { set(key, value); }
void MemoryPreferences::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool MemoryPreferences::hasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void MemoryPreferences::deleteKey(std::string_view key) {
  const auto it = _values.find(key);
  // Deleting an absent key is not a change, so it causes no write.
  if (it == _values.end()) return;
  _values.erase(it);
  changed();
}

// The one path for all setters. The map is updated before changed() is called, so an override
// already sees the new value.
void MemoryPreferences::set(std::string_view key, PrefValue value) {
  const auto it = _values.find(key);
  if (it != _values.end()) {
    if (sameValue(it->second, value)) return;
    it->second = std::move(value);
  } else {
    _values.emplace(std::string(key), std::move(value));
  }
  changed();
}

// ---- file form ----

std::string encodePreferences(const PrefMap& values) {
  // Hex keys get their own object because a plain key may itself look like hex: the text key "c3"
  // and the single byte 0xC3 must stay distinct.
  json keys = json::object(), hexKeys = json::object();
  for (const auto& [key, value] : values) {
    if (isValidUtf8(key)) keys[key] = encodeValue(value);
    else hexKeys[toHex(key)] = encodeValue(value);
  }
  json doc = {{"format", kFormatName}, {"version", kFormatVersion}, {"keys", std::move(keys)}};
  if (!hexKeys.empty()) doc["hexKeys"] = std::move(hexKeys);
  return doc.dump(2) + "\n";
}

std::optional<PrefMap> decodePreferences(std::string_view text, std::string* error) {
  std::string problem;
  auto fail = [&](std::string why) -> std::optional<PrefMap> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors and the rest alike: 1e400 is an out_of_range of the library, not a parse_error.
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!doc.is_object()) return fail("not a JSON object");
  const auto format = doc.find("format");
  if (format == doc.end() || *format != kFormatName) return fail("no \"format\": \"" + std::string(kFormatName) + "\"");
  const auto version = doc.find("version");
  // The integer test is needed besides the comparison, since the library compares numbers across
  // types and 1.0 would equal 1.
  if (version == doc.end() || !version->is_number_integer() || *version != kFormatVersion)
    return fail("unknown \"version\"");
  const auto keys = doc.find("keys");
  if (keys == doc.end() || !keys->is_object()) return fail("no \"keys\" object");
  // Filled locally, so an error in a late entry discards everything decoded before it.
  PrefMap values;
  for (const auto& [key, entry] : keys->items()) {
    auto value = decodeValue(entry, problem);
    if (!value) return fail("key \"" + key + "\": " + problem);
    values.insert_or_assign(key, std::move(*value));
  }
  if (const auto hexKeys = doc.find("hexKeys"); hexKeys != doc.end()) {
    if (!hexKeys->is_object()) return fail("\"hexKeys\" is not an object");
    for (const auto& [hexKey, entry] : hexKeys->items()) {
      auto key = fromHex(hexKey);
      if (!key) return fail("hex key \"" + hexKey + "\" is not hex");
      auto value = decodeValue(entry, problem);
      if (!value) return fail("hex key \"" + hexKey + "\": " + problem);
      // Different spellings can name one key: "61" here is the same key as "a" under "keys". The
      // later insertion wins, so hexKeys override keys.
      values.insert_or_assign(std::move(*key), std::move(*value));
    }
  }
  return values;
}

// ---- FilePreferences ----

FilePreferences::FilePreferences(std::string path, double flushInterval, bool doFsync)
    : _path(std::move(path)), _flushInterval(flushInterval), _doFsync(doFsync) {
  load();
}

FilePreferences::~FilePreferences() { flush(); }

void FilePreferences::load() {
  // Must come before the early return below: a crash during the very first write leaves a
  // temporary and no preferences file.
  removeStaleTemporaries();
  if (!pathExists(_path)) return;  // first start
  std::string problem;
  const std::optional<std::string> text = readFile(_path, kMaxFileBytes, &problem);
  if (!text) {
    setAside("cannot be read (" + problem + ")");
    return;
  }
  std::optional<PrefMap> values = decodePreferences(*text, &problem);
  if (!values) {
    setAside("is damaged (" + problem + ")");
    return;
  }
  // Assigned directly, not through set(), so a freshly loaded store is not dirty and does not
  // rewrite its file.
  _values = std::move(*values);
}

void FilePreferences::setAside(const std::string& problem) {
  // Never overwrite the damaged file: it may hold a player's settings someone can still recover.
  const SetAsideResult moved = setAsideFile(_path);
  std::string line = "preferences file " + _path + " " + problem + "; starting with no preferences";
  if (moved.ok) {
    _setAsidePath = moved.target;
    line += ", the old file is kept as " + moved.target;
  } else {
    // The unusable file still sits at _path, and a later write() would replace it.
    _saveDisabled = true;
    line += std::string(", and it could not be moved aside (") + std::strerror(moved.error) +
            "), so preferences will not be saved this run";
  }
  log::error(line);
}

void FilePreferences::removeStaleTemporaries() const {
  // writeFileAtomically names its temporaries path + ".tmp-" + 6 characters; a crash between
  // creating one and renaming it leaves it behind.
  namespace fs = std::filesystem;
  const fs::path file(_path);
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  fs::path folder = file.parent_path();
  // A bare file name has an empty parent path, which cannot be iterated.
  if (folder.empty()) folder = ".";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For prefs.json the prefix has 15 characters, so only names of exactly 21 match.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      // A separate code, so that one failed removal does not end the loop through ec.
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  }
}

void FilePreferences::changed() {
  // Only the first change after a clean state resets the clock. Later ones leave it running, so a
  // value changing every frame cannot postpone the write forever.
  if (!_dirty) _clockStarted = false;
  _dirty = true;
}

void FilePreferences::flush() {
  if (_dirty) write();
}

void FilePreferences::flushIfDue(double realNow) {
  if (!_dirty) return;
  // A time that runs backwards restarts the wait instead of producing a negative age. With an
  // interval of 1.0, a first call at 10.0 starts the clock, 10.5 is too early and 11.0 writes.
  if (!_clockStarted || realNow < _dirtySince) {
    _clockStarted = true;
    _dirtySince = realNow;
  }
  if (realNow - _dirtySince >= _flushInterval) write();
}

void FilePreferences::write() {
  if (_saveDisabled) {
    // Otherwise flushIfDue() would come back here every frame once the interval had passed.
    _dirty = false;
    return;
  }
  std::string problem;
  if (writeFileAtomically(_path, encodePreferences(_values), &problem, _doFsync)) {
    _dirty = false;
    ++_writeCount;
    if (_failing) log::info("preferences saved again to " + _path);
    _failing = false;
    return;
  }
  // Stay dirty and try again one interval later.
  _clockStarted = false;
  // Only the first failure in a row is logged. flush() ignores the clock, so it may retry sooner.
  if (!_failing) log::error("cannot save preferences: " + problem);
  _failing = true;
}

}  // namespace cr
