// The colour randomisers paint each copy of a prop once, before its first frame, from the run's
// seeded random source: the same seed gives the same room, another seed another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hazards/PhoneChangeMaterial.h"
#include "platform/core/Log.h"
#include "support/PropScene.h"

using namespace cr;
using cr::testutil::PropScene;

namespace {

// std::to_string writes six decimals, so 0.1f becomes "0.100000"; a colour read back from the
// scene can differ from the original in its last bits.
std::string colourJson(const Color& c) {
  return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + "]";
}

// Compares channel by channel, alpha included, with a tolerance wide enough for the six-decimal
// rounding of colourJson.
bool near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}

// One randomiser component under test, with where its colour is read from and where its renderer
// sits relative to it.
struct PaletteCase {
  const char* type;
  bool shaderProperty;  // paints "Color_Cup1234" (else the main colour)
  bool rendererOnChild;
};

// Between them the rows cover both ways of painting and both renderer placements; each palette
// test runs over all of them.
const PaletteCase kPaletteCases[] = {
    {"RandomColorsArray", false, true},
    {"RndShaderColArraay", true, false},
    {"WoodenRandomArrayColor", true, false},
};

constexpr int kCopies = 12;

// kCopies props "P0".."P11" carrying the randomiser with that palette.
std::string paletteProps(const PaletteCase& c, const std::vector<Color>& palette) {
  // The material has to match the way of painting: the colour is read back from the
  // "Color_Cup1234" property for one kind and from the main colour for the other.
  const std::string material = c.shaderProperty ? "ToyWhite" : "BookCover";
  std::string colours;
  // The separator goes in front of each entry but the first, so one colour gives "[c]" and an
  // empty palette gives "[]".
  for (const Color& p : palette) colours += (colours.empty() ? "" : ", ") + colourJson(p);
  const std::string randomiser = std::string(R"({"type": ")") + c.type + R"(", "_colors": [)" + colours + "]}";
  const std::string renderer =
      R"({"type": "MeshRenderer", "mesh": "box", "materials": [")" + material + R"("], "isStatic": true})";
  std::string objects;
  for (int i = 0; i < kCopies; ++i) {
    const std::string name = "P" + std::to_string(i);
    if (!objects.empty()) objects += ",\n";
    // With the renderer on a child, the randomiser stays on "P3" and the mesh goes on "P3Mesh";
    // otherwise both components share the one object.
    if (c.rendererOnChild)
      objects += R"({"name": ")" + name + R"(", "position": [)" + std::to_string(i) + R"(, 0, 0], "components": [)" +
                 randomiser + R"(], "children": [{"name": ")" + name + R"(Mesh", "components": [)" + renderer + "]}]}";
    else
      objects += R"({"name": ")" + name + R"(", "position": [)" + std::to_string(i) + R"(, 0, 0], "components": [)" +
                 randomiser + ", " + renderer + "]}";
  }
  return objects;
}

// Reads what each copy draws, in copy order, so two runs can be compared index by index. The
// colours are copied out because the materials belong to a scene that ends before the comparison.
std::vector<Color> paintedColours(PropScene& s, const PaletteCase& c) {
  std::vector<Color> out;
  for (int i = 0; i < kCopies; ++i) {
    const Material* m = s.renderer("P" + std::to_string(i))->drawnMaterial(0);
    out.push_back(c.shaderProperty ? m->getColor("Color_Cup1234") : m->color);
  }
  return out;
}

// The entries lie much further apart than the tolerance of near(), so a painted colour can match
// only one of them.
const std::vector<Color> kPalette = {
    {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.2f, 1}, {0.1f, 0.2f, 0.9f, 1}, {0.95f, 0.85f, 0.1f, 1}};

}  // namespace

TEST(ColourRandomisers, PalettePicksAreFromThePaletteAndFollowTheSeed) {
  for (const PaletteCase& c : kPaletteCases) {
    SCOPED_TRACE(c.type);
    std::vector<std::vector<Color>> runs;
    // Seed 1 runs twice and seed 7 once, each in a fresh scene: runs[0] and runs[1] must agree,
    // and runs[2] must differ from them.
    for (std::uint64_t seed : {1u, 1u, 7u}) {
      PropScene s(paletteProps(c, kPalette));
      ASSERT_TRUE(s.start(seed));
      runs.push_back(paintedColours(s, c));
      // The shared asset keeps its colour: only each renderer's own instance was painted.
      const Material* shared = s.renderer("P0")->sharedMaterial(0);
      const Color sharedColour = c.shaderProperty ? shared->getColor("Color_Cup1234") : shared->color;
      EXPECT_TRUE(
          std::none_of(kPalette.begin(), kPalette.end(), [&](const Color& p) { return near(p, sharedColour); }));
    }
    for (const Color& got : runs[0])
      EXPECT_TRUE(std::any_of(kPalette.begin(), kPalette.end(), [&](const Color& p) { return near(p, got); }));
    // Counts the palette entries that were used, not the copies: picks of red, red and blue give
    // 2.
    const auto distinct = std::count_if(kPalette.begin(), kPalette.end(), [&](const Color& p) {
      return std::any_of(runs[0].begin(), runs[0].end(), [&](const Color& got) { return near(p, got); });
    });
    EXPECT_GE(distinct, 2) << "twelve copies all alike";
    // Exact equality is right here, unlike near(): both runs parse the same text, so the same
    // picks give identical floats.
    EXPECT_EQ(runs[0], runs[1]) << "same seed, same colours";
    EXPECT_NE(runs[0], runs[2]) << "another seed, other colours";
  }
}

