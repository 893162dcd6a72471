/*
 * Writes the progress as flat text and reads it back without ever applying half of it. The text
 * carries no names or lengths, so writer and parser must walk the difficulties and item arrays in
 * the same order. Reading goes in layers: the text is split into views, PieceReader converts them
 * in sequence into a copy, and parseCloudProgress judges that copy before the caller's data is
 * replaced. The reader keeps its first error, which rejected() logs as one line.
 */
#include "online/CloudSaveString.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "progress/Difficulty.h"
#include "progress/PlayerDataLimits.h"

namespace cr {
namespace {

// The lengths the parser demands. They must add up to the totals in the header: 5*43 + 5*43 + 36 +
// 3*7 + 3 = 490 without records, and 5*43 more make 705.
constexpr std::size_t kLevelCount = 43;
constexpr std::size_t kStickerCount = 36;
constexpr std::size_t kItemCount = 7;

bool isAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  return true;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, so the loop below would insert text without end.
  if (from.empty()) return;
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string cloudFloat(float v, const Culture& culture) {
  // NaN and the infinities are settled before formatting, so the culture's own words for them
  // never reach the text.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::string s = culture.formatFloat(v);
  // The minus is swapped before the ASCII test so that it alone doesn't force the invariant form:
  // with a U+2212 minus and a comma separator, -1.5 becomes "-1,5" and keeps its comma.
  if (culture.data().negativeSign != "-") replaceAll(s, culture.data().negativeSign, "-");
  if (!isAscii(s)) s = Culture::invariant().formatFloat(v);  // a separator outside ASCII
  return s;
}

// Space, tab to carriage return, and NUL, so " true\r\n" still reads as true.
bool isTrimmed(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, so the result doesn't depend on the process locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<bool> parseBool(std::string_view piece) {
  const std::string_view t = trim(piece);
  if (equalsIgnoreCase(t, "True")) return true;
  if (equalsIgnoreCase(t, "False")) return false;
  return std::nullopt;
}

std::optional<float> parseCloudFloat(std::string_view piece, const Culture& culture) {
  // The culture goes first, so ordinary numbers follow its separator; only a piece it refuses is
  // compared with the ASCII words.
  if (auto v = culture.parseFloat(piece)) return v;
  // The ASCII stand-ins buildCloudSaveString writes for non-ASCII symbols.
  const std::string_view t = trim(piece);
  if (equalsIgnoreCase(t, "NaN")) return std::nanf("");
  if (equalsIgnoreCase(t, "Infinity")) return HUGE_VALF;
  if (equalsIgnoreCase(t, "-Infinity")) return -HUGE_VALF;
  return std::nullopt;
}

// A piece quoted for a one-line message: printable ASCII kept, the rest as \xNN, cut at 40.
std::string quoted(std::string_view piece) {
  std::string out = "\"";
  // The limit counts input bytes, not output: 40 unprintable bytes give 160 characters between the
  // quotes.
  for (std::size_t i = 0; i < piece.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(piece[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  if (piece.size() > 40) out += "...";
  return out + "\"";
}

// Reads the pieces in position order into new arrays; stops at the first bad piece.
class PieceReader {
 public:
  // Keeps references only, so the pieces, the text they view and the culture must outlive the
  // reader.
  PieceReader(const std::vector<std::string_view>& pieces, const Culture& culture)
      : _pieces(pieces), _culture(culture) {}

  const std::string& error() const { return _error; }
  bool failed() const { return !_error.empty(); }

  // The array has its full length even after an error, with zeros from the bad piece on, so
  // callers must check failed() before using it.
  RefArray<int32_t> ints(const std::string& field, std::size_t count) {
    std::vector<int32_t> v(count);
    for (std::size_t i = 0; i < count && !failed(); ++i)
      v[i] = one(field, i, count, "an integer", [&](std::string_view p) { return _culture.parseInt(p); });
    return RefArray<int32_t>::of(std::move(v));
  }
  RefArray<bool> bools(const std::string& field, std::size_t count) {
    std::vector<bool> v(count);
    for (std::size_t i = 0; i < count && !failed(); ++i) v[i] = one(field, i, count, "a boolean", parseBool);
    return RefArray<bool>::of(std::move(v));
  }
  RefArray<float> floats(const std::string& field, std::size_t count) {
    std::vector<float> v(count);
    for (std::size_t i = 0; i < count && !failed(); ++i)
      v[i] = one(field, i, count, "a number", [&](std::string_view p) { return parseCloudFloat(p, _culture); });
    return RefArray<float>::of(std::move(v));
  }
  int32_t intValue(const std::string& field) {
    return one(field, 0, 1, "an integer", [&](std::string_view p) { return _culture.parseInt(p); });
  }
  bool boolValue(const std::string& field) { return one(field, 0, 1, "a boolean", parseBool); }

 private:
  template <class Parse>
  auto one(const std::string& field, std::size_t index, std::size_t count, const char* what, Parse parse) ->
      typename decltype(parse(std::string_view()))::value_type {
    using T = typename decltype(parse(std::string_view()))::value_type;
    // After an error nothing more is consumed or parsed, which keeps the first message from being
    // replaced by a later one.
    if (failed()) return T{};
    const std::size_t at = _next++;
    if (at >= _pieces.size()) {  // the piece counts above make this unreachable
      _error = "rejected: piece " + std::to_string(at) + " is missing";
      return T{};
    }
    const std::string_view piece = _pieces[at];
    if (auto v = parse(piece)) return *v;
    // The message gives both the position in the text and the place in the field: piece 432 is
    // "Stickers[2]", as the stickers begin at 430.
    const std::string name = count == 1 ? field : field + "[" + std::to_string(index) + "]";
    _error = "rejected: piece " + std::to_string(at) + " (" + name + ") is not " + what + ": " + quoted(piece);
    return T{};
  }

  const std::vector<std::string_view>& _pieces;
  const Culture& _culture;
  std::size_t _next = 0;
  std::string _error;
};

CloudLoadResult rejected(CloudLoadResult r, std::string reason) {
  r.ok = false;
  r.reason = std::move(reason);
  log::warning("Cloud save string " + r.reason);
  return r;
}

}  // namespace

// Every value is followed by a bar, the last one too, so a full text of 705 values splits into 706
// pieces with an empty one at the end. Lengths come from the arrays themselves; one of another
// length than the parser expects would shift all values after it.
std::string buildCloudSaveString(const PlayerData& d, const Culture& culture) {
  std::string out;
  out.reserve(4096);
  auto ints = [&](const RefArray<int32_t>& a) {
    for (std::size_t i = 0; i < a.size(); ++i) out.append(std::to_string(a[i])).push_back('|');
  };
  auto bools = [&](const RefArray<bool>& a) {
    for (std::size_t i = 0; i < a.size(); ++i) out.append(a[i] ? "True" : "False").push_back('|');
  };
  auto floats = [&](const RefArray<float>& a) {
    for (std::size_t i = 0; i < a.size(); ++i) out.append(cloudFloat(a[i], culture)).push_back('|');
  };
  for (const Difficulty& k : difficulties()) ints(d.*k.levels);
  for (const Difficulty& k : difficulties()) bools(d.*k.extraCoins);
  for (const auto* a : {&d.Stickers, &d.SteeringWheels, &d.Pedals, &d.GearBoxes}) bools(*a);
  out.append(std::to_string(d.Coins)).push_back('|');
  out.append(std::to_string(d.SkipsAmount)).push_back('|');
  out.append(d.AdsDisabled ? "True" : "False").push_back('|');
  for (const Difficulty& k : difficulties()) floats(d.*k.records);
  return out;
}

CloudLoadResult parseCloudSaveString(std::string_view text, const Culture& culture, PlayerData& target) {
  CloudLoadResult result;
  // Keep the pieces that can be read; count the rest.
  std::vector<std::string_view> pieces;
  pieces.reserve(kCloudValueCount);
  // Runs at least once, so an empty text counts as one empty piece and is rejected below as too
  // short.
  for (std::size_t start = 0;;) {
    const std::size_t bar = text.find('|', start);
    // Pieces past the 705th are counted but not stored, so the empty one after the final bar does
    // no harm and a huge text can't grow the vector.
    if (pieces.size() < kCloudValueCount)
      pieces.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    ++result.pieces;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (result.pieces < kCloudPiecesWithoutRecords)
    return rejected(result, "rejected: " + std::to_string(result.pieces) + " pieces, at least " +
                                std::to_string(kCloudPiecesWithoutRecords) + " needed");
  // At 491 pieces all of them were stored, so back() really is the last piece of the text.
  const bool trailingBarOnly = result.pieces == kCloudPiecesWithoutRecords + 1 && pieces.back().empty();
  const bool withRecords = result.pieces > kCloudPiecesWithoutRecords && !trailingBarOnly;
  // Refuses a partial set of records: 491 pieces with a filled last one, up to 704, fail here,
  // while 705 or more go on.
  if (withRecords && result.pieces < kCloudValueCount)
    return rejected(result, "rejected: " + std::to_string(result.pieces) + " pieces, the records need " +
                                std::to_string(kCloudValueCount));

  PieceReader r(pieces, culture);
  // Working on a copy lets fields that are not read, such as absent records, keep the target's
  // values.
  PlayerData n = target;
  // Each call takes the next pieces, so the order of these statements is the format; moving one
  // would read every later field from the wrong place.
  for (const Difficulty& k : difficulties()) n.*k.levels = r.ints(std::string(k.name) + "Levels", kLevelCount);
  for (const Difficulty& k : difficulties())
    n.*k.extraCoins = r.bools(std::string(k.name) + "LevelsExtraCoins", kLevelCount);
  n.Stickers = r.bools("Stickers", kStickerCount);
  n.SteeringWheels = r.bools("SteeringWheels", kItemCount);
  n.Pedals = r.bools("Pedals", kItemCount);
  n.GearBoxes = r.bools("GearBoxes", kItemCount);
  n.Coins = r.intValue("Coins");
  n.SkipsAmount = r.intValue("SkipsAmount");
  n.AdsDisabled = r.boolValue("AdsDisabled");
  if (withRecords) {
    for (const Difficulty& k : difficulties()) n.*k.records = r.floats(std::string(k.name) + "Records", kLevelCount);
  }
  // One check is enough for all reads above, since an error sticks; the partly filled copy is
  // dropped.
  if (r.failed()) return rejected(result, r.error());

  target = std::move(n);
  result.ok = true;
  result.recordsLoaded = withRecords;
  return result;
}

CloudLoadResult parseCloudProgress(std::string_view text, const Culture& culture, PlayerData& target) {
  // The parser replaces what it is given before the values are judged, so it gets a copy and the
  // real target survives a refusal by either step.
  PlayerData read = target;
  CloudLoadResult r = parseCloudSaveString(text, culture, read);
  if (!r) return r;
  // Only what the string carries is judged: records it lacks stay as the target had them.
  PlayerData carried = read;
  // Emptied so that an odd record already held by the target can't cause a text without records to
  // be refused.
  if (!r.recordsLoaded)
    for (const Difficulty& k : difficulties()) carried.*k.records = RefArray<float>();
  if (std::string never = valueTheGameNeverWrites(carried); !never.empty()) return rejected(r, "rejected: " + never);
  // Hands over the full copy, not the judged one, whose records may have been emptied above.
  target = std::move(read);
  return r;
}

std::string decodeCloudBytes(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out)
    if (static_cast<unsigned char>(c) > 0x7F) c = '?';
  return out;
}

}  // namespace cr
