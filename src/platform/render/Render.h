#pragma once
// What scenes draw: mesh renderers with their materials, cameras, the sun, particle emitters, and
// the RenderSystem that turns them (and every Canvas's images and texts) into one FrameDesc a frame
// for the world's RenderDevice (OpenGL in a window, a counting stand-in headless).
//
// Content:
//   materials (kind "material"): content/materials/NAME.json, e.g.
//     {"color": [0.9, 0.2, 0.1, 1], "smoothness": 0.6, "metalness": 0, "emission": [1, 0.9, 0.6, 0.5],
//      "texture": "coin", "unlit": false, "transparent": false,
//      "colors": {"Color_Cup1234": [1, 0, 0, 1]}, "floats": {"SmoothnessShader": 0.7}}
//     A name without a file is no material (a scene naming it fails to load); a file that cannot be
//     read as a material logs one line and gives a magenta stand-in. "Default" is built in.
//   meshes (kind "mesh"): content/meshes/NAME.json, a model assembled from primitives, one material
//     slot per part "slot":
//     {"parts": [{"shape": "cylinder", "center": [0, 0.5, 0], "size": [1, 1, 1], "rotation": [0, 0, 90],
//                 "slot": 0, "segments": 24, "radius": 0.1, "height": 2}]}
//
// Coordinates: the engine's world (+X right, +Y up, +Z forward, as Math.h) is handed to the device
// with Z flipped, so a camera with identity rotation looks along +Z with +X on the right of the
// screen. Mesh data (primitives and mesh files) is in the object's own axes, like colliders.
//
// Scene fields of "MeshRenderer": "mesh", "size", "center", "meshRotation", "radius", "segments",
// "height", "materials", "castShadows", "receiveShadows", "isStatic".
// "Camera": "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic", "orthographicSize",
// "backgroundColor", "postProcessing", "depth".
// "Light": "color", "intensity", "shadows", "shadowStrength", "shadowDistance", "ambientSky",
// "ambientGround", "ambientIntensity".
// "ParticleEmitter": "count", "lifetime", "lifetimeVariation", "speed", "speedVariation", "spread",
// "gravity", "drag", "size", "sizeVariation", "spin", "colors", "shape", "additive", "emissionRate",
// "shapeRadius", "playOnAwake", "seed".
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/gfx/RenderDevice.h"

namespace cr {

class Sprite;
class Canvas;

// ---- Assets ------------------------------------------------------------------------------------

// A material: the main colour and the shading values, plus named colour and float properties
// ("Color_Color", "Vector1_Saturation", "Vector1_Smoothness", "Vector1_Metalic", "Color_Cup1234",
// "SmoothnessShader") that win over the plain values they stand for.
class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "material";
  Color color{1, 1, 1, 1};  // main colour; alpha < 1 draws blended
  float smoothness = 0.5f;
  float metalness = 0;
  Color emission{0, 0, 0, 0};  // rgb times alpha added as light
  Sprite* texture = nullptr;   // multiplies the colour
  bool unlit = false;
  bool transparent = false;
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  bool standIn = false;  // the magenta picture of a file that could not be read

  void setColor(const std::string& name, Color c) { colors[name] = c; }
  void setFloat(const std::string& name, float v) { floats[name] = v; }
  // The named value; absent: the plain value it stands for when there is one, else white / 0.
  Color getColor(const std::string& name) const;
  float getFloat(const std::string& name) const;
  bool hasProperty(const std::string& name) const { return colors.count(name) || floats.count(name); }
  // A copy under "NAME (Instance)".
  std::unique_ptr<Material> clone() const;
};

// A model made of parts; submeshes[i] is drawn with material slot i.
class Mesh : public Asset {
 public:
  static constexpr const char* kAssetKind = "mesh";
  std::vector<MeshData> submeshes;
  bool standIn = false;  // a box standing in for a file that could not be read
};

// Mesh data of a primitive by name: "box", "roundedBox" (radius), "cylinder", "sphere", "capsule"
// (height), "wedge", "plane"; segments 0 takes the shape's default. nullopt for other names.
std::optional<MeshData> primitiveMesh(const std::string& shape, float radius = 0.1f, int segments = 0,
                                      float height = 2.f);
bool isPrimitiveName(const std::string& shape);

// Loaders of content/materials/ and content/meshes/ (installed by the game).
std::unique_ptr<Asset> loadMaterialAsset(AssetStore& store, const std::string& name);
std::unique_ptr<Asset> loadMeshAsset(AssetStore& store, const std::string& name);

// ---- Components --------------------------------------------------------------------------------

