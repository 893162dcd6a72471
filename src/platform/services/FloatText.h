#pragma once
// A label's number as text, formatted again only when the number (to the bit), the pattern or the
// culture changed since the last call: a label that shows a timer or a speed asks every frame, and
// the text is the one Culture::formatFloat gives.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/Culture.h"

namespace cr {

class FloatText {
 public:
  const std::string& format(const Culture& culture, float v, std::string_view pattern) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    if (!_valid || bits != _bits || &culture != _culture || pattern != _pattern) {
      _text = culture.formatFloat(v, pattern);
      _bits = bits;
      _culture = &culture;
      _pattern.assign(pattern);
      _valid = true;
    }
    return _text;
  }

 private:
  bool _valid = false;
  uint32_t _bits = 0;
  const Culture* _culture = nullptr;
  std::string _pattern;
  std::string _text;
};

}  // namespace cr
