// Strict loading of scenes and templates: every misspelt key, every hostile file and every number
// a field cannot use fails the load with one message naming the file, the object and the key, and
// the scene that was running stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "support/SceneWorld.h"

using namespace cr;

namespace {
// Mode runs from 0 to 2 without gaps, so a plain range describes it. Fill skips 2 and 3 and needs
// a list of allowed values.
enum class Mode { Off, Slow, Fast };
enum class Fill { None = 0, Horizontal = 1, Radial = 4 };

struct RangeProbe : Component {
  int Count = 0;
  Mode mode = Mode::Off;
  Fill fill = Fill::None;
  float Size = 1;
};

// The registry is global and SetUp runs for every test, so the type is added on the first call
// only.
void registerRangeProbe() {
  static bool once = false;
  if (once) return;
  once = true;
  // Count gets no range of its own, which leaves the width of int as its only limit. The other
  // fields show the three kinds of range.
  ComponentRegistry::global()
      .add<RangeProbe>("RangeProbe")
      .field("Count", &RangeProbe::Count)
      .field("mode", &RangeProbe::mode, FieldRange::between(0, 2))
      .field("fill", &RangeProbe::fill, FieldRange::oneOf({0, 1, 4}))
      .field("Size", &RangeProbe::Size, FieldRange::positive());
}

struct StrictLoading : ::testing::Test {
  test::SceneWorld sw;
  // RangeProbe must be registered before a scene names it, and Good must be running before any bad
  // load. A fatal failure here makes the framework skip the test body.
  void SetUp() override {
    registerRangeProbe();
    // The Body child with its collider gives the override cases an object and a component to
    // address.
    sw.templ("Car", R"({"root": {"name": "Car", "children": [
        {"name": "Body", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]}})");
    sw.scene("Good", R"({"objects": [{"name": "Keeper"}]})");
    ASSERT_TRUE(sw.world.loadSceneNow("Good"));
  }
  // Loads a scene that must fail; every text in expect must appear in one error line.
  void expectRejected(const std::string& json, const std::vector<std::string>& expect) {
    // Every call writes to the same scene name, which is why the expectations can ask for
    // "Bad.json".
    sw.scene("Bad", json);
    LogCapture log;
    // Some callers pass texts of several hundred thousand characters, so only the start is shown
    // on failure.
    std::string shown = json.substr(0, 200);
    EXPECT_FALSE(sw.world.loadSceneNow("Bad")) << shown;
    bool found = false;
    for (const std::string& line : log.errors()) {
      // All texts must be in the same line: "'A'" in one message and "'mass'" in another does not
      // count. With that, one message has to name the object and the key together.
      bool all = true;
      for (const std::string& e : expect) all = all && line.find(e) != std::string::npos;
      found = found || all;
    }
    std::string joined;
    for (const std::string& line : log.errors()) joined += line + "\n";
    EXPECT_TRUE(found) << shown << "\n" << joined.substr(0, 2000);
    EXPECT_EQ(sw.world.activeSceneName(), "Good");
    EXPECT_NE(sw.world.find("Keeper"), nullptr);
  }
};

// One failing load. With templ null, only the scene is of interest and templName is unused.
struct Case {
  const char* scene;
  const char* templ;  // written as templates/<templName>.json when set
  const char* templName;
  std::vector<std::string> expect;
};
}  // namespace

