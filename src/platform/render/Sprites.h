#pragma once
// Sprites (kind "sprite"): content/sprites/NAME.png when that file exists, else a picture the game
// draws itself. The game has no art yet, so its controls and icons are drawn in code here:
//   "white"           plain white quad (tinted by the image colour)
//   "rounded"         white rectangle with 24 px rounded corners (of the 1920x1080 layout)
//   "pill"            white rectangle with fully round ends; on a square image a circle
//   "circle", "ring", "coin", "star", "lock", "clock", "check", "arrow", "play",
//   "steering_wheel", "pedal", "accelerator", "brake", "gear_lever", "gear_forward",
//   "gear_backward", "carpet"
//   the garage's item pictures (ItemSprites.h): "steering_wheel_N", "accelerator_N", "brake_N",
//   "gear_forward_N", "gear_backward_N", "sticker_N"
//   pictures added by game code with addProceduralSprite (the prize wheel, drawn from its table)
// Any other name without a file is no sprite (a scene naming it fails to load and names it). A
// file that exists but cannot be decoded logs one line and gives a blank (white) stand-in.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Assets.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

// A sprite drawn by the UI as a shape rather than a picture: a rounded rectangle.
class ShapeSprite : public Sprite {
 public:
  float cornerRadius = 0;  // reference pixels; < 0: half the shorter side (pill, circle)
};

// Decodes an image file into RGBA rows top to bottom; false with a reason.
using ImageDecoder = std::function<bool(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                                        std::string& error)>;

// The procedural picture of that name, or nullptr.
std::unique_ptr<Sprite> makeProceduralSprite(const std::string& name);
bool isProceduralSpriteName(const std::string& name);

// Adds a picture drawn by game code from its own data (straight RGBA bytes, top row first),
// painted on first use like the others. Called at registration, before any scene loads; a name
// already drawn here or added before is kept and the call logs one line.
void addProceduralSprite(const std::string& name, int width, int height,
                         std::function<void(std::vector<uint8_t>& rgba)> paint);

// An image file's width and height from its header, without decoding; false with a reason.
using ImageSizeReader = std::function<bool(const std::string& path, int& width, int& height, std::string& error)>;

// Installs the sprite loader on a store; decoder reads content/sprites/*.png (none: files are
// ignored and only the procedural sprites exist). With a size reader a file's pixels are decoded
// on first use, like a procedural sprite's: a run that never draws a picture (headless) never
// decodes it. A file whose header reads but whose pixels do not is logged then and drawn blank,
// as one that fails at once is at load.
void installSpriteLoader(AssetStore& store, ImageDecoder decoder, ImageSizeReader size = nullptr);

}  // namespace cr