// The smallest palette that still works: whatever the random source returns, the pick must land on
// index 0 and not run past the end.
TEST(ColourRandomisers, OneEntryPaletteAlwaysGivesThatColour) {
  const Color only{0.3f, 0.6f, 0.9f, 1};
  for (const PaletteCase& c : kPaletteCases) {
    SCOPED_TRACE(c.type);
    PropScene s(paletteProps(c, {only}));
    ASSERT_TRUE(s.start(3));
    for (const Color& got : paintedColours(s, c)) EXPECT_TRUE(near(got, only));
  }
}

// The Kids Room's ball: bright colours, saturation 0.85-1 and value at least 0.7, one per copy.
TEST(ColourRandomisers, RandomMaterialColorGivesBrightColoursThatFollowTheSeed) {
  std::string balls;
  for (int i = 0; i < 8; ++i)
    balls += std::string(i ? ", " : "") + R"({"template": "ToyBall", "name": "Ball)" + std::to_string(i) +
             R"(", "position": [)" + std::to_string(i) + ", 0, 0]}";
  // Builds a new scene per call, so calling it twice with one seed tests repeatability. It uses
  // EXPECT_TRUE because ASSERT_TRUE returns without a value, which a lambda returning a vector
  // cannot do.
  auto paint = [&](std::uint64_t seed) {
    PropScene s(balls);
    EXPECT_TRUE(s.start(seed));
    std::vector<Color> out;
    for (int i = 0; i < 8; ++i) out.push_back(s.renderer("Ball" + std::to_string(i))->drawnMaterial(0)->color);
    return out;
  };
  const std::vector<Color> first = paint(5);
  for (const Color& c : first) {
    // The largest channel is the HSV value, and the spread divided by it is the saturation: (0.8,
    // 0.1, 0.2) has value 0.8 and saturation 0.7 / 0.8 = 0.875, which passes. The small margins
    // allow for float rounding in the conversion.
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_GE(hi, 0.7f - 1e-5f);
    EXPECT_LE(hi, 1.f + 1e-5f);
    EXPECT_GE((hi - lo) / hi, 0.85f - 1e-4f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
  }
  // Neighbouring balls must differ, which shows that a colour is drawn for each ball and not once
  // for the whole scene.
  EXPECT_FALSE(near(first[0], first[1]));
  EXPECT_EQ(first, paint(5));
  EXPECT_NE(first, paint(6));
}

TEST(ColourRandomisers, ColorShaderGivesTheSameColourOnEveryLoad) {
  const std::string jar =
      R"({"name": "Lid", "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["Ceramic"]},
    {"type": "ColorShader", "_color": [0.2, 0.4, 0.6, 1], "_smoothness": 0.85}]})";
  // The colour is fixed in the scene text, so changing the seed must change nothing. The shared
  // material is checked as well, to show that the values went to the renderer's own instance.
  for (std::uint64_t seed : {1u, 2u}) {
    PropScene s(jar);
    ASSERT_TRUE(s.start(seed));
    const Material* m = s.renderer("Lid")->drawnMaterial(0);
    EXPECT_TRUE(near(m->getColor("Color_Cup1234"), Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(m->getFloat("SmoothnessShader"), 0.85f);
    EXPECT_FLOAT_EQ(s.renderer("Lid")->sharedMaterial(0)->getFloat("SmoothnessShader"), 0.8f);  // Ceramic's own
  }
}

// The kitchen's phone: its case (slot 4 of 4) is one of the case materials, the rest untouched.
TEST(ColourRandomisers, PhoneGetsARandomCaseInItsLastSlot) {
  std::string phones;
  for (int i = 0; i < 8; ++i)
    phones += std::string(i ? ", " : "") + R"({"template": "Phone", "name": "Phone)" + std::to_string(i) +
              R"(", "position": [)" + std::to_string(i) + ", 0, 0]}";
  // Returns material names, not pointers, because each call has its own scene and the names must
  // outlive it to be compared across seeds.
  auto cases = [&](std::uint64_t seed) {
    PropScene s(phones);
    EXPECT_TRUE(s.start(seed));
    std::vector<std::string> out;
    for (int i = 0; i < 8; ++i) {
      GameObject* phone = s.object("Phone" + std::to_string(i));
      auto* changer = phone->getComponent<PhoneChangeMaterial>();
      MeshRenderer* r = s.renderer("Phone" + std::to_string(i));
      EXPECT_EQ(r->materialCount(), 4u);
      const char* untouched[] = {"PhoneBody", "PhoneScreen", "PhoneCamera"};
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(r->sharedMaterial(k)->name, untouched[k]);
        // For the other slots, the drawn colour equal to the shared one shows that no paint
        // reached them.
        EXPECT_EQ(r->drawnMaterial(k)->color, r->sharedMaterial(k)->color);
      }
      const Material* slot = r->drawnMaterial(PhoneChangeMaterial::kCaseSlot);
      // The search compares pointers, so the slot must draw the very material from the changer's
      // list; a copy with the same name would fail.
      EXPECT_NE(std::find(changer->_phoneMaterials.begin(), changer->_phoneMaterials.end(), slot),
                changer->_phoneMaterials.end());
      out.push_back(slot->name);
    }
    return out;
  };
  const std::vector<std::string> first = cases(1);
  // At least one phone must have a case other than the first phone's, otherwise a single pick for
  // all of them would pass.
  EXPECT_GT(std::count_if(first.begin(), first.end(), [&](const std::string& n) { return n != first[0]; }), 0);
  EXPECT_EQ(first, cases(1));
  EXPECT_NE(first, cases(9));
}