TEST_F(StrictLoading, EveryMisspeltKeyFailsNamingFileObjectAndKey) {
  // Objects are named by their path, as in 'A/B', and a mistake inside a template is reported
  // under the template's file. "components" is a correct key on a plain object but is refused on a
  // template instance, which changes components through "overrides".
  const Case cases[] = {
      {R"({"objects": [], "objcts": []})", nullptr, nullptr, {"Bad.json", "'objcts'"}},
      {R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})", nullptr, nullptr, {"Bad.json", "'A'", "'posiiton'"}},
      {R"({"objects": [{"name": "A", "childern": [{"name": "B"}]}]})", nullptr, nullptr, {"'A'", "'childern'"}},
      {R"({"objects": [{"name": "A", "compnents": []}]})", nullptr, nullptr, {"'A'", "'compnents'"}},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "tga": "x"}]}]})",
       nullptr,
       nullptr,
       {"'A/B'", "'tga'"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "RangeProbe", "Cuont": 1}]}]})",
       nullptr,
       nullptr,
       {"'A'", "'Cuont'"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "material": {"frction": 1}}]}]})",
       nullptr,
       nullptr,
       {"'A'", "'frction'"}},
      {R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Button", "onClick": [
          {"target": "a", "call": "Button.press", "agr": 1}]}]}]})",
       nullptr,
       nullptr,
       {"'A'", "'agr'"}},
      {R"({"objects": [{"template": "Car", "name": "C", "overides": {}}]})",
       nullptr,
       nullptr,
       {"Bad.json", "'C'", "'overides'"}},
      {R"({"objects": [{"template": "Car", "name": "C", "components": []}]})",
       nullptr,
       nullptr,
       {"'C'", "'components'"}},
      {R"({"objects": [{"template": "Car", "name": "C", "overrides": {"Body": {"posiiton": [0, 0, 0]}}}]})",
       nullptr,
       nullptr,
       {"'C/Body'", "'posiiton'"}},
      {R"({"objects": [{"name": "A", "\u001b[2J": 1}]})", nullptr, nullptr, {"'A'", "'\\x1b[2J'"}},  // shown escaped
      {R"({"objects": [{"template": "T1"}]})", R"({"root": {"name": "R"}, "rot": {}})", "T1", {"T1.json", "'rot'"}},
      {R"({"objects": [{"template": "T2", "name": "I"}]})",
       R"({"root": {"name": "R", "children": [{"name": "K", "childern": []}]}})",
       "T2",
       {"T2.json", "'R/K'", "'childern'"}},
  };
  for (const Case& c : cases) {
    // The template has to be on disk before the scene that uses it is loaded.
    if (c.templ) sw.templ(c.templName, c.templ);
    expectRejected(c.scene, c.expect);
  }
}

TEST_F(StrictLoading, ANameThatIsNotAStringIsAnError) {
  // The scene using this template is itself correct, so the message must name NumberRoot.json and
  // not Bad.json.
  sw.templ("NumberRoot", R"({"root": {"name": 5}})");
  // "../scenes/Good" leads to a file that does exist, and it is still refused: a template is given
  // by name, not by path.
  const Case cases[] = {
      {R"({"objects": [{"name": 5}]})", nullptr, nullptr, {"Bad.json", "\"name\" must be a string"}},
      {R"({"objects": [{"name": ["A"], "children": [{"name": {}}]}]})",
       nullptr,
       nullptr,
       {"\"name\" must be a string"}},
      {R"({"objects": [{"template": "NumberRoot"}]})",
       nullptr,
       nullptr,
       {"NumberRoot.json", "\"name\" must be a string"}},
      {R"({"objects": [{"template": "Car", "name": 7}]})", nullptr, nullptr, {"Bad.json", "\"name\" must be a string"}},
      {R"({"objects": [{"template": 7}]})", nullptr, nullptr, {"Bad.json", "\"template\" must be a template name"}},
      {R"({"objects": [{"template": "../scenes/Good"}]})", nullptr, nullptr, {"is not a template name"}},
  };
  for (const Case& c : cases) expectRejected(c.scene, c.expect);
}

namespace {
// A chain of objects n deep: {"name": "L", "children": [{"name": "L", ...}]}.
std::string chain(std::size_t n) {
  // Opens n objects and then closes them all, so chain(2) gives {"objects": [{"children":
  // [{"children": []}]}]}. The innermost object has an empty list of children, and that is the
  // only "[]" in the text.
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += R"({"children": [)";
  for (std::size_t i = 0; i < n; ++i) s += "]}";
  return R"({"objects": [)" + s + "]}";
}
}  // namespace

TEST_F(StrictLoading, HostileFilesFailWithAMessageInsteadOfCrashingOrStalling) {
  // Two different limits, told apart by their wording. This text is "nested" too deep as JSON,
  // while the next has just one object too many in its chain and is refused for how objects
  // "nest".
  expectRejected(chain(200000), {"Bad.json", "nested deeper than"});
  expectRejected(chain(std::size_t(kMaxObjectDepth) + 1), {"Bad.json", "nest deeper than"});

  // 200001 empty objects side by side: no depth at all, so only the limit on their number can
  // refuse them.
  std::string many = R"({"objects": [{})";
  for (int i = 0; i < 200000; ++i) many += ",{}";
  expectRejected(many + "]}", {"Bad.json", "more than"});

  // Depth reached through templates counts too: a 40-deep template inside a 40-deep chain.
  std::string inner = chain(40);
  // Cuts the chain's outermost object out of its document: 13 characters of {"objects": [ go at
  // the front and the 2 of ]} at the end, 15 in all. The next line checks that the cut starts at
  // the right place.
  sw.templ("Deep", R"({"root": )" + inner.substr(13, inner.size() - 15) + "}");
  ASSERT_EQ(inner.substr(13, 14), R"({"children": [)");
  std::string outer = chain(40);
  // The search finds the innermost object, the only one with an empty list, and hangs the template
  // there. The limit is passed inside the template, so the message names Deep.json.
  outer.replace(outer.find(R"("children": [])"), 14, R"("children": [{"template": "Deep"}])");
  expectRejected(outer, {"Deep.json", "nest deeper than"});

  // One byte over the limit. Blanks alone are not valid JSON either, but the message asked for is
  // the one about size.
  expectRejected(std::string(kMaxContentFileBytes + 1, ' '), {"Bad.json", "larger than"});

  // A directory under a scene's name can't be written through sw.scene, so this case makes its own
  // checks in place of expectRejected.
  std::filesystem::create_directories(sw.content.file("scenes/Dir.json"));
  LogCapture log;
  EXPECT_FALSE(sw.world.loadSceneNow("Dir"));
  EXPECT_TRUE(log.contains("not a regular file"));
  EXPECT_EQ(sw.world.activeSceneName(), "Good");

  // A chain just within the limit loads.
  sw.scene("Deepest", chain(std::size_t(kMaxObjectDepth)));
  // This load succeeds and replaces Good, so it has to come after the checks that expect Good to
  // be running.
  EXPECT_TRUE(sw.world.loadSceneNow("Deepest"));
}

