/*
 * Keeps all routines in one vector and walks it by index, where a null owner marks an entry as
 * finished. start() runs a body to its first wait and arm() turns that wait into a deadline with a
 * sequence number. Each resume() pass tests the waits, runs the bodies that are due, arms or
 * retires them, and ends with compact(), which erases the retired entries.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

namespace cr {

RoutineId RoutineScheduler::start(Component* owner, Routine routine, const Time& time) {
  if (!routine.valid()) return 0;
  RoutineId id = _nextId++;
  Routine::Handle h = routine.handle();
  // Stored before the first resume, so a body that stops its own component's routines finds its
  // entry.
  _routines.push_back(Entry{owner, id, std::move(routine), 0});
  RoutineId outer = _resumingId;  // a routine may start another one
  _resumingId = id;
  h.resume();  // runs to its first wait
  _resumingId = outer;
  // The body may have started routines of its own: find this one again from the back.
  for (std::size_t i = _routines.size(); i-- > 0;)
    if (_routines[i].id == id) {
      if (h.done()) _routines[i].owner = nullptr;
      else if (_routines[i].owner) arm(i, time);
      break;
    }
  return id;
}

void RoutineScheduler::arm(std::size_t index, const Time& time) {
  Entry& e = _routines[index];
  RoutineWait& w = e.routine.wait();
  e.armed = ++_armCounter;
  w.frame = time.frameCount;
  // Counted from the current pass: 0.35 s asked for at 2.0 is due at 2.35; if resumed at 2.37, the
  // same wait is next due at 2.72.
  if (w.kind == RoutineWait::Kind::Seconds) w.due = time.time + w.amount;
  if (w.kind == RoutineWait::Kind::RealSeconds) w.due = time.unscaledTime + w.amount;
}

// Only clears the owner, because a routine may stop itself while its frame is running.
void RoutineScheduler::stop(const Component* owner, RoutineId id) {
  for (auto& e : _routines)
    if (e.id == id && e.owner == owner) e.owner = nullptr;
}

void RoutineScheduler::stopAllOf(const Component* owner) {
  for (auto& e : _routines)
    if (e.owner == owner) e.owner = nullptr;
}

void RoutineScheduler::resume(bool endOfFrame, const Time& time) {
  const uint64_t passStart = _armCounter;
  const std::size_t n = _routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = _routines[i];
    if (!e.owner || e.armed > passStart) continue;
    RoutineWait& w = e.routine.wait();
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::EndOfFrame: due = endOfFrame; break;
      // A wait requested in frame 10 is due from frame 11.
      case RoutineWait::Kind::Frame: due = !endOfFrame && time.frameCount > w.frame; break;
      case RoutineWait::Kind::Seconds: due = !endOfFrame && time.time >= w.due; break;
      case RoutineWait::Kind::RealSeconds: due = !endOfFrame && time.unscaledTime >= w.due; break;
      case RoutineWait::Kind::Until: due = !endOfFrame && (!w.until || w.until()); break;
      case RoutineWait::Kind::None: due = !endOfFrame; break;
    }
    if (!due) continue;
    Routine::Handle h = e.routine.handle();
    _resumingId = e.id;
    h.resume();
    _resumingId = 0;
    Entry& after = _routines[i];  // the vector may have grown
    if (h.done()) after.owner = nullptr;
    else if (after.owner) arm(i, time);
  }
  compact();
}

void RoutineScheduler::compact() {
  if (_resumingId) return;  // never free a frame that is running
  _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const Entry& e) { return e.owner == nullptr; }),
                  _routines.end());
}

}  // namespace cr
