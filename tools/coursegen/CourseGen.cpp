// carpet-rally-coursegen: writes the 210 level scenes, the build order and the medal table from the
// room catalogue (rooms.json), our per-room course curves (courses.json) and, when present, the
// autopilot's measured laps (laps.json, written by tools/sweep.sh) and its times to the bonus coin
// (coins.json, beside it). Same inputs, same bytes: the
// seeds are fixed per level, the random streams and number formatting are our own.
//
//   carpet-rally-coursegen [--tools DIR] [--content DIR] [--out DIR] [--only LevelX]
//   carpet-rally-coursegen --print-dressing LevelX   (a hand-edited level's set pieces, one a line)
//
// Scenes are built as documents and written by the engine's content writer (toContentText), so
// they have the layout of every other content file.
//
// Levels named in courses.json "handEdited" are never written; their medals still are.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CourseDressing.h"
#include "CourseLayout.h"
#include "RoomDressing.h"
#include "platform/core/ContentText.h"

using namespace coursegen;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kLevels = 42;
constexpr double kCoinSpare = 0.1;              // share of the coin's countdown left when the autopilot takes it
constexpr std::uint64_t kSalt = 0xC0A57A11ull;  // bump to re-roll every course at once
const char* const kDifficulties[] = {"Easy", "Medium", "Hard", "VeryHard", "UltraHard"};

json readJson(const fs::path& p, bool required) {
  std::ifstream in(p);
  if (!in) {
    if (required) throw std::runtime_error("cannot read " + p.string());
    return json();
  }
  return json::parse(in);
}

std::vector<RoomDesc> readRooms(const fs::path& file) {
  std::vector<RoomDesc> rooms;
  json j = readJson(file, false);
  if (j.is_object())
    for (const json& r : j.at("rooms")) {
      RoomDesc d;
      d.difficulty = r.at("difficulty").get<std::string>();
      d.room = r.value("room", "");
      d.shell = r.value("shell", "LivingRoom");
      d.wall = r.value("wall", "CourseWall");
      d.obstacles = r.value("obstacles", std::vector<std::string>{});
      d.decor = r.value("decor", std::vector<std::string>{});
      d.dressing = r.value("dressing", std::vector<std::string>{});
      if (r.contains("footprint"))
        for (auto& [k, v] : r.at("footprint").items()) d.footprint[k] = {v.at(0).get<double>(), v.at(1).get<double>()};
      if (r.contains("sunLight")) d.sunLight = Doc::parse(r.at("sunLight").dump());
      rooms.push_back(d);
    }
  // Without a catalogue every room is dressed as the Living Room.
  for (const char* diff : kDifficulties)
    if (std::none_of(rooms.begin(), rooms.end(), [&](const RoomDesc& r) { return r.difficulty == diff; })) {
      RoomDesc d;
      d.difficulty = diff;
      d.room = "Living Room";
      d.obstacles = {"BookStack", "ToyBlocks"};
      d.decor = {"Sofa", "Armchair", "Crayon", "ToyCube"};
      d.footprint = {
          {"Sofa", {3.6, 1.5}}, {"Armchair", {1.5, 1.4}}, {"BookStack", {0.5, 0.36}}, {"ToyBlocks", {0.6, 0.4}}};
      rooms.push_back(d);
    }
  return rooms;
}

double lerp(const json& pair, double x) { return pair.at(0).get<double>() * (1 - x) + pair.at(1).get<double>() * x; }

// Position on the room's curve: seven chapters of six levels, each chapter above the one before,
// rising inside the chapter and easing off on its last level.
double intensity(int level) {
  int chapter = (level - 1) / 6, k = (level - 1) % 6;
  static const double inChapter[] = {0.0, 0.04, 0.08, 0.12, 0.16, 0.02};
  return std::clamp(chapter / 7.0 + inChapter[k], 0.0, 1.0);
}

