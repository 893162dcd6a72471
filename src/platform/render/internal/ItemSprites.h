#pragma once
// Pictures of the garage's accessories, drawn in code like the other procedural sprites:
//   "steering_wheel_N", "accelerator_N", "brake_N", "gear_forward_N", "gear_backward_N"  N = 0..6
//   "sticker_N"                                                                         N = 0..35
// Item N of a kind keeps the same colours across its pictures (a wheel, a pedal pair, a lever
// forward and backward), and every item differs from the others of its kind in shape and colour.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cr {

struct ItemDrawing {
  int width = 0, height = 0;
  std::function<void(std::vector<uint8_t>& rgba)> paint;  // straight RGBA bytes, top row first
};

// The drawing of that name, or false when the name is not an item picture.
bool itemDrawing(const std::string& name, ItemDrawing& out);

}  // namespace cr