// Draws a mesh with its materials. Each renderer owns its material instances: material(i) copies
// the shared asset of slot i on first access, so a change made through it never shows on another
// object; sharedMaterial(i) is the asset itself (changing it changes every renderer that draws it).
class MeshRenderer : public Component {
 public:
  // A primitive name (see primitiveMesh) or a mesh asset name. An unknown name logs one line and
  // draws a magenta box.
  std::string mesh = "box";
  Vec3 size{1, 1, 1};                // scale of the mesh inside the object, metres
  Vec3 center;                       // offset of the mesh inside the object, metres
  Quat meshRotation;                 // rotation of the mesh inside the object
  float radius = 0.1f;               // corner radius of "roundedBox"
  int segments = 0;                  // round shapes' segments; 0: the default
  float height = 2.f;                // total height of "capsule" (>= 1)
  std::vector<Material*> materials;  // shared assets, one per slot
  bool castShadows = true;
  bool receiveShadows = true;
  bool isStatic = false;  // never moves: drawn instanced with its kind

  // The instance of slot i (made on first access); nullptr for a slot that does not exist or holds
  // no material.
  Material* material(std::size_t i = 0);
  Material* sharedMaterial(std::size_t i = 0) const;
  // Puts an asset into slot i (growing the list); the slot's instance is dropped.
  void setSharedMaterial(std::size_t i, Material* m);
  // Every slot's instance (made as needed), as a list to change and give back with setMaterials.
  std::vector<Material*> getMaterials();
  // Takes a list: entries that are this renderer's instances stay instances, others are assets.
  void setMaterials(const std::vector<Material*>& list);
  std::size_t materialCount() const { return materials.size(); }
  // What slot i is drawn with: its instance when one exists, else the asset (may be nullptr).
  const Material* drawnMaterial(std::size_t i) const;

 private:
  struct Slot {
    std::unique_ptr<Material> instance;
    Material* source = nullptr;  // the asset the instance was copied from
  };
  std::vector<Slot> _slots;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical degrees; a CameraRig on the same object overrides it
  float nearClipPlane = 0.1f;
  float farClipPlane = 500;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height, metres
  Color backgroundColor{0.78f, 0.86f, 0.94f, 1};
  bool postProcessing = false;  // bloom, tone mapping and vignette
  float depth = 0;              // among cameras other than "Main Camera", the highest is used
};

// The sun: light travels along the object's forward axis.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.3f;
  bool shadows = true;
  float shadowStrength = 0.85f;
  float shadowDistance = 40;
  Color ambientSky{0.62f, 0.72f, 0.86f, 1};
  Color ambientGround{0.42f, 0.37f, 0.32f, 1};
  float ambientIntensity = 0.6f;
};

enum class ParticleShapeKind { Square = 0, Disc = 1, Sparkle = 2 };

// Confetti bursts and pickup sparkles: Play() throws `count` particles out of a cone around the
// object's up axis; with emissionRate > 0 it keeps emitting until Stop(). Particles live in world
// space and move on game time (slow motion slows them).
class ParticleEmitter : public Component {
 public:
  int count = 60;
  float lifetime = 2;
  float lifetimeVariation = 0.3f;  // share of the lifetime drawn at random
  float speed = 4;                 // m/s at launch
  float speedVariation = 0.4f;
  float spread = 35;  // cone half-angle around up, degrees
  float gravity = 1;  // times 9.81 m/s^2 downward
  float drag = 1.2f;  // 1/s, slows the flight
  float size = 0.08f;
  float sizeVariation = 0.3f;
  float spin = 360;           // degrees per second at most, either way
  std::vector<Color> colors;  // picked at random; empty: white
  ParticleShapeKind shape = ParticleShapeKind::Square;
  bool additive = false;   // glow instead of blending
  float emissionRate = 0;  // particles per second while playing; 0: bursts only
  float shapeRadius = 0;   // particles start within this sphere, metres
  bool playOnAwake = false;
  int seed = 1;

  struct Live {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f, rotation = 0, spinRate = 0;
    Color color;
  };

  void Play();
  void Stop();
  bool isPlaying() const { return _playing; }
  int aliveCount() const { return int(_live.size()); }
  const std::vector<Live>& particles() const { return _live; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void emit(int n);
  std::mt19937 _rng{1};
  bool _seeded = false;
  bool _playing = false;
  float _emitCarry = 0;
  std::vector<Live> _live;
};

// ---- Quality, frame rate and the render system -------------------------------------------------

// Game code's handle on rendering settings: QualitySettings::of(world()) (nullptr in a world
// without a RenderSystem). Headless, the values are kept and nothing else happens.
class QualitySettings {
 public:
  static QualitySettings* of(World& world);

