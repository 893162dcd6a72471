// The settings' small components on their own: the volume curve and the frame-rate counter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/UiGraphics.h"
#include "settings/FPsCounter.h"
#include "settings/MixerController.h"

namespace cr {
namespace {

TEST(MixerController, SliderValuesBecomeDecibels) {
  struct Case {
    float slider, db;
  };
  const Case cases[] = {{1.f, 0.f}, {0.5f, -9.0309f}, {0.1f, -30.f}, {0.01f, -60.f}};
  for (const Case& c : cases) EXPECT_NEAR(MixerController::decibelsOf(c.slider), c.db, 1e-3) << c.slider;
  EXPECT_EQ(MixerController::decibelsOf(0.f), -std::numeric_limits<float>::infinity());
}

TEST(FPsCounter, ShowsTheRateOncePerPollingSpanAndCarriesTheRest) {
  FPsCounter counter;
  Text label;
  label.text = "authored";
  counter._fpsText = &label;
  for (int i = 0; i < 29; ++i) counter.count(1.f / 30.f);
  EXPECT_EQ(label.text, "authored") << "less than a second counted";
  counter.count(1.f / 30.f + 1e-4f);
  EXPECT_EQ(label.text, "30 FPS");
  // 2.5 frames a second rounds to the even 2.
  label.text.clear();
  counter._pollingTime = 2;
  for (int i = 0; i < 5; ++i) counter.count(0.4f);
  EXPECT_EQ(label.text, "2 FPS");
}

}  // namespace
}  // namespace cr