TEST_F(StrictLoading, NumbersAFieldCannotUseFailNamingTheField) {
  // 4294967896 is 2^32 + 600 and would turn into 600 if cut to 32 bits; -2147483649 is one below
  // the smallest int. 1e39 is a fine double but beyond the largest float, about 3.4e38. A position
  // of 1e7 would fit a float and is refused all the same, so positions have a tighter limit.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e308, 0, 0]}]})", nullptr, nullptr, {"'A'", "'position'"}},
      {R"({"objects": [{"name": "A", "position": [1e7, 0, 0]}]})", nullptr, nullptr, {"'A'", "'position'"}},
      {R"({"objects": [{"name": "A", "rotation": [0, -1e39, 0]}]})", nullptr, nullptr, {"'A'", "'rotation'"}},
      {R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})", nullptr, nullptr, {"'A'", "'scale'", "> 0"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]}]})",
       nullptr,
       nullptr,
       {"'A'", "'mass'", "> 0"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "mass": -5}]}]})",
       nullptr,
       nullptr,
       {"'mass'", "got -5"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1e308, 1, 1]}]}]})",
       nullptr,
       nullptr,
       {"'size'", "finite"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "radius": 0}]}]})",
       nullptr,
       nullptr,
       {"'radius'"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "RangeProbe", "Count": 4294967896}]}]})",
       nullptr,
       nullptr,
       {"'Count'", "does not fit"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "RangeProbe", "Count": -2147483649}]}]})",
       nullptr,
       nullptr,
       {"'Count'", "does not fit"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "RangeProbe", "mode": 99}]}]})",
       nullptr,
       nullptr,
       {"'mode'", "0 to 2"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "RangeProbe", "fill": 3}]}]})",
       nullptr,
       nullptr,
       {"'fill'", "one of 0, 1, 4"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "RangeProbe", "Size": 1e39}]}]})",
       nullptr,
       nullptr,
       {"'Size'", "finite"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "ParticleEmitter", "shape": 99}]}]})",
       nullptr,
       nullptr,
       {"'shape'", "got 99"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Text", "alignment": -1}]}]})",
       nullptr,
       nullptr,
       {"'alignment'"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "size": [0, 1, 1]}]}]})",
       nullptr,
       nullptr,
       {"'size'", "> 0"}},
      {R"({"objects": [{"template": "Car", "overrides": {"Body": {"BoxCollider": {"size": [1, -1, 1]}}}}]})",
       nullptr,
       nullptr,
       {"'Car/Body'", "'size'"}},
  };
  // None of these cases brings its own template; the override case uses Car from SetUp. Its
  // instance has no name, so the path in the message starts with the template's "Car".
  for (const Case& c : cases) expectRejected(c.scene, c.expect);

  // The edges of the ranges load.
  sw.scene("Edges", R"({"objects": [{"name": "A", "position": [100000, -100000, 0], "components": [
      {"type": "RangeProbe", "Count": 2147483647, "mode": 2, "fill": 4, "Size": 1e-6}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("Edges"));
  auto* p = sw.world.find("A")->getComponent<RangeProbe>();
  EXPECT_EQ(p->Count, 2147483647);
  // The file holds plain numbers: 2 must arrive as Fast, and 4 as Radial although it is only the
  // third enumerator.
  EXPECT_EQ(p->mode, Mode::Fast);
  EXPECT_EQ(p->fill, Fill::Radial);
}
