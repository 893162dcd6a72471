// Scenes and templates as data: loading, surviving objects, templates with overrides, copies,
// bound calls, and the errors of bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiWidgets.h"
#include "support/SceneWorld.h"

using namespace cr;

namespace {
// Offers one field of each kind a scene file can fill, and methods for buttons and toggles to
// call. The methods leave their trace in calls or Count, so a test can check which ran, in what
// order and with what argument.
struct Probe : Component {
  int Count = 0;
  float Speed = 2.5f;
  std::string Label;
  GameObject* Other = nullptr;
  Probe* Peer = nullptr;
  std::vector<int> Numbers;
  // These counts are shared by all probes and outlive a test's world, so a test that reads them
  // must zero them first.
  static inline int disabled = 0, destroyed = 0;
  std::vector<std::string> calls;
  void onDisable() override { ++disabled; }
  void onDestroy() override { ++destroyed; }
  void Hit() { calls.push_back("Hit"); }
  // Leaves no entry in calls; its effect shows only in Count.
  void Add(int n) { Count += n; }
  void Named(std::string s) { calls.push_back(s); }
  void Flag(bool b) { calls.push_back(b ? "on" : "off"); }
  void WithToggle(Toggle* t) { calls.push_back(t ? t->gameObject().name() : "null"); }
};

// The component registry is global to the process while SetUp runs before every test, so the flag
// lets only the first call add the type.
void registerProbe() {
  static bool once = false;
  if (once) return;
  once = true;
  ComponentRegistry::global()
      .add<Probe>("Probe")
      .field("Count", &Probe::Count)
      .field("Speed", &Probe::Speed)
      .field("Label", &Probe::Label)
      .field("Other", &Probe::Other)
      .field("Peer", &Probe::Peer)
      .field("Numbers", &Probe::Numbers)
      .method("Hit", &Probe::Hit)
      .method("Add", &Probe::Add)
      .method("Named", &Probe::Named)
      .method("Flag", &Probe::Flag)
      .method("WithToggle", &Probe::WithToggle);
}

// The framework builds a new fixture for each test, so each starts with its own world and content.
// Only the registration and the static counts of Probe carry over.
struct SceneFiles : ::testing::Test {
  test::SceneWorld sw;
  void SetUp() override { registerProbe(); }
};
}  // namespace

