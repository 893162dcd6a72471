#include "platform/core/internal/JsonReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace cr {
namespace {

using json = nlohmann::json;

class Reader {
 public:
  Reader(std::string_view text, int maxNesting)
      : _p(text.data()), _end(text.data() + text.size()), _maxNesting(maxNesting) {}

  bool document(json& out) {
    skipSpace();
    if (!value(out, 0)) return false;
    skipSpace();
    return _p == _end;
  }

 private:
  void skipSpace() {
    for (;;) {
      // Indentation comes in long runs of spaces: eight at a time while a whole word is spaces.
      std::uint64_t word;
      while (_end - _p >= 8 && (std::memcpy(&word, _p, 8), word == 0x2020202020202020u)) _p += 8;
      const char* before = _p;
      while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) {
        ++_p;
        if (*(_p - 1) == '\n') break;  // a new line: its indentation goes by words again
      }
      if (_p == before || _p == _end || *(_p - 1) != '\n') return;
    }
  }

  bool literal(const char* word, std::size_t n) {
    if (std::size_t(_end - _p) < n || std::memcmp(_p, word, n) != 0) return false;
    _p += n;
    return true;
  }

  bool value(json& out, int depth) {
    if (_p == _end) return false;
    switch (*_p) {
      // depth: the containers around this value; one more opens here.
      case '{': return depth < _maxNesting && object(out, depth);
      case '[': return depth < _maxNesting && array(out, depth);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!literal("true", 4)) return false;
        out = true;
        return true;
      case 'f':
        if (!literal("false", 5)) return false;
        out = false;
        return true;
      case 'n':
        if (!literal("null", 4)) return false;
        out = nullptr;
        return true;
      default: return number(out);
    }
  }

  bool object(json& out, int depth) {
    ++_p;  // '{'
    out = json::object();
    auto& members = out.get_ref<json::object_t&>();
    skipSpace();
    if (_p < _end && *_p == '}') {
      ++_p;
      return true;
    }
    std::string key;
    for (;;) {
      if (_p == _end || *_p != '"' || !string(key)) return false;
      skipSpace();
      if (_p == _end || *_p != ':') return false;
      ++_p;
      skipSpace();
      // A key given twice keeps its last value, as the library's reader does: the hint finds the
      // existing entry, whose value is then replaced. Keys written in order go in without a search.
      json& slot = members.emplace_hint(members.end(), std::move(key), nullptr)->second;
      if (!value(slot, depth + 1)) return false;
      skipSpace();
      if (_p == _end) return false;
      if (*_p == ',') {
        ++_p;
        skipSpace();
        continue;
      }
      if (*_p != '}') return false;
      ++_p;
      return true;
    }
  }

  // The items are gathered on a stack shared by all arrays and moved into a vector of exactly
  // their number at the closing bracket: one allocation per array instead of one per doubling.
  bool array(json& out, int depth) {
    ++_p;  // '['
    skipSpace();
    if (_p < _end && *_p == ']') {
      ++_p;
      out = json::array();
      return true;
    }
    const std::size_t first = _items.size();
    for (;;) {
      json item;
      if (!value(item, depth + 1)) return false;
      _items.push_back(std::move(item));
      skipSpace();
      if (_p == _end) return false;
      if (*_p == ',') {
        ++_p;
        skipSpace();
        continue;
      }
      if (*_p != ']') return false;
      ++_p;
      const auto from = _items.begin() + std::ptrdiff_t(first);
      out = json::array_t(std::make_move_iterator(from), std::make_move_iterator(_items.end()));
      _items.erase(from, _items.end());
      return true;
    }
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool hex4(unsigned& out) {
    if (_end - _p < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int h = hex(_p[i]);
      if (h < 0) return false;
      out = out * 16 + unsigned(h);
    }
    _p += 4;
    return true;
  }

  static void appendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s += char(cp);
    } else if (cp < 0x800) {
      s += char(0xC0 | (cp >> 6));
      s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += char(0xE0 | (cp >> 12));
      s += char(0x80 | ((cp >> 6) & 0x3F));
      s += char(0x80 | (cp & 0x3F));
    } else {
      s += char(0xF0 | (cp >> 18));
      s += char(0x80 | ((cp >> 12) & 0x3F));
      s += char(0x80 | ((cp >> 6) & 0x3F));
      s += char(0x80 | (cp & 0x3F));
    }
  }

  // One well-formed UTF-8 sequence (RFC 3629: no overlong forms, no surrogates, at most
  // U+10FFFF) starting at _p, copied into s.
  bool utf8(std::string& s) {
    const auto b = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(_p[i]); };
    const unsigned char c = b(0);
    int n;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) n = 3;
    else if (c == 0xED) n = 3, hi = 0x9F;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return false;
    if (_end - _p < n) return false;
    if (b(1) < lo || b(1) > hi) return false;
    for (int i = 2; i < n; ++i)
      if (b(i) < 0x80 || b(i) > 0xBF) return false;
    s.append(_p, std::size_t(n));
    _p += n;
    return true;
  }

  bool string(std::string& s) {
    ++_p;  // '"'
    s.clear();
    for (;;) {
      // The plain run up to the next quote, escape, control or non-ASCII byte in one append.
      const char* run = _p;
      while (_p < _end) {
        const auto c = static_cast<unsigned char>(*_p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++_p;
      }
      s.append(run, std::size_t(_p - run));
      if (_p == _end) return false;
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        ++_p;
        return true;
      }
      if (c < 0x20) return false;  // control characters must be escaped
      if (c >= 0x80) {
        if (!utf8(s)) return false;
        continue;
      }
      // An escape.
      if (_end - _p < 2) return false;
      const char e = _p[1];
      _p += 2;
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          unsigned cp;
          if (!hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate first
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low;
            if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
            _p += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(s, cp);
          break;
        }
        default: return false;
      }
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // The library's rules: an integer without a sign is unsigned, with a minus signed, each while
  // it fits its 64 bits; any other number (a fraction, an exponent, an integer too big) is a
  // double from strtod. Numbers are read from a copy of the token, as the library does.
  bool number(json& out) {
    const char* start = _p;
    bool negative = false, integer = true;
    if (_p < _end && *_p == '-') {
      negative = true;
      ++_p;
    }
    if (_p == _end || !digit(*_p)) return false;
    if (*_p == '0') ++_p;
    else
      while (_p < _end && digit(*_p)) ++_p;
    if (_p < _end && *_p == '.') {
      integer = false;
      ++_p;
      if (_p == _end || !digit(*_p)) return false;
      while (_p < _end && digit(*_p)) ++_p;
    }
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      integer = false;
      ++_p;
      if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
      if (_p == _end || !digit(*_p)) return false;
      while (_p < _end && digit(*_p)) ++_p;
    }
    // std::from_chars gives the same correctly rounded values as strtod without copying the token;
    // whatever it does not take (out of range, underflow) goes the library's way below.
    if (integer) {
      if (negative) {
        std::int64_t v;
        if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
          out = static_cast<json::number_integer_t>(v);
          return true;
        }
      } else {
        std::uint64_t v;
        if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
          out = static_cast<json::number_unsigned_t>(v);
          return true;
        }
      }
    } else {
      double d;
      if (auto r = std::from_chars(start, _p, d); r.ec == std::errc() && r.ptr == _p && std::isfinite(d)) {
        out = static_cast<json::number_float_t>(d);
        return true;
      }
    }
    const std::size_t n = std::size_t(_p - start);
    char buf[64];
    if (n >= sizeof buf) return false;  // long numbers are left to the library
    std::memcpy(buf, start, n);
    buf[n] = '\0';
    char* end = nullptr;
    if (integer) {
      errno = 0;
      if (negative) {
        const long long v = std::strtoll(buf, &end, 10);
        if (errno == 0 && end == buf + n) {
          out = static_cast<json::number_integer_t>(v);
          return true;
        }
      } else {
        const unsigned long long v = std::strtoull(buf, &end, 10);
        if (errno == 0 && end == buf + n) {
          out = static_cast<json::number_unsigned_t>(v);
          return true;
        }
      }
    }
    const double d = std::strtod(buf, &end);
    if (end != buf + n || !std::isfinite(d)) return false;  // the library reports an overflow
    out = static_cast<json::number_float_t>(d);
    return true;
  }

  const char* _p;
  const char* _end;
  int _maxNesting;
  std::vector<json> _items;  // items of the arrays still open, innermost last
};

}  // namespace

bool readJsonFast(std::string_view text, nlohmann::json& out, int maxNesting) {
  return Reader(text, maxNesting).document(out);
}

}  // namespace cr