LevelParams paramsFor(const json& room, int level, Rng& rng) {
  double x = intensity(level);
  LevelParams p;
  p.layout.width = lerp(room.at("width"), x);
  const json& radii = room.at("radii");
  p.layout.radii.clear();
  for (std::size_t i = 0; i < radii.at(0).size(); ++i)
    p.layout.radii.push_back(std::round(lerp(json{radii.at(0).at(i), radii.at(1).at(i)}, x) * 10) / 10);
  double len = lerp(room.at("length"), x);
  p.layout.minLength = len + rng.range(-4, 4);
  p.layout.maxLength = p.layout.minLength + 25;
  p.hazards = int(std::lround(lerp(room.at("hazards"), x)));
  p.kinds = room.at("kinds").get<std::vector<std::string>>();
  p.checkpoints = int(std::lround(lerp(room.at("checkpoints"), x)));
  p.coinFactor = room.at("coinFactor").get<double>();
  p.bigDecor = int(std::lround(lerp(room.at("decor"), x)));
  p.intensity = x;
  if (room.contains("ramps")) p.ramps = int(std::lround(lerp(room.at("ramps"), x)));
  if (room.contains("narrows")) p.narrows = int(std::lround(lerp(room.at("narrows"), x)));
  if (room.contains("narrowShare")) p.narrowShare = lerp(room.at("narrowShare"), x);
  if (room.contains("rotatorZSpeed"))
    p.rotatorZSpeed[0] = room["rotatorZSpeed"].at(0).get<double>(),
    p.rotatorZSpeed[1] = room["rotatorZSpeed"].at(1).get<double>();
  if (room.contains("rotatorSpeed"))
    p.rotatorSpeed[0] = room["rotatorSpeed"].at(0).get<double>(),
    p.rotatorSpeed[1] = room["rotatorSpeed"].at(1).get<double>();
  return p;
}

struct Medals {
  double gold, silver, bronze;
};

Medals medalsFor(double lap, const json& ratios) {
  // `lap` is the best the autopilot drives (the fastest of its styles): gold a hair above it (a
  // near-perfect run), rounded down to 0.1 s; silver and bronze rounded up to 0.5 s.
  return {std::floor(lap * ratios.at(0).get<double>() * 10) / 10, std::ceil(lap * ratios.at(1).get<double>() * 2) / 2,
          std::ceil(lap * ratios.at(2).get<double>() * 2) / 2};
}

Doc pointsOf(const std::vector<Pose>& pts) {
  Doc out = Doc::array();
  for (const Pose& q : pts) out.push_back(Doc::array({mm(q.x), 0, mm(q.z)}));
  return out;
}

// `intro`: the level-template instance and the intro flight of a room's first level (intro.json;
// the coin, the room's light and the title are filled in here), null for the other levels.
// `lastOfGame`: the last level of the build order, whose finish panel shows the end-of-game banner.
std::string sceneText(const std::vector<Pose>& line, const Dressing& d, int coinSeconds, const Medals& m,
                      const Doc& intro, const RoomDesc& room, bool lastOfGame) {
  Doc objects = Doc::array({Doc{{"template", "MainLevelManager"}}});
  Doc levelOverrides = {
      {"LevelTiming/ExtraCoinManager", {{"ExtraCoinManager", {{"TimeToCoinDisappear", coinSeconds}}}}}};
  // Each room's own light: the level template's sun is the one light drawn.
  if (!room.sunLight.is_null()) levelOverrides["Sun"] = {{"Light", room.sunLight}};
  if (lastOfGame) levelOverrides["LevelTiming/FinishCanvas/FinishPanel/Card/EndOfGame"] = {{"active", true}};
  if (intro.is_null()) objects.push_back({{"template", "Level"}, {"overrides", levelOverrides}});
  else
    for (Doc o : intro) {
      if (o.value("template", "") == "Level") {
        for (auto& [k, v] : o.at("overrides").items()) levelOverrides[k] = v;
        o["overrides"] = levelOverrides;
      } else if (o.value("template", "") == "Intro") {
        o["overrides"]["IntroCanvas/IntroTitle"]["Text"]["text"] = room.room;
      }
      objects.push_back(std::move(o));
    }
  Doc course = {{"name", "Course"}};
  course["components"] = Doc::array(
      {Doc{{"type", "RacingLine"}, {"Points", pointsOf(line)}},
       Doc{{"type", "LevelMedals"}, {"Gold", mm(m.gold)}, {"Silver", mm(m.silver)}, {"Bronze", mm(m.bronze)}}});
  course["children"] = d.children;
  objects.push_back(std::move(course));
  return cr::toContentText(Doc{{"objects", objects}});
}

void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