TEST_F(SceneFiles, LoadsObjectsComponentsFieldsAndReferences) {
  // "car/Wheel" is an id followed by a child's name. "other" belongs to an object further down the
  // list, so references have to be resolved after the objects exist. Peer is a Probe pointer, so
  // the same kind of text leads to the component on that object.
  sw.scene("A", R"({"objects": [
    {"name": "Car", "id": "car", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "Count": 7, "Label": "x", "Other": "car/Wheel", "Peer": "other",
                     "Numbers": [1, 2]}],
     "children": [{"name": "Wheel", "active": false}]},
    {"name": "Other", "id": "other", "components": [{"type": "Probe", "enabled": false}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("A"));
  GameObject* car = sw.world.find("Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_NEAR(car->transform().position().y, 2, 1e-6);
  auto* p = car->getComponent<Probe>();
  EXPECT_EQ(p->Count, 7);
  EXPECT_EQ(p->Speed, 2.5f);  // left out: the default
  ASSERT_NE(p->Other, nullptr);
  EXPECT_EQ(p->Other->name(), "Wheel");
  EXPECT_FALSE(p->Other->activeSelf());
  ASSERT_NE(p->Peer, nullptr);
  EXPECT_FALSE(p->Peer->enabled());
  EXPECT_EQ(p->Numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(sw.world.activeSceneName(), "A");
}

TEST_F(SceneFiles, BadFilesNameFileObjectAndFieldAndKeepTheCurrentScene) {
  // Keeper marks the running scene: each failed load below must leave it in place.
  sw.scene("Good", R"({"objects": [{"name": "Keeper"}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("Good"));
  struct Case {
    const char* json;
    const char* expect;
  };
  // The misspelling 'Cuont' is deliberate. The number 1e400 is valid in grammar but too large for
  // a double, so it counts as malformed JSON and not as a bad field.
  const Case cases[] = {
      {R"({"objects": [{"name": "O", "components": [{"type": "Nope"}]}]})", "unknown component 'Nope'"},
      {R"({"objects": [{"name": "O", "components": [{"type": "Probe", "Cuont": 1}]}]})", "field 'Cuont'"},
      {R"({"objects": [{"name": "O", "components": [{"type": "Probe", "Count": "seven"}]}]})", "field 'Count'"},
      {R"({"objects": [{"name": "O", "components": [{"type": "Probe", "Other": "ghost"}]}]})",
       "missing object 'ghost'"},
      {R"({"objects": [{"name": "O", "template": "NoSuchTemplate"}]})", "missing template 'NoSuchTemplate'"},
      {R"({"objects": [{"name": "O", "id": "x"}, {"name": "P", "id": "x"}]})", "duplicate id 'x'"},
      {R"({"objects": [{"name": "O",)", "malformed JSON"},
      {R"({"objects": [{"name": "O", "components": [{"type": "Probe", "Count": 1e400}]}]})", "malformed JSON"},
      {R"({"things": []})", "\"objects\" array"},
  };
  for (const Case& c : cases) {
    sw.scene("Bad", c.json);
    // A new capture for each case keeps a message from an earlier case from satisfying this one.
    LogCapture log;
    EXPECT_FALSE(sw.world.loadSceneNow("Bad")) << c.json;
    EXPECT_TRUE(log.contains(c.expect)) << c.expect;
    EXPECT_TRUE(log.contains("Bad.json")) << c.expect;
    EXPECT_EQ(sw.world.activeSceneName(), "Good");
    EXPECT_NE(sw.world.find("Keeper"), nullptr);
    // Even when the object itself was fine and only its component was bad, nothing half-built may
    // stay in the world.
    EXPECT_EQ(sw.world.find("O"), nullptr);
  }
}

TEST_F(SceneFiles, DeferredLoadsReplaceTheSceneButNotSurvivors) {
  sw.scene(
      "One",
      R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}, {"name": "Gone", "components": [{"type": "Probe"}]}]})");
  sw.scene("Two", R"({"objects": [{"name": "New"}]})");
  // The position in this list is the build index, so loadScene(1) below means "Two".
  sw.world.setBuildOrder({"One", "Two"});
  ASSERT_TRUE(sw.world.loadSceneNow("One"));
  sw.world.dontDestroyOnLoad(sw.world.find("Keep"));
  // Zeroed after the first load, so that only what the scene change does is counted.
  Probe::disabled = Probe::destroyed = 0;
  sw.world.loadScene(1);
  EXPECT_EQ(sw.world.activeSceneName(), "One");  // at the end of the frame
  sw.frames(1);
  EXPECT_EQ(sw.world.activeSceneName(), "Two");
  EXPECT_EQ(sw.world.activeSceneBuildIndex(), 1);
  EXPECT_NE(sw.world.find("Keep"), nullptr);
  EXPECT_EQ(sw.world.find("Gone"), nullptr);
  EXPECT_NE(sw.world.find("New"), nullptr);
  // Both objects carry a Probe, but only the one on Gone is disabled and destroyed. A count of 2
  // would mean that the survivor had been torn down as well.
  EXPECT_EQ(Probe::disabled, 1);
  EXPECT_EQ(Probe::destroyed, 1);
  LogCapture log;
  // An unknown name and an index beyond the two listed scenes are each refused with one log line,
  // and the current scene goes on.
  sw.world.loadScene("Nowhere");
  sw.world.loadScene(7);
  sw.frames(1);
  EXPECT_EQ(sw.world.activeSceneName(), "Two");
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(SceneFiles, TemplatesWithOverridesAndReferencesInsideTheCopy) {
  // "body" is an id inside the template. Each copy must resolve it to its own Body, although both
  // copies use the same text.
  sw.templ("Car", R"({"root": {"name": "Car", "components": [{"type": "Probe", "Count": 1, "Other": "body"}],
      "children": [{"name": "Body", "id": "body", "components": [{"type": "Probe", "Label": "body"}]}]}})");
  // Override keys are paths below the template's root: "" is the root itself and "Body" its child.
  // An override may point outside its copy, as "car2" does to an object listed later, and
  // "car1/Body" reaches into a copy from outside.
  sw.scene("S", R"({"objects": [
      {"template": "Car", "id": "car1", "name": "Car1", "position": [5, 0, 0],
       "overrides": {"": {"Probe": {"Count": 9}}, "Body": {"tag": "Player", "Probe": {"Peer": "car2"}}}},
      {"template": "Car", "id": "car2", "name": "Car2"},
      {"name": "Watcher", "components": [{"type": "Probe", "Other": "car1/Body"}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("S"));
  GameObject* c1 = sw.world.find("Car1");
  GameObject* c2 = sw.world.find("Car2");
  ASSERT_TRUE(c1 && c2);
  EXPECT_EQ(c1->getComponent<Probe>()->Count, 9);
  EXPECT_EQ(c2->getComponent<Probe>()->Count, 1);
  EXPECT_EQ(c1->getComponent<Probe>()->Other, c1->findChild("Body"));  // inside its own copy
  EXPECT_EQ(c2->getComponent<Probe>()->Other, c2->findChild("Body"));
  EXPECT_EQ(c1->findChild("Body")->tag(), "Player");
  EXPECT_EQ(c1->findChild("Body")->getComponent<Probe>()->Peer, c2->getComponent<Probe>());
  EXPECT_EQ(sw.world.find("Watcher")->getComponent<Probe>()->Other, c1->findChild("Body"));
  EXPECT_NEAR(c1->transform().position().x, 5, 1e-6);

  // A run-time copy of the template, and a copy of a live object.
  Template* t = sw.assets.get<Template>("Car");
  GameObject* parent = sw.world.createObject("Parent");
  // No scene document is involved here, yet the template's inner reference must still lead to the
  // new copy's own Body.
  GameObject* c3 = instantiate(sw.world, *t, parent);
  ASSERT_NE(c3, nullptr);
  EXPECT_EQ(c3->parent(), parent);
  EXPECT_EQ(c3->getComponent<Probe>()->Other, c3->findChild("Body"));
  // The source is the live Car1 and not its template, so the copy has the overridden Count of 9
  // where the template says 1.
  GameObject* c4 = instantiate(sw.world, *c1);
  ASSERT_NE(c4, nullptr);
  EXPECT_EQ(c4->getComponent<Probe>()->Count, 9);
  // A reference to something inside the copied tree moves to the matching object in the copy. The
  // Peer checked next points outside the tree and keeps its target.
  EXPECT_EQ(c4->getComponent<Probe>()->Other, c4->findChild("Body"));
  EXPECT_EQ(c4->findChild("Body")->getComponent<Probe>()->Peer, c2->getComponent<Probe>());  // outside stays
}

TEST_F(SceneFiles, WrittenScenesLeaveDefaultsOutAndLoadBackTheSame) {
  sw.scene("S", R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Probe", "Count": 3, "Other": "b"}]},
      {"name": "B", "id": "b", "position": [1, 0, 0]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("S"));
  // Count is written because 3 differs from the default 0, while Speed still has its default 2.5
  // and is left out.
  Json doc = serializeScene(sw.world);
  Json probe = doc["objects"][0]["components"][0];
  EXPECT_EQ(probe["Count"], 3);
  EXPECT_FALSE(probe.contains("Speed"));
  std::string text = toContentText(doc);
  EXPECT_NE(text.find("\"position\": [1.0, 0.0, 0.0]"), std::string::npos) << text;  // a vector on one line
  // The layout of the text must not change any value or type of number in it.
  EXPECT_EQ(Json::parse(text), doc);
  sw.scene("Copy", text);
  ASSERT_TRUE(sw.world.loadSceneNow("Copy"));
  // Loading Copy has replaced S, so A and B are looked up again. Pointers into the old scene would
  // no longer be valid.
  GameObject* a = sw.world.find("A");
  EXPECT_EQ(a->getComponent<Probe>()->Count, 3);
  EXPECT_EQ(a->getComponent<Probe>()->Other, sw.world.find("B"));
}

TEST_F(SceneFiles, ButtonsAndTogglesCallBoundMethodsWithTheirArgument) {
  // A call is written as component type and method name. "arg" gives a fixed argument, "dynamic"
  // passes on the toggle's new value, and {"ref": "tog"} passes the Toggle found on that object.
  sw.scene("UI", R"({"objects": [
    {"name": "Target", "id": "t", "components": [{"type": "Probe"}]},
    {"name": "Play", "components": [{"type": "Button", "onClick": [
        {"target": "t", "call": "Probe.Hit"}, {"target": "t", "call": "Probe.Add", "arg": 5},
        {"target": "t", "call": "Probe.Named", "arg": "LevelEasy1"}]}]},
    {"name": "7", "id": "tog", "components": [{"type": "Toggle", "onValueChanged": [
        {"target": "t", "call": "Probe.Flag", "dynamic": true},
        {"target": "t", "call": "Probe.WithToggle", "arg": {"ref": "tog"}}]}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("UI"));
  sw.frames(1);
  auto* probe = sw.world.find("Target")->getComponent<Probe>();
  sw.world.find("Play")->getComponent<Button>()->press();
  // Add(5) takes Count from 0 to 5 without an entry in calls, so the three bound calls leave only
  // two entries, in the order of the file.
  EXPECT_EQ(probe->Count, 5);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "LevelEasy1"}));
  probe->calls.clear();
  sw.world.find("7")->getComponent<Toggle>()->setIsOn(true);
  // "on" comes from Flag(true). "7" is the name of the toggle's own object, which shows that
  // WithToggle received the component.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"on", "7"}));

  sw.scene("BadCall", R"({"objects": [{"name": "T", "id": "t", "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [{"target": "t", "call": "Probe.Nope"}]}]}]})");
  LogCapture log;
  // Bound calls are checked at load time, so a wrong method name fails here and not at the first
  // press.
  EXPECT_FALSE(sw.world.loadSceneNow("BadCall"));
  EXPECT_TRUE(log.contains("Probe.Nope"));
}

