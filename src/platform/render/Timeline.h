#pragma once
// An intro timeline: tracks of keyed output over seconds, played by a PlayableDirector.
//   "Pose" track: keyed poses (time in s, world position in m, rotation as Euler degrees, vertical
//   field of view in degrees). Sampled on a smooth curve through the keys: exactly a key's pose at
//   its time, still at the first and last key (the flight eases in and out), held outside them.
//   "Activation" track: clips [start, end) of seconds during which the bound object is shown.
// Keys and clips are kept in time order by sort(); sampling assumes that order.
//
// Scene form: {"tracks": [{"kind": "Pose", "name": "Flight", "keys": [{"time": 0, "position":
// [0, 3, 0], "rotation": [60, 0, 0], "fieldOfView": 50}, ...]}, {"kind": "Activation", "clips":
// [{"start": 0, "end": 2.5}]}]}.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cr {

template <class S>
class StructFields;

enum class TimelineTrackKind { Pose, Activation };

struct TimelineKey {
  float time = 0;          // s from the timeline's start
  Vec3 position;           // world metres
  Vec3 rotation;           // Euler degrees
  float fieldOfView = 50;  // vertical, degrees
  static void reflect(StructFields<TimelineKey>& f);
};

struct TimelineClip {
  float start = 0;  // s
  float end = 0;    // s, exclusive
  static void reflect(StructFields<TimelineClip>& f);
};

struct TimelinePose {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 50;
};

struct TimelineTrack {
  TimelineTrackKind kind = TimelineTrackKind::Pose;
  std::string name;
  std::vector<TimelineKey> keys;    // Pose tracks
  std::vector<TimelineClip> clips;  // Activation tracks

  // Seconds to this track's last key or clip end (0 when empty).
  float end() const;
  // The pose at t (s); false for a track without keys.
  bool samplePose(float t, TimelinePose& out) const;
  // Whether a clip covers t.
  bool activeAt(float t) const;
  static void reflect(StructFields<TimelineTrack>& f);
};

struct Timeline {
  std::vector<TimelineTrack> tracks;

  // Seconds until the last track ends.
  float duration() const;
  // Puts every track's keys and clips in time order (stable: equal times keep file order).
  void sort();
  static void reflect(StructFields<Timeline>& f);
};

}  // namespace cr