// The racing line of a scene file already in content (a hand-edited level).
std::vector<Pose> lineOfScene(const fs::path& file) {
  std::vector<Pose> pts;
  json j = readJson(file, false);
  if (!j.is_object()) return pts;
  for (const json& o : j.value("objects", json::array()))
    if (o.value("name", "") == "Course")
      for (const json& c : o.value("components", json::array()))
        if (c.value("type", "") == "RacingLine")
          for (const json& p : c.at("Points")) pts.push_back({p.at(0).get<double>(), p.at(2).get<double>(), 0});
  return pts;
}

// The room's set pieces for a hand-edited level, to paste into it (--print-dressing): along its
// racing line, kept beyond the farthest of its skirting pieces from that line, inside its floor,
// clear of what its course already holds.
std::vector<Doc> handDressing(const fs::path& file, const RoomDesc& room, std::uint64_t seed,
                              const std::vector<FloorSpot>& levelProps) {
  std::vector<Pose> line = lineOfScene(file);
  Dressing d;
  double farthestWall = 0, length = 0;
  std::ifstream in(file);
  for (const Doc& o : Doc::parse(in).value("objects", Doc::array()))
    if (o.value("name", "") == "Course")
      for (const Doc& c : o.value("children", Doc::array())) {
        d.children.push_back(c);
        if (c.value("name", "").rfind("Wall", 0) == 0)
          farthestWall = std::max(farthestWall,
                                  distanceToLine(line, c["position"][0].get<double>(), c["position"][2].get<double>()));
        if (c.value("template", "") == room.shell) {
          double cx = c["position"][0].get<double>(), cz = c["position"][2].get<double>();
          double sx = c["overrides"]["Floor"]["scale"][0].get<double>(),
                 sz = c["overrides"]["Floor"]["scale"][2].get<double>();
          d.floorMinX = cx - sx / 2 + 0.1, d.floorMaxX = cx + sx / 2 - 0.1, d.floorMinZ = cz - sz / 2 + 0.1,
          d.floorMaxZ = cz + sz / 2 - 0.1;
        }
      }
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    length += std::hypot(line[i + 1].x - line[i].x, line[i + 1].z - line[i].z);
  std::size_t before = d.children.size();
  dressAlong(
      line, [&](double s) { return poseOnLine(line, s); }, length, farthestWall + 0.03 + kDressingClearance, room, seed,
      levelProps, d);
  return {d.children.begin() + std::ptrdiff_t(before), d.children.end()};
}