// What the randomisers cannot do is logged and the prop keeps the look its file gives it.
TEST(ColourRandomisers, MissingRendererShortSlotListOrEmptyPaletteKeepTheLook) {
  // Capturing begins before the scene is created, so messages logged while it loads and starts are
  // counted too.
  LogCapture log;
  // Each prop breaks one thing: "Bare" has no renderer, "Empty" has no colours, "NoCase" has three
  // slots and so lacks the case slot, and "Unset" never names the renderer its changer needs.
  PropScene s(R"({"name": "Bare", "components": [{"type": "RndShaderColArraay", "_colors": [[1, 0, 0, 1]]}]},
    {"name": "Empty", "components": [{"type": "RandomColorsArray", "_colors": []},
      {"type": "MeshRenderer", "mesh": "box", "materials": ["ToyBlue"]}]},
    {"name": "NoCase", "id": "noCase", "components": [{"type": "MeshRenderer", "mesh": "Phone", "materials": ["PhoneBody", "PhoneScreen", "PhoneCamera"]},
      {"type": "PhoneChangeMaterial", "_meshRendere": "noCase", "_phoneMaterials": ["PhoneCaseRed"]}]},
    {"name": "Unset", "components": [{"type": "PhoneChangeMaterial", "_phoneMaterials": ["PhoneCaseRed"]}]})");
  ASSERT_TRUE(s.start());
  // The exact count also shows that the empty palette and the short slot list are reported by
  // their own messages and not as null references.
  EXPECT_EQ(log.count("NullReferenceException"), 2);  // the bare prop and the phone changer without renderer
  EXPECT_TRUE(log.contains("_colors is empty"));
  EXPECT_TRUE(log.contains("3 material slots"));
  const Material* blue = s.renderer("Empty")->drawnMaterial(0);
  EXPECT_EQ(blue->color, s.renderer("Empty")->sharedMaterial(0)->color);
  MeshRenderer* phone = s.renderer("NoCase");
  EXPECT_EQ(phone->materialCount(), 3u);
  EXPECT_EQ(phone->drawnMaterial(2)->name, "PhoneCamera");  // no instances made: left as loaded
}

// The room props painted through the main colour draw materials that show it: one carrying the prop
// colour property would draw that instead, and every copy would look alike.
TEST(ColourRandomisers, MainColourPropsUseMaterialsThatShowTheMainColour) {
  PropScene s(R"({"template": "BookStack"}, {"template": "OldBooks"}, {"template": "ToyBall"})");
  ASSERT_TRUE(s.start());
  // Pairs of a template and the child part whose renderer is checked; the parts are looked up
  // under their own prop.
  const std::pair<const char*, const char*> painted[] = {
      {"BookStack", "Book1"}, {"BookStack", "Book3"}, {"OldBooks", "Book2"}, {"ToyBall", "Ball"}};
  for (const auto& [prop, part] : painted) {
    SCOPED_TRACE(std::string(prop) + "/" + part);
    GameObject* o = s.object(prop)->findChild(part);
    ASSERT_NE(o, nullptr);
    // Looks at the material drawn after the scene has started, so it covers what the randomiser
    // left in place and not just what the template names.
    EXPECT_FALSE(o->getComponent<MeshRenderer>()->drawnMaterial(0)->hasProperty("Color_Cup1234"));
  }
}
