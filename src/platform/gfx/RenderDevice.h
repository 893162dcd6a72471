#pragma once
// What the renderer draws, described without any scene objects: the engine core turns mesh
// renderers, cameras, lights and UI widgets into one FrameDesc per frame and hands it to a
// RenderDevice (OpenGL in sdl/, a counting stand-in in headless/).
//
// Units: world lengths in metres, angles in degrees, UI coordinates in pixels of the frame with
// the origin at the top-left corner and y pointing down. Colours are sRGB 0..1 as the scenes give
// them; the device shades in linear light.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/RenderMath.h"

namespace cr {

// ---- Resources -------------------------------------------------------------------------------

// Triangle list, counter-clockwise front faces. normals and uvs are either empty or one per
// position; empty normals are computed (smooth) when the mesh is created.
struct MeshData {
  std::vector<RVec3> positions;
  std::vector<RVec3> normals;
  std::vector<RVec2> uvs;
  std::vector<std::uint32_t> indices;
};
// Why a mesh cannot be used ("" when it can): indices out of range or not a multiple of three,
// attribute arrays of the wrong length, non-finite positions.
std::string validateMesh(const MeshData& mesh);

// Handles are plain ids; 0 is "none". A destroyed handle is never reused during a run.
struct MeshHandle {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const MeshHandle&) const = default;
};
struct TextureHandle {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const TextureHandle&) const = default;
};

struct TextureOptions {
  bool linearFilter = true;  // false: nearest (pixel art, lookup tables)
  bool repeat = false;       // false: clamp to edge
  bool mipmaps = true;
};

// An RGBA8 picture, rows top to bottom.
struct RImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  RColor pixel(int x, int y) const;  // 0..1; outside the picture: transparent black
};

// ---- Materials ---------------------------------------------------------------------------------

// Named shader properties the game's materials expose. A named value, when set, wins over the
// plain field it stands for.
namespace matprop {
inline constexpr const char* kPaintColor = "Color_Color";              // car paint colour
inline constexpr const char* kPaintSaturation = "Vector1_Saturation";  // 1 = as given, 0 = grey
inline constexpr const char* kPaintSmoothness = "Vector1_Smoothness";
inline constexpr const char* kPaintMetalness = "Vector1_Metalic";
inline constexpr const char* kPropColor = "Color_Cup1234";  // prop colour
inline constexpr const char* kPropSmoothness = "SmoothnessShader";
}  // namespace matprop

struct MaterialParams {
  RColor baseColor{1, 1, 1, 1};          // alpha < 1 draws the item blended, sorted back to front
  float smoothness = 0.5f;               // 0 matte .. 1 mirror-like highlight
  float metalness = 0.0f;                // 0 plastic/wood .. 1 metal
  RColor emission{0, 0, 0, 0};           // added light (rgb * a), e.g. lamps; not shadowed
  TextureHandle texture;                 // optional, multiplies baseColor
  bool unlit = false;                    // base colour as is, no lighting (screens, stickers)
  bool transparent = false;              // blended even at alpha 1 (textures with see-through parts)
  std::map<std::string, RColor> colors;  // named colour properties (matprop)
  std::map<std::string, float> floats;   // named float properties (matprop)

  void setColor(const std::string& name, RColor c) { colors[name] = c; }
  void setFloat(const std::string& name, float v) { floats[name] = v; }
  std::optional<RColor> color(const std::string& name) const;
  std::optional<float> floatValue(const std::string& name) const;
};

// The values the shader uses, after the named properties have been applied.
struct ResolvedMaterial {
  RColor albedoLinear;  // linear rgb, alpha as given; saturation already applied
  float smoothness = 0.5f;
  float metalness = 0.0f;
  RColor emissionLinear;  // linear rgb already multiplied by the emission alpha
  bool unlit = false;
};
ResolvedMaterial resolveMaterial(const MaterialParams& material);

// ---- Scene -----------------------------------------------------------------------------------------

