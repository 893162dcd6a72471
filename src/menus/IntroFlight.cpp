#include "menus/IntroFlight.h"

#include <algorithm>
#include <cmath>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/RacingLine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/PlayableDirector.h"
#include "vehicle/CamerasController.h"

namespace cr {

namespace {

// The point at arc length s (m) along a polyline; cumulative lengths in len.
Vec3 pointAt(const std::vector<Vec3>& p, const std::vector<float>& len, float s) {
  s = std::clamp(s, 0.f, len.back());
  auto it = std::upper_bound(len.begin(), len.end(), s);
  std::size_t i = it == len.end() ? len.size() - 1 : std::size_t(it - len.begin());
  if (i == 0) return p.front();
  const float seg = len[i] - len[i - 1];
  return seg > 0 ? lerp(p[i - 1], p[i], (s - len[i - 1]) / seg) : p[i];
}

TimelineKey keyLooking(float time, Vec3 from, Vec3 at, float fov) {
  TimelineKey k;
  k.time = time;
  k.position = from;
  Vec3 dir = at - from;
  k.rotation = dir.sqrLength() > 1e-8f ? Quat::lookRotation(dir).eulerAngles() : Vec3{};
  k.fieldOfView = fov;
  return k;
}

}  // namespace

std::vector<TimelineKey> IntroFlight::keysFromLine(const std::vector<Vec3>& line) const {
  std::vector<TimelineKey> keys;
  if (line.size() < 2) return keys;
  std::vector<float> len(line.size(), 0.f);
  for (std::size_t i = 1; i < line.size(); ++i) len[i] = len[i - 1] + (line[i] - line[i - 1]).length();
  const float total = len.back();
  if (total <= 0) return keys;
  const int n = std::max(4, KeyCount);
  const float handOver = std::clamp(HandOverSeconds, 0.f, Duration * 0.5f);
  const float flight = Duration - handOver;  // s over the line, at an even pace along it
  const Vec3 up = Vec3::up();
  // Keys 0 .. n-3 over the line from the finish back to LookAhead metres short of the start.
  for (int k = 0; k < n - 2; ++k) {
    const float u = float(k) / float(n - 3);
    const float s = lerpf(total, std::min(LookAhead, total), u);
    const Vec3 at = pointAt(line, len, s - LookAhead);
    const Vec3 from = pointAt(line, len, s) + up * lerpf(StartHeight, LowHeight, u);
    keys.push_back(keyLooking(flight * u, from, at, FieldOfView));
  }
  // The last key: behind the car at the start, looking at it along the line's first heading.
  Vec3 heading = line[1] - line[0];
  heading.y = 0;
  heading = heading.sqrLength() > 1e-8f ? heading.normalized() : Vec3::forward();
  const Vec3 car = line.front();
  // Over the car looking almost straight down, the top of the picture along the car's heading:
  // the camera turns round by pitching over the car rather than by panning across the room.
  keys.push_back(keyLooking(Duration - handOver * 0.5f, car + up * LowHeight - heading * 0.1f, car + heading * 0.25f,
                            FieldOfView));
  keys.push_back(keyLooking(Duration, car + up * EndHeight - heading * EndBack, car + up * 0.04f, FieldOfView));
  return keys;
}

void IntroFlight::awake() {
  GameObject* cam = world().find(names::IntroCamera);
  auto* director = cam ? cam->getComponent<PlayableDirector>() : nullptr;
  if (!director) return log::error("IntroFlight: no PlayableDirector on \"" + std::string(names::IntroCamera) + "\"");
  std::vector<TimelineKey> keys = Poses;
  if (keys.empty()) {
    auto* line = world().findObjectOfType<RacingLine>();
    if (!line) return log::error("IntroFlight: no poses and no racing line to fly along");
    keys = keysFromLine(line->Points);
    if (keys.empty()) return log::error("IntroFlight: the racing line is too short to fly along");
  }
  Timeline& tl = director->timeline;
  if (tl.tracks.size() < 2) tl.tracks.resize(2);
  TimelineTrack& title = tl.tracks[0];
  title.kind = TimelineTrackKind::Activation;
  title.name = "Title";
  title.clips = {TimelineClip{0, std::min(TitleSeconds, Duration)}};
  TimelineTrack& flight = tl.tracks[CamerasController::kIntroCameraTrack];
  flight.kind = TimelineTrackKind::Pose;
  flight.name = "Flight";
  flight.keys = std::move(keys);
  tl.sort();
  director->setGenericBinding(0, _title);
}

}  // namespace cr