  // An index outside the list logs one line and keeps the level.
  bool setQualityLevel(int index);
  int qualityLevel() const { return _level; }
  std::vector<std::string> qualityNames() const;
  const std::vector<QualityLevel>& levels() const { return _levels; }
  // Replaces the configurations ("Low", "Medium", "High" by default); the index is clamped.
  void setLevels(std::vector<QualityLevel> levels);

  // Frames per second the windowed loop aims at; <= 0: as fast as the display allows.
  void setTargetFrameRate(int fps) { _targetFrameRate = fps; }
  int targetFrameRate() const { return _targetFrameRate; }

  // Bumped by every change of level or list, so the render system knows to tell its device.
  int revision() const { return _revision; }

 private:
  std::vector<QualityLevel> _levels = defaultQualityLevels();
  int _level = 1;
  int _targetFrameRate = 60;
  int _revision = 0;
};

class RenderSystem final : public WorldSystem {
 public:
  // headless: the device used until setDevice gives another (a NullRenderDevice in the game).
  RenderSystem(std::unique_ptr<RenderDevice> headless, std::string fontPath);
  ~RenderSystem() override;

  // Draws on `device` from now on (nullptr: back to the headless one). Resources made on the
  // previous device are dropped, not destroyed: call before that device goes away.
  void setDevice(RenderDevice* device);
  RenderDevice& device() const { return *_device; }
  QualitySettings& quality() { return _quality; }

  // Rendering each frame after every late update; off: frames are not built (a benchmark drives
  // render() itself). On a device that shows nothing (headless) a frame is only made due after
  // the late updates and is built when the device is asked for what it received; it then shows
  // the world as it is at that moment.
  bool autoRender = true;

  void afterLateUpdate(World& world) override;
  // Builds, submits and presents one frame now.
  void render(World& world);
  // The frame the world would show now, without submitting it.
  FrameDesc buildFrame(World& world);
  // Frames built and presented (frames that were due but never asked for are not counted).
  int framesRendered() const { return _frames; }

  // Sprite n of "<sprite=n>" in texts (defaults: 0 coin, 1 star, 2 clock, 16 lock).
  void setTextSprite(int index, Sprite* sprite);

  // GPU handles of content (made on first use on the current device).
  TextureHandle textureOf(const Sprite* sprite);

 private:
  struct MeshEntry {
    std::vector<MeshHandle> submeshes;
    bool standIn = false;
  };
  // A renderer with the mesh it was last drawn with and the fields that picked it, so a frame
  // looks its mesh up again only when one of those fields changed.
  struct RendererEntry {
    MeshRenderer* renderer = nullptr;
    const MeshEntry* entry = nullptr;  // into _meshes; nullptr: not looked up yet
    std::string mesh;
    int segments = 0;
    float radius = 0, height = 0;
  };
  const MeshEntry& meshFor(World& world, const MeshRenderer& r);
  const MeshEntry& meshOf(World& world, RendererEntry& e);
  MeshHandle upload(const MeshData& data);
  void refreshLists(World& world);
  Camera* pickCamera(World& world) const;
  void addCamera(const Camera& cam, FrameDesc& f) const;
  void addLight(FrameDesc& f) const;
  void addRenderers(World& world, FrameDesc& f);
  void addParticles(FrameDesc& f);
  void addUi(World& world, FrameDesc& f);
  void applyQuality();
  void watchDevice(RenderDevice* device);
  void renderIfDue();

  std::unique_ptr<RenderDevice> _headless;
  RenderDevice* _device;
  std::string _fontPath;
  QualitySettings _quality;
  int _appliedRevision = -1;
  std::map<std::string, MeshEntry> _meshes;  // by primitive key or asset name
  std::map<const Sprite*, TextureHandle> _textures;
  std::set<std::string> _reportedMeshes;
  std::map<int, Sprite*> _textSprites;
  bool _textSpritesDefaulted = false;
  int _frames = 0;
  World* _dueWorld = nullptr;  // the world of a frame made due and not built yet
  // The enabled cameras, lights, renderers and emitters in creation order, rescanned only when
  // the world's activation revision moves (see World::activationRevision).
  const World* _listsWorld = nullptr;
  uint64_t _listsRevision = 0;
  std::vector<Camera*> _cameras;
  std::vector<Light*> _lights;
  std::vector<RendererEntry> _renderers;
  std::vector<ParticleEmitter*> _emitters;
};

// Engine world to device conversions (Z flipped); exposed for tests.
RVec3 toDevicePoint(Vec3 p);
RMat4 toDeviceModel(const float engineLocalToWorld[16]);
RColor toRColor(Color c);
MaterialParams toMaterialParams(const Material* m);

}  // namespace cr
