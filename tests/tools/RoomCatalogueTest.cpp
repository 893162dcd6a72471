// The room catalogue the course generator dresses levels from (tools/coursegen/rooms.json): one room
// per difficulty, in the difficulty table's order, whose shell, course wall and props load from the
// game's content, with the shell children a course overrides and props standing on the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "progress/Difficulty.h"
#include "support/PropScene.h"

using namespace cr;
using cr::testutil::PropScene;
using nlohmann::json;

namespace {

json catalogue() {
  std::ifstream in(std::string(CR_SOURCE_DIR) + "/tools/coursegen/rooms.json");
  return json::parse(in);
}

std::vector<std::string> props(const json& room) {
  std::vector<std::string> out = room.at("obstacles").get<std::vector<std::string>>();
  for (const char* list : {"decor", "dressing"})
    for (const auto& d : room.value(list, json::array()))
      if (std::find(out.begin(), out.end(), d.get<std::string>()) == out.end()) out.push_back(d.get<std::string>());
  return out;
}

}  // namespace

TEST(RoomCatalogue, OneRoomPerDifficultyInTableOrder) {
  const json rooms = catalogue().at("rooms");
  ASSERT_EQ(rooms.size(), difficulties().size());
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    EXPECT_EQ(rooms[i].at("difficulty").get<std::string>(), difficulties()[i].name);
    EXPECT_EQ(rooms[i].at("room").get<std::string>(), difficulties()[i].room);
  }
}

// Each room as a course builds it: the shell with its floor and walls moved and scaled to the
// course, a skirting piece, and every prop, all in one scene that loads without an error.
TEST(RoomCatalogue, EachRoomLoadsWithTheShellChildrenACourseOverrides) {
  const std::string_view shellChildren[] = {names::RoomFloor, names::RoomWallN, names::RoomWallS, names::RoomWallE,
                                            names::RoomWallW};
  const json rooms = catalogue().at("rooms");
  for (const json& room : rooms) {
    const std::string shell = room.at("shell").get<std::string>();
    SCOPED_TRACE(shell);
    std::string objects = R"({"template": ")" + shell + R"(", "name": "Shell", "position": [3, 0, 4], "overrides": {
      "Floor": {"scale": [12, 1, 9]}, "WallN": {"position": [0, 1.25, 4.5], "scale": [12, 2.5, 0.1]}}},
      {"template": ")" + room.at("wall").get<std::string>() +
                          R"(", "name": "Skirting", "scale": [0.06, 0.1, 2]})";
    const std::vector<std::string> propNames = props(room);
    for (std::size_t i = 0; i < propNames.size(); ++i)
      objects += R"(, {"template": ")" + propNames[i] + R"(", "name": "Prop)" + std::to_string(i) +
                 R"(", "position": [)" + std::to_string(i * 4) + ", 0, 10]}";
    LogCapture log;
    PropScene s(objects);
    ASSERT_TRUE(s.start());
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    GameObject* root = s.object("Shell");
    ASSERT_NE(root, nullptr);
    for (std::string_view child : shellChildren) {
      SCOPED_TRACE(std::string(child));
      GameObject* c = root->findChild(child);
      ASSERT_NE(c, nullptr);
      EXPECT_NE(c->getComponent<BoxCollider>(), nullptr);
      EXPECT_NE(c->getComponent<MeshRenderer>(), nullptr);
    }
    EXPECT_EQ(root->findChild(names::RoomFloor)->transform().localScale(), (Vec3{12, 1, 9}));
    EXPECT_EQ(root->findChild(names::RoomWallN)->transform().localPosition(), (Vec3{0, 1.25f, 4.5f}));
    EXPECT_NE(s.renderer("Skirting"), nullptr);
  }
}

// A prop's origin is at floor level and centred: its collider rests on the floor, and its footprint
// in the catalogue is the collider's (the generator keeps the road clear with it).
TEST(RoomCatalogue, PropsStandOnTheFloorWithTheFootprintTheCatalogueGives) {
  const json rooms = catalogue().at("rooms");
  for (const json& room : rooms) {
    std::string objects;
    const std::vector<std::string> names = props(room);
    for (std::size_t i = 0; i < names.size(); ++i)
      objects += std::string(i ? ", " : "") + R"({"template": ")" + names[i] + R"(", "name": ")" + names[i] + R"("})";
    PropScene s(objects);
    ASSERT_TRUE(s.start());
    for (const std::string& n : names) {
      SCOPED_TRACE(n);
      auto* box = s.object(n)->getComponent<BoxCollider>();
      if (!box) continue;  // specks too small to bump into (crayons, dice)
      EXPECT_NEAR(box->center.y - box->size.y / 2, 0.f, 1e-4f);
      EXPECT_NEAR(box->center.x, 0.f, 1e-4f);
      EXPECT_NEAR(box->center.z, 0.f, 1e-4f);
      ASSERT_TRUE(room.at("footprint").contains(n));
      EXPECT_NEAR(room.at("footprint").at(n)[0].get<float>(), box->size.x, 1e-3f);
      EXPECT_NEAR(room.at("footprint").at(n)[1].get<float>(), box->size.z, 1e-3f);
    }
  }
}