TEST(ContentScenes, EveryScenePlayableAndTemplateUnderContentLoads) {
  // Declared before the game so that it is destroyed after it, and the folder outlasts everything
  // that may still use it.
  test::TempDir data;
  GameOptions o;
  o.memoryPrefs = true;
  o.dataDir = data.path();
  o.offline = true;
  Game game(o);
  auto names = [&](const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(game.options().contentDir + "/" + folder))
      if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory order is unspecified. As all scenes run in one game, sorting gives them the same
    // sequence each time.
    std::sort(out.begin(), out.end());
    return out;
  };
  // An error logged while a scene comes to life or plays its first frames counts as a failure too.
  auto errorsOf = [](const LogCapture& log) {
    // Joined into one text so that a failed comparison prints the messages themselves and not just
    // their number.
    std::string s;
    for (const std::string& line : log.errors()) s += line + "\n";
    return s;
  };
  std::vector<std::string> scenes = names("scenes");
  EXPECT_FALSE(scenes.empty());
  for (const std::string& name : scenes) {
    // Set up before the load, so errors from loading and from the three frames are all caught
    // under this scene's name.
    LogCapture log;
    EXPECT_TRUE(game.world().loadSceneNow(name)) << name;
    game.runFrames(3);
    EXPECT_EQ(errorsOf(log), "") << name;
  }
  std::vector<std::string> templates = names("templates");
  EXPECT_FALSE(templates.empty());
  // Templates are built in full (every object, component, field and reference) but not brought to
  // life: most expect the level around them.
  for (const std::string& name : templates) {
    LogCapture log;
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    // The smallest scene document that holds the template: {"objects": [{"template": name}]}. The
    // explicit array call keeps the braces from being read as an object.
    Json doc{{"objects", Json::array({Json{{"template", name}}})}};
    EXPECT_TRUE(buildObjects(game.world(), doc, name, nullptr, roots, errors)) << name;
    EXPECT_EQ(roots.size(), 1u) << name;
    for (const std::string& e : errors) ADD_FAILURE() << e;
    // Roots are destroyed before the log is checked, so an error logged by destroy counts against
    // this template too.
    for (GameObject* r : roots) game.world().destroy(r);
    EXPECT_EQ(errorsOf(log), "") << name;
  }
  // The build order refers to scenes by file name without extension, so an entry without a file
  // could not be loaded by its index.
  for (const std::string& name : game.world().buildOrder())
    EXPECT_TRUE(std::filesystem::exists(game.options().contentDir + "/scenes/" + name + ".json")) << name;
}

TEST(SharedTemplates, StoresOfOneProcessShareATemplateWhileItsFileIsUnchanged) {
  test::SceneWorld sw;
  sw.templ("Crate", R"({"root": {"name": "Crate", "position": [1, 2, 3]}})");
  // Two separate stores over the same folder, so a shared root can't come from one store's own
  // cache.
  AssetStore first(sw.content.path()), second(sw.content.path());
  Template* a = first.get<Template>("Crate");
  Template* b = second.get<Template>("Crate");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->root.get(), b->root.get());  // parsed once
  // The same size, other bytes: the next store parses the file again; the first keeps its copy.
  sw.templ("Crate", R"({"root": {"name": "Crate", "position": [4, 5, 6]}})");
  AssetStore third(sw.content.path());
  Template* c = third.get<Template>("Crate");
  ASSERT_TRUE(c);
  // The old root is still held through a, so the new one can't have been given the same address,
  // and comparing pointers is meaningful.
  EXPECT_NE(c->root.get(), a->root.get());
  EXPECT_EQ((*c->root)["position"][0].get<int>(), 4);
  EXPECT_EQ((*a->root)["position"][0].get<int>(), 1);
}
