/*
 * Splits a label's tagged text into runs of one style in a single left-to-right pass, and
 * separately decodes UTF-8 into code points. Parser collects literal characters in _text under the
 * current _style, and a tag that changes the style must flush that text first, or it would take on
 * the new look. Tag values are checked before any state changes, so a refused tag has no effect
 * and its "<" is kept as text. parseMarkup uses a fresh Parser per call, and stripMarkup joins the
 * text of the runs it returns.
 */
#include "platform/gfx/TextMarkup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace cr {
namespace {

std::string lower(std::string_view s) {
  std::string r(s);
  // The cast matters: tolower is undefined for negative values, which bytes of 0x80 and up become
  // where char is signed.
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // One pair of matching quotes is taken off after the outer spaces; spaces inside the quotes
  // stay.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

// A number with an optional unit suffix; the whole value must parse.
struct Measure {
  float value = 0;
  std::string unit;   // "", "px", "em", "%"
  bool sign = false;  // written with an explicit + or -
};
std::optional<Measure> parseMeasure(std::string_view s) {
  s = trim(s);
  Measure m;
  m.sign = !s.empty() && (s.front() == '+' || s.front() == '-');
  std::string_view num = s;
  // from_chars accepts a leading minus but not a plus, so the plus is removed once its presence is
  // recorded.
  if (!num.empty() && num.front() == '+') num.remove_prefix(1);
  const char* end = num.data() + num.size();
  auto [p, ec] = std::from_chars(num.data(), end, m.value);
  // from_chars also reads "inf" and "nan", which are no usable size.
  if (ec != std::errc() || !std::isfinite(m.value)) return std::nullopt;
  // Whatever follows the number is the unit. In "1.5em" the e has no exponent digits after it, so
  // the number stops at 1.5 and "em" is left.
  m.unit = lower(std::string_view(p, std::size_t(end - p)));
  if (m.unit != "" && m.unit != "px" && m.unit != "em" && m.unit != "%") return std::nullopt;
  return m;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<RColor> parseColor(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s.front() == '#') {
    s.remove_prefix(1);
    std::vector<int> d;
    for (char c : s) {
      int v = hexDigit(c);
      if (v < 0) return std::nullopt;
      d.push_back(v);
    }
    // A short digit stands for itself doubled: 8 becomes 8 * 17 = 136, which is 0x88, and f
    // becomes 255. The long form takes two digits, so 80 is 8 * 16 + 0 = 128.
    auto byte = [&](std::size_t i, bool shortForm) { return shortForm ? d[i] * 17 : d[i] * 16 + d[i + 1]; };
    if (d.size() == 3 || d.size() == 4) {
      int a = d.size() == 4 ? byte(3, true) : 255;
      return RColor::fromBytes(std::uint8_t(byte(0, true)), std::uint8_t(byte(1, true)), std::uint8_t(byte(2, true)),
                               std::uint8_t(a));
    }
    if (d.size() == 6 || d.size() == 8) {
      int a = d.size() == 8 ? byte(6, false) : 255;
      return RColor::fromBytes(std::uint8_t(byte(0, false)), std::uint8_t(byte(2, false)), std::uint8_t(byte(4, false)),
                               std::uint8_t(a));
    }
    return std::nullopt;
  }
  struct Named {
    const char* name;
    std::uint8_t r, g, b;
  };
  static const Named kNames[] = {{"black", 0, 0, 0},       {"blue", 0, 0, 255},      {"green", 0, 255, 0},
                                 {"orange", 255, 128, 0},  {"purple", 160, 32, 240}, {"red", 255, 0, 0},
                                 {"white", 255, 255, 255}, {"yellow", 255, 255, 0}};
  std::string n = lower(s);
  for (const Named& c : kNames)
    if (n == c.name) return RColor::fromBytes(c.r, c.g, c.b);
  return std::nullopt;
}

// sizePx has no default, so whoever creates a Style must set it; Parser does so from the base
// size.
struct Style {
  float sizePx;
  float voffsetEm = 0;
  std::optional<RColor> color;
};

// Good for one run() only, which moves the finished runs out. The size and colour stacks hold the
// values to return to, while voffset has no stack and its end tag goes back to 0.
class Parser {
 public:
  explicit Parser(float base) : _base(base) { _style.sizePx = base; }

  std::vector<TextRun> run(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '<') {
        std::size_t close = text.find('>', i + 1);
        if (close != std::string_view::npos && apply(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // Only this one character is taken as text, so a real tag after a stray bracket is still
      // found: in "a < b <br>" the first "<" pairs with the last ">" and is refused, then "<br>"
      // is read by itself.
      _text.push_back(text[i]);
      ++i;
    }
    flush();
    return std::move(_runs);
  }

 private:
  void flush() {
    if (_text.empty()) return;
    TextRun r{std::move(_text), _style.sizePx, _style.voffsetEm, -1, _style.color};
    // A moved-from string has unspecified contents, so it is cleared before more text is added.
    _text.clear();
    if (!_runs.empty()) {
      TextRun& last = _runs.back();
      // Tags with no text between them leave no split: "a<size=20></size>b" ends as one run "ab".
      // A sprite run is never extended, as its text must stay empty.
      if (last.sprite < 0 && last.sizePx == r.sizePx && last.voffsetEm == r.voffsetEm && last.color == r.color) {
        last.text += r.text;
        return;
      }
    }
    _runs.push_back(std::move(r));
  }

  // Applies one tag body (between the brackets); false leaves it as literal text.
  bool apply(std::string_view body) {
    std::string_view name = body, value;
    std::size_t eq = body.find('=');
    std::size_t sp = body.find(' ');
    // The name ends at whichever comes first, "=" or a space.
    if (eq != std::string_view::npos && (sp == std::string_view::npos || eq < sp)) {
      name = body.substr(0, eq);
      value = body.substr(eq + 1);
    } else if (sp != std::string_view::npos) {
      name = body.substr(0, sp);
      value = body.substr(sp + 1);
    }
    const std::string tag = lower(trim(name));
    // A space alone counts as a value, so "<br >" is not recognised and stays literal.
    const bool hasValue = eq != std::string_view::npos || sp != std::string_view::npos;

    if (tag == "size" && eq != std::string_view::npos) return applySize(value);
    if (tag == "/size" && !hasValue) {
      flush();
      // An end tag without a matching start falls back to the base size and is still consumed.
      _style.sizePx = _sizeStack.empty() ? _base : _sizeStack.back();
      if (!_sizeStack.empty()) _sizeStack.pop_back();
      return true;
    }
    if (tag == "voffset" && eq != std::string_view::npos) {
      auto m = parseMeasure(value);
      if (!m || m->unit == "%") return false;
      flush();
      // Pixels become em of the size in force at this tag: 5px at size 20 is 0.25. A later size
      // tag keeps the em value, so the shift in pixels then changes with the size.
      _style.voffsetEm = m->unit == "em" ? m->value : m->value / std::max(_style.sizePx, 1e-3f);
      return true;
    }
    if (tag == "/voffset" && !hasValue) {
      flush();
      _style.voffsetEm = 0;
      return true;
    }
    // Passing everything from the first "=" makes "sprite=16" and "sprite index=16" both arrive as
    // "=16".
    if (tag == "sprite") return applySprite(eq != std::string_view::npos ? body.substr(eq) : value, body);
    if (tag == "color" && eq != std::string_view::npos) {
      auto c = parseColor(value);
      if (!c) return false;
      flush();
      // The saved colour may be none, so closing the outermost tag gives the label's own colour
      // back.
      _colorStack.push_back(_style.color);
      _style.color = c;
      return true;
    }
    if (tag == "/color" && !hasValue) {
      flush();
      _style.color = _colorStack.empty() ? std::nullopt : _colorStack.back();
      if (!_colorStack.empty()) _colorStack.pop_back();
      return true;
    }
    if (tag == "br" && !hasValue) {
      _text.push_back('\n');
      return true;
    }
    static const char* kIgnored[] = {"b", "/b", "i", "/i", "u", "/u", "s", "/s"};
    // Accepted without a flush, so the text on both sides stays in one run.
    if (!hasValue && std::find(std::begin(kIgnored), std::end(kIgnored), tag) != std::end(kIgnored)) return true;
    return false;
  }

  bool applySize(std::string_view value) {
    auto m = parseMeasure(value);
    if (!m) return false;
    float px;
    // Percent and signed values build on the current size, em on the label's. With base 16 and
    // current size 20, 150% gives 30, 1.5em gives 24 and +4 gives 24.
    if (m->unit == "%") px = _style.sizePx * m->value / 100.0f;
    else if (m->unit == "em") px = _base * m->value;
    else if (m->sign) px = _style.sizePx + m->value;
    else px = m->value;
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(px > 0)) return false;
    flush();
    _sizeStack.push_back(_style.sizePx);
    _style.sizePx = px;
    return true;
  }

  // "<sprite=16>" (value "=16") or "<sprite index=16>" / "<sprite name index=16>".
  bool applySprite(std::string_view afterName, std::string_view body) {
    std::string_view num;
    if (!afterName.empty() && afterName.front() == '=') {
      num = afterName.substr(1);
    } else {
      std::string b = lower(body);
      std::size_t k = b.find("index=");
      if (k == std::string::npos) return false;
      num = body.substr(k + 6);
      std::size_t end = num.find(' ');
      if (end != std::string_view::npos) num = num.substr(0, end);
    }
    num = trim(num);
    int index = -1;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), index);
    // The number must fill the whole value, so "16a" is refused, as is a negative index, since -1
    // marks a text run.
    if (ec != std::errc() || p != num.data() + num.size() || index < 0) return false;
    flush();
    _runs.push_back(TextRun{"", _style.sizePx, _style.voffsetEm, index, _style.color});
    return true;
  }

  float _base;
  Style _style;
  std::vector<float> _sizeStack;
  std::vector<std::optional<RColor>> _colorStack;
  std::string _text;
  std::vector<TextRun> _runs;
};

}  // namespace

std::vector<TextRun> parseMarkup(std::string_view text, float baseSizePx) {
  // A base that is zero, negative or NaN becomes 1, so the starting size is positive.
  return Parser(baseSizePx > 0 ? baseSizePx : 1.0f).run(text);
}

std::string stripMarkup(std::string_view text) {
  std::string out;
  for (const TextRun& r : parseMarkup(text, 16)) out += r.text;
  return out;
}

std::u32string decodeUtf8(std::string_view s) {
  // Smallest code point that needs 1, 2 or 3 continuation bytes, indexed by that count. The bytes
  // C0 80 decode to 0, below 0x80, and are refused as overlong.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The lead byte's top bits give the number of continuation bytes. C3 A9 has one: 3 from the
    // lead, shifted left by 6 and joined with 0x29, is 0xE9. A stray continuation byte gives -1.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    bool ok = extra > 0 && i + std::size_t(extra) < s.size();
    char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (ok && (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Moving on by one byte gives the bytes after a bad lead their own chance: C3 41 yields
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

}  // namespace cr
