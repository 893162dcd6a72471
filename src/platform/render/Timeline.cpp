/*
 * Samples intro timelines: a camera-like pose on a smooth curve through timed keys, and on/off
 * clips. The reflect functions name the stored fields and their allowed ranges. Sampling keeps no
 * state between calls, so any time can be asked for in any order, but samplePose needs its keys
 * sorted by sort() first.
 */
#include "platform/render/Timeline.h"

#include <algorithm>

#include "platform/core/Registry.h"

namespace cr {

// Track kinds are written by name, so a file says what a track does.
template <>
struct FieldCodec<TimelineTrackKind> {
  static Json save(TimelineTrackKind v, SaveContext&) { return v == TimelineTrackKind::Pose ? "Pose" : "Activation"; }
  static void load(TimelineTrackKind& v, const Json& j, LoadContext& c) {
    // An unknown word is reported through the context and leaves v as it was.
    if (j == "Pose") v = TimelineTrackKind::Pose;
    else if (j == "Activation") v = TimelineTrackKind::Activation;
    else c.fail("expected \"Pose\" or \"Activation\"");
  }
};

void TimelineKey::reflect(StructFields<TimelineKey>& f) {
  f.field("time", &TimelineKey::time, FieldRange::atLeast(0))
      .field("position", &TimelineKey::position)
      .field("rotation", &TimelineKey::rotation)
      .field("fieldOfView", &TimelineKey::fieldOfView, FieldRange::between(1, 179));
}

void TimelineClip::reflect(StructFields<TimelineClip>& f) {
  f.field("start", &TimelineClip::start, FieldRange::atLeast(0))
      .field("end", &TimelineClip::end, FieldRange::atLeast(0));
}

void TimelineTrack::reflect(StructFields<TimelineTrack>& f) {
  f.field("kind", &TimelineTrack::kind)
      .field("name", &TimelineTrack::name)
      .field("keys", &TimelineTrack::keys)
      .field("clips", &TimelineTrack::clips);
}

void Timeline::reflect(StructFields<Timeline>& f) { f.field("tracks", &Timeline::tracks); }

float TimelineTrack::end() const {
  float e = 0;
  for (const TimelineKey& k : keys) e = std::max(e, k.time);
  for (const TimelineClip& c : clips) e = std::max(e, c.end);
  return e;
}

namespace {

// Tangent (per second) at key i: the slope through its neighbours, zero at the first and last key
// so the flight starts and stops without a jolt.
Vec3 tangentAt(const std::vector<TimelineKey>& k, std::size_t i) {
  if (i == 0 || i + 1 >= k.size()) return {};
  // Keys one step either side, 2 s and 6 m apart, give 3 m/s.
  const float dt = k[i + 1].time - k[i - 1].time;
  if (dt <= 0) return {};
  return (k[i + 1].position - k[i - 1].position) * (1.f / dt);
}

}  // namespace

bool TimelineTrack::samplePose(float t, TimelinePose& out) const {
  if (keys.empty()) return false;
  auto poseOf = [&](const TimelineKey& k) {
    out.position = k.position;
    out.rotation = Quat::euler(k.rotation);
    out.fieldOfView = k.fieldOfView;
    return true;
  };
  // These two returns leave t strictly between the first and last key, so the search below finds a
  // key with a neighbour on each side.
  if (t <= keys.front().time) return poseOf(keys.front());
  if (t >= keys.back().time) return poseOf(keys.back());
  // The segment [keys[i], keys[i + 1]) holding t.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TimelineKey& k) { return v < k.time; });
  // With keys at 0, 2 and 5 and t = 3, the search stops at index 2, so i is 1.
  const std::size_t i = std::size_t(it - keys.begin()) - 1;
  const TimelineKey& a = keys[i];
  const TimelineKey& b = keys[i + 1];
  const float h = b.time - a.time;
  if (h <= 0) return poseOf(b);
  const float s = (t - a.time) / h, s2 = s * s, s3 = s2 * s;
  // Cubic Hermite: passes through every key, C1 across them.
  const Vec3 ta = tangentAt(keys, i) * h, tb = tangentAt(keys, i + 1) * h;
  // Tangents were multiplied by h because s runs from 0 to 1 over the segment, not in seconds.
  // Halfway, the four weights are 0.5, 0.125, 0.5 and -0.125.
  out.position =
      a.position * (2 * s3 - 3 * s2 + 1) + ta * (s3 - 2 * s2 + s) + b.position * (-2 * s3 + 3 * s2) + tb * (s3 - s2);
  // Rotation and field of view go evenly with s, without the easing the position gets.
  out.rotation = Quat::slerp(Quat::euler(a.rotation), Quat::euler(b.rotation), s);
  out.fieldOfView = lerpf(a.fieldOfView, b.fieldOfView, s);
  return true;
}

bool TimelineTrack::activeAt(float t) const {
  // The end is exclusive, so of the clips 0 to 2 and 2 to 5 just the second covers t = 2. Order
  // does not matter here.
  for (const TimelineClip& c : clips)
    if (t >= c.start && t < c.end) return true;
  return false;
}

float Timeline::duration() const {
  float d = 0;
  for (const TimelineTrack& tr : tracks) d = std::max(d, tr.end());
  return d;
}

// Call it after keys are loaded or changed and before samplePose, whose binary search relies on
// the order.
void Timeline::sort() {
  for (TimelineTrack& tr : tracks) {
    std::stable_sort(tr.keys.begin(), tr.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
    std::stable_sort(tr.clips.begin(), tr.clips.end(),
                     [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
  }
}

}  // namespace cr