struct DrawItem {
  MeshHandle mesh;
  RMat4 model;  // object to world
  MaterialParams material;
  bool castsShadow = true;
  bool receivesShadow = true;
  // The item never moves. Draws group static and moving items alike (DrawBatching.h); the flag
  // tells a device which instances stay the same from one frame to the next.
  bool isStatic = false;
};

struct LightDesc {
  RVec3 direction{-0.35f, -1.0f, -0.45f};  // the way sunlight travels, world space
  RColor color{1.0f, 0.96f, 0.88f, 1};     // warm daylight
  float intensity = 1.3f;
  bool castsShadows = true;
  float shadowDistance = 40.0f;                  // metres from the camera covered by the shadow map
  float shadowStrength = 0.85f;                  // share of the sunlight a shadow takes away
  RColor ambientSky{0.62f, 0.72f, 0.86f, 1};     // light from above (sRGB)
  RColor ambientGround{0.42f, 0.37f, 0.32f, 1};  // bounce from below (sRGB)
  float ambientIntensity = 0.6f;
};

struct CameraDesc {
  RMat4 view;  // world to camera
  float fovYDegrees = 60.0f;
  float nearPlane = 0.1f;
  float farPlane = 500.0f;
  bool orthographic = false;
  float orthoHeight = 10.0f;  // metres, full height of the view when orthographic
  bool postProcessing = false;
  RColor clearColor{0.78f, 0.86f, 0.94f, 1};
};
RMat4 projectionMatrix(const CameraDesc& camera, float aspect);

// Camera-facing quads for confetti and pickup sparkle.
struct Particle {
  RVec3 position;
  float size = 0.1f;  // metres, edge of the quad
  RColor color;
  float rotationDegrees = 0;  // about the view axis
};
enum class ParticleShape { Square, Disc, Sparkle };
struct ParticleBatch {
  std::vector<Particle> particles;
  ParticleShape shape = ParticleShape::Square;
  TextureHandle texture;  // replaces the shape when valid
  bool additive = false;  // glow (sparkle) instead of alpha blending (confetti)
};

// ---- User interface --------------------------------------------------------------------------------

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// Fill modes of an image, as images with a fill amount work: a part of the image is shown.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: the edge where the sweep starts
// (from the rect centre toward that edge's middle).
enum class FillOrigin { Left, Right, Bottom, Top };

struct UiQuad {
  UiRect rect;
  RColor color;
  TextureHandle texture;      // none: solid colour
  UiRect uv{0, 0, 1, 1};      // part of the texture, v down
  float cornerRadius = 0;     // pixels, rounded rectangle
  float rotationDegrees = 0;  // clockwise on screen, about the rect centre (wheels, dials)
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;  // 0..1
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  std::optional<UiRect> clip;  // scissor rectangle (scroll views)
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A text label; `text` may carry inline tags (TextMarkup.h): size, voffset, sprite, color, br.
struct UiText {
  std::string text;
  UiRect rect;
  float fontSizePx = 24;
  RColor color;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Middle;
  bool wrap = false;  // break lines at spaces to fit rect.w
  // Instead of breaking lines, scale the whole label down until its widest line fits rect.w (a
  // number never splits between its digits).
  bool shrinkToFit = false;
  bool plainColor = false;  // color for every run, whatever colour tags say (outlines)
  std::optional<UiRect> clip;
};

// Sprite n of the <sprite=n> tag: a part of a texture, drawn one em square.
struct UiSprite {
  TextureHandle texture;
  UiRect uv{0, 0, 1, 1};
};

// Drawn in order, after the 3D scene and its post-processing, at full resolution.
struct UiDrawList {
  std::vector<std::variant<UiQuad, UiText>> items;
  std::vector<UiSprite> sprites;  // indexed by the sprite tag number

