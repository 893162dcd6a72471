// The canvas scale: the 1920x1080 reference layout always fits the screen, whatever its shape.
#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cr {
namespace {

TEST(UiLayout, TheReferenceLayoutFitsEveryWindowShape) {
  struct Case {
    int w, h;
  };
  // 16:9, 16:10, 4:3, 21:9 and a tall window.
  const Case cases[] = {{1280, 720}, {1280, 800}, {1024, 768}, {2560, 1080}, {1680, 720}, {720, 1280}};
  for (const Case& c : cases) {
    World world;
    world.screen().width = c.w;
    world.screen().height = c.h;
    GameObject* root = world.createObject("Canvas");
    Canvas* canvas = root->addComponent<Canvas>();
    // A panel of the reference's full size, centred: it must stay on screen.
    GameObject* panel = world.createObject("Panel", root);
    auto* rt = panel->addComponent<RectTransform>();
    rt->anchorMin = {0.5f, 0.5f};
    rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {1920, 1080};
    ScreenRect r = rt->screenRect();
    EXPECT_GE(r.x, -0.5f) << c.w << "x" << c.h;
    EXPECT_GE(r.y, -0.5f) << c.w << "x" << c.h;
    EXPECT_LE(r.x + r.w, c.w + 0.5f) << c.w << "x" << c.h;
    EXPECT_LE(r.y + r.h, c.h + 0.5f) << c.w << "x" << c.h;
    // And it is as large as fits: one side touches the screen's edges.
    EXPECT_TRUE(std::abs(r.w - c.w) < 1 || std::abs(r.h - c.h) < 1) << c.w << "x" << c.h;
    // At 16:9 the scale is exactly the screen's over the reference's.
    if (c.w * 9 == c.h * 16) {
      EXPECT_FLOAT_EQ(canvas->scaleFactor(), float(c.w) / 1920.f);
    }
  }
}

}  // namespace
}  // namespace cr
