// Self-destructing objects go after their lifetime in game time; the layout snap acts only when a
// layout tool asks.
#include <gtest/gtest.h>

#include "hazards/DestroyAfterTime.h"
#include "hazards/Snap.h"
#include "platform/core/World.h"
#include "support/SceneWorld.h"

using namespace cr;
using cr::test::SceneWorld;

TEST(DestroyAfterTime, DestroysItsObjectAfterItsLifetimeInGameTime) {
  struct Case {
    float timeScale;
    int framesAlive;                  // 1/60 s frames after which it still exists
  } cases[] = {{1, 28}, {0.5f, 58}};  // 0.5 s of game time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    SceneWorld w;
    w.scene("S", R"({"objects": [{"name": "Puff", "children": [{"name": "Smoke"}],
      "components": [{"type": "DestroyAfterTime", "_timeToDestroy": 0.5}]}]})");
    ASSERT_TRUE(w.world.loadSceneNow("S"));
    w.world.time().timeScale = c.timeScale;
    w.frames(c.framesAlive);
    EXPECT_NE(w.world.find("Puff"), nullptr);
    w.frames(4);
    EXPECT_EQ(w.world.find("Puff"), nullptr);
    EXPECT_EQ(w.world.find("Smoke"), nullptr);
  }
}

TEST(Snap, RoundsTheWorldPositionToWholeMetresHalvesToEvenOnlyWhenAsked) {
  SceneWorld w;
  w.scene("S", R"({"objects": [{"name": "Base", "position": [0.25, 0, 0], "children": [
    {"name": "Piece", "position": [0.25, 1.5, -2.5], "components": [{"type": "Snap"}]}]}]})");
  ASSERT_TRUE(w.world.loadSceneNow("S"));
  GameObject* piece = w.world.find("Piece");
  w.frames(5);  // while the game runs nothing moves
  EXPECT_EQ(piece->transform().position(), (Vec3{0.5f, 1.5f, -2.5f}));
  piece->getComponent<Snap>()->snapToGrid();
  EXPECT_EQ(piece->transform().position(), (Vec3{0, 2, -2}));
  piece->transform().setPosition({2.5f, -0.7f, 3.49f});
  piece->getComponent<Snap>()->snapToGrid();
  EXPECT_EQ(piece->transform().position(), (Vec3{2, -1, 3}));
}
