/*
 * Each update feeds the unscaled frame time into count, which tallies frames until a polling span
 * is full and only then rewrites the label.
 */
#include "platform/render/internal/FpsCounter.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void FpsCounter::awake() {
  if (!label) label = gameObject().getComponent<Text>();
}

void FpsCounter::update() { count(world().time().unscaledDeltaTime); }

void FpsCounter::count(float seconds) {
  _time += seconds;
  _frames += 1;
  // A zero or negative pollingTime falls back to one second.
  const float poll = pollingTime > 0 ? pollingTime : 1;
  if (_time < poll) return;
  // nearbyint rounds halves to even in the default rounding mode.
  _shown = std::nearbyint(_frames / _time);
  if (label) label->text = std::to_string(int(_shown)) + " FPS";
  _frames = 0;
  _time -= poll;
}

}  // namespace cr