  void add(UiQuad q) { items.emplace_back(q); }
  void add(UiText t) { items.emplace_back(std::move(t)); }
};

struct FrameDesc {
  CameraDesc camera;
  LightDesc light;
  std::vector<DrawItem> items;
  std::vector<ParticleBatch> particles;
  UiDrawList ui;
};

// ---- Device ----------------------------------------------------------------------------------------

struct QualityLevel {
  std::string name;
  float resolutionScale;  // 3D scene size relative to the window, 0.25..1
  int shadowMapSize;      // texels per side; 0 = no shadows
  int msaa;               // samples; 0 or 1 = off
  // Bilinear shadow-map comparisons per shaded pixel: 16 (a 4x4 grid one texel apart, the
  // smoothest penumbra) or 4 (2x2, two texels apart: the same width, a little grainier, and on a
  // software renderer about a sixth of the frame cheaper). Other values mean 16.
  int shadowTaps = 16;
};
// "Low", "Medium", "High" (index 0..2); "Medium" is the default.
std::vector<QualityLevel> defaultQualityLevels();

struct RenderStats {
  int drawCalls = 0;        // every draw call of the last frame, all passes
  int shadowDrawCalls = 0;  // part of drawCalls
  int sceneDrawCalls = 0;   // part of drawCalls: opaque, blended and particles
  int uiDrawCalls = 0;      // part of drawCalls
  int itemsDrawn = 0;       // DrawItems that reached the screen
  int itemsSkipped = 0;     // DrawItems with an unknown mesh
  int triangles = 0;        // scene triangles, shadow pass excluded
};

class RenderDevice {
 public:
  RenderDevice();
  virtual ~RenderDevice() = default;
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // An invalid mesh (validateMesh) logs one line and gives an invalid handle.
  virtual MeshHandle createMesh(const MeshData& mesh) = 0;
  virtual void destroyMesh(MeshHandle mesh) = 0;
  // rgba holds width * height * 4 bytes, rows top to bottom; a wrong size gives an invalid handle.
  virtual TextureHandle createTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                                      TextureOptions options = {}) = 0;
  virtual void destroyTexture(TextureHandle texture) = 0;
  // The font of every text label. A font that cannot be loaded logs one line; texts are then
  // not drawn (and measure as empty).
  virtual bool loadFont(const std::string& path) = 0;
  // Size in pixels of a label's text with its tags, unwrapped.
  virtual RVec2 measureText(const std::string& text, float fontSizePx) = 0;

  // One frame: beginFrame, submit (normally once), present. width and height are the pixels of
  // the frame (the window's drawable size). A later submit in the same frame draws its scene over
  // the earlier one and its UI after the earlier UI; post-processing follows the first camera.
  virtual void beginFrame(int width, int height) = 0;
  virtual void submit(const FrameDesc& frame) = 0;
  // Finishes the frame; the caller then swaps the window.
  virtual void present() = 0;
  // The last presented frame.
  virtual RImage readPixels() = 0;
  virtual RenderStats stats() const = 0;

  // Whether frames handed to this device reach a screen. A device that shows nothing (headless)
  // is not handed a frame every frame: whoever reads what it received (the last frame, its
  // counts, its pixels) first calls the frame request, which builds and submits the frame that is
  // due, if any. Devices that show frames never call it.
  virtual bool showsFrames() const { return true; }
  void setFrameRequest(std::function<void()> request) { _frameRequest = std::move(request); }

  // Quality levels: the list can be replaced; the index picks one. An index outside the list logs
  // one line and keeps the current level.
  void setQualityLevels(std::vector<QualityLevel> levels);
  bool setQualityLevel(int index);
  int qualityLevel() const { return _quality; }
  const std::vector<QualityLevel>& qualityLevels() const { return _levels; }
  const QualityLevel& currentQuality() const { return _levels[std::size_t(_quality)]; }

 protected:
  // Called after the current level changed (also when the list was replaced).
  virtual void onQualityChanged() {}
  // Brings what the device received up to date (see showsFrames).
  void requestFrame() const {
    if (_frameRequest) _frameRequest();
  }

 private:
  std::function<void()> _frameRequest;
  std::vector<QualityLevel> _levels;
  int _quality = 0;
};

}  // namespace cr