// Seconds the autopilot loses at a hazard beyond the plain profile (bollards slow it, oil too).
double hazardAllowance(const std::vector<std::string>& kinds) {
  double t = 0;
  for (const std::string& k : kinds)
    t += k == "Smasher" ? 1.5 : k == "ObstacleRotator" ? 1.0 : k == "ObstacleRotatorZ" ? 1.2 : 0.4;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path tools = "tools/coursegen", content = "content", out;
  std::string only, printDressing;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--tools") tools = argv[i + 1];
    else if (a == "--content") content = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
    else if (a == "--only") only = argv[i + 1];
    else if (a == "--print-dressing") printDressing = argv[i + 1];
    else {
      std::cerr << "unknown option " << a << "\n";
      return 2;
    }
  }
  if (out.empty()) out = content;
  try {
    std::vector<RoomDesc> rooms = readRooms(tools / "rooms.json");
    json courses = readJson(tools / "courses.json", true);
    json laps = readJson(tools / "laps.json", false);
    json coins = readJson(tools / "coins.json", false);  // s from the level's start to the coin
    // What the level template stands on the floor itself (a clock by the start ...): kept clear.
    std::vector<FloorSpot> levelProps;
    json levelTemplate = readJson(content / "templates" / "Level.json", false);
    if (levelTemplate.is_object())
      for (const json& c : levelTemplate.at("root").value("children", json::array()))
        if (c.contains("template") && c.contains("position"))
          levelProps.push_back({c["position"][0].get<double>(), c["position"][2].get<double>(), 0.6});
    Doc intro;  // the first level of every room opens with the intro flight
    if (std::ifstream in{tools / "intro.json"}) intro = Doc::parse(in);
    std::set<std::string> handEdited;
    for (const json& h : courses.value("handEdited", json::array())) handEdited.insert(h.get<std::string>());
    std::vector<std::string> order;
    json buildOrder = readJson(content / "build_order.json", false);
    if (buildOrder.is_object())
      for (const json& s : buildOrder.at("scenes"))
        if (s.get<std::string>().rfind("Level", 0) != 0) order.push_back(s.get<std::string>());
    if (order.empty()) order.push_back("MainMenu1");
    std::vector<std::string> medals;
    int written = 0;
    std::string summary;  // per room: the features laid, for whoever retunes the curves
    for (std::uint64_t r = 0; r < 5; ++r) {
      std::string diff = kDifficulties[r];
      int ramps = 0, narrows = 0, propellers = 0;
      const json& roomCurve = courses.at("rooms").at(diff);
      const RoomDesc& room =
          *std::find_if(rooms.begin(), rooms.end(), [&](const RoomDesc& d) { return d.difficulty == diff; });
      for (int n = 1; n <= kLevels; ++n) {
        std::string name = "Level" + diff + std::to_string(n);
        order.push_back(name);
        std::uint64_t seed = mixSeed(mixSeed(kSalt, r), std::uint64_t(n));
        std::vector<Pose> line;
        Dressing d;
        std::string text;
        bool hand = handEdited.count(name) > 0;
        if (hand && name == printDressing) {
          for (const Doc& piece : handDressing(content / "scenes" / (name + ".json"), room, seed, levelProps))
            std::cout << piece.dump() << "\n";
          return 0;
        }
        if (hand) {
          line = lineOfScene(content / "scenes" / (name + ".json"));
        } else {
          Rng paramRng(seed, 5);
          LevelParams p = paramsFor(roomCurve, n, paramRng);
          Layout l = layCourse(p.layout, seed);
          line = racingLine(l);
          d = dressCourse(l, p, room, seed);
          dressRoom(l, p, room, seed, levelProps, d);
          ramps += int(d.rampS.size()), narrows += int(d.narrowS.size());
          propellers += int(std::count(d.hazardKinds.begin(), d.hazardKinds.end(), "ObstacleRotatorZ"));
          double est = estimateTime(line, 1e9) + hazardAllowance(d.hazardKinds);
          double lap = laps.is_object() && laps.contains(name) ? laps.at(name).get<double>() : est;
          // The coin's time: the good driver's time to it, scaled to the measured lap, times the
          // room's coin factor, so a player who drives for it makes it.
          double toCoin = estimateTime(line, d.coinS) * lap / estimateTime(line, 1e9);
          int coin = int(std::ceil(toCoin * p.coinFactor + 1.0));
          // Never less than leaves a tenth of the countdown when the autopilot, driving for the
          // coin on a first visit (intro and tips included), picks it up.
          if (coins.is_object() && coins.contains(name))
            coin = std::max(coin, int(std::ceil(coins.at(name).get<double>() / (1.0 - kCoinSpare))));
          text = sceneText(line, d, coin, medalsFor(lap, roomCurve.at("medals")), n == 1 ? intro : Doc(), room,
                           r == 4 && n == kLevels);
        }
        bool measured = laps.is_object() && laps.contains(name);
        if (measured || line.size() >= 2) {
          double lap = measured ? laps.at(name).get<double>() : estimateTime(line, 1e9);
          Medals m = medalsFor(lap, roomCurve.at("medals"));
          medals.push_back(" \"" + name + "\": [" + num(m.gold) + ", " + num(m.silver) + ", " + num(m.bronze) + "]");
        } else {
          std::cerr << "coursegen: " << name << " is hand-edited but has no racing line to rate: no medals\n";
        }
        if (hand || (!only.empty() && only != name)) continue;
        writeFile(out / "scenes" / (name + ".json"), text);
        ++written;
      }
      summary += "coursegen: " + diff + ": " + std::to_string(ramps) + " ramps, " + std::to_string(narrows) +
                 " narrow stretches, " + std::to_string(propellers) + " propellers\n";
    }
    std::string medalsText = "{\n";
    for (std::size_t i = 0; i < medals.size(); ++i) medalsText += medals[i] + (i + 1 < medals.size() ? ",\n" : "\n");
    writeFile(out / "medals.json", medalsText + "}\n");
    std::string bo = "{\n  \"scenes\": [";
    for (std::size_t i = 0; i < order.size(); ++i)
      bo += std::string(i % 6 == 0 ? "\n    " : " ") + "\"" + order[i] + "\"" + (i + 1 < order.size() ? "," : "");
    writeFile(out / "build_order.json", bo + "\n  ]\n}\n");
    std::cout << summary << "coursegen: wrote " << written << " level scenes, " << handEdited.size()
              << " hand-edited left alone\n";
  } catch (const std::exception& e) {
    std::cerr << "coursegen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
