#pragma once
// The world's timed routines: each belongs to a component, runs to its first wait when started
// and is resumed by the frame loop when its wait is over. A routine that was stopped (by its owner,
// by its object being hidden or destroyed) is never resumed again; its coroutine frame is freed at
// the next compaction, never while a routine is running.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace cr {

class Component;

class RoutineScheduler {
 public:
  // Runs the routine to its first wait and keeps it if it did not end there. owner must be live
  // (the world checks); 0 for an empty routine.
  RoutineId start(Component* owner, Routine routine, const Time& time);
  void stop(const Component* owner, RoutineId id);
  void stopAllOf(const Component* owner);
  // One pass over the routines that were waiting when the pass began (routines started during the
  // pass wait for the next one): the frame pass resumes frame, time and condition waits, the end
  // of frame pass resumes end-of-frame waits.
  void resume(bool endOfFrame, const Time& time);
  // Frees the frames of ended and stopped routines; does nothing while a routine is running.
  void compact();
  void clear() { _routines.clear(); }
  std::size_t count() const { return _routines.size(); }

 private:
  struct Entry {
    const Component* owner;  // nullptr once stopped or ended
    RoutineId id;
    Routine routine;
    uint64_t armed = 0;  // _armCounter value when its current wait began
  };
  void arm(std::size_t index, const Time& time);

  std::vector<Entry> _routines;
  uint64_t _armCounter = 0;
  RoutineId _resumingId = 0;  // the routine running now, 0 when none
  RoutineId _nextId = 1;
};

}  // namespace cr
