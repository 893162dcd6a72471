#pragma once
// Writes the level's intro flight into the intro director's timeline (the PlayableDirector on
// "IntroCamera"), before the first frame:
//   track 0 (Activation): the intro's title, shown for the first TitleSeconds;
//   track 1 (Pose, bound to the main camera by CamerasController): the flight. With Poses given
//   in the scene, those keys as they are; otherwise keys derived from the course's RacingLine: from
//   high above the finish back along the line to the start, looking ahead and down, then over the
//   car looking down, the last key behind the car where the locked top-down camera sits, so the
//   hand-over blend is short.
// Generated levels need only this component and a racing line; Duration should equal the intro's
// _timeOfTutorialPanelActivator, so the flight ends when the interface comes back.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Timeline.h"

namespace cr {

class IntroFlight : public Component {
 public:
  float Duration = 8;              // s of game time the flight lasts
  int KeyCount = 12;               // keys of a derived flight (at least 4)
  float StartHeight = 4.5f;        // m above the line over the finish
  float LowHeight = 2.0f;          // m above the line as the flight nears the start
  float LookAhead = 3.0f;          // m along the line (toward the start) the camera looks at
  float EndHeight = 1.45f;         // m above the car at the last key
  float EndBack = 0.6f;            // m behind the car at the last key
  float HandOverSeconds = 1.5f;    // s of the last segment, from above the start to behind the car
  float FieldOfView = 50;          // degrees
  float TitleSeconds = 2.5f;       // s the title is shown
  GameObject* _title = nullptr;    // the intro's title (scene value); none: no title
  std::vector<TimelineKey> Poses;  // keyed poses of the flight; empty: derived from the line

  void awake() override;

  // The flight's keys from a racing line (world metres, start first), ending behind a car standing
  // at the line's start heading along it.
  std::vector<TimelineKey> keysFromLine(const std::vector<Vec3>& line) const;
};

}  // namespace cr
