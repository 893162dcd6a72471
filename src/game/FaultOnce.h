#pragma once
// A fault that a per-frame step would meet again on every frame (a reference the scene left unset,
// an object that is not there) is written to the log once. A component checks its references where
// it starts, so the line names the object before play begins; its per-frame steps check through the
// same latch and return quietly while the fault lasts. Once the fault clears (a test or a later
// object sets the reference) the step works again, and a fault that comes back is logged once more.
#include <string>

#include "platform/core/Log.h"

namespace cr {

class FaultOnce {
 public:
  // True when ok. `line` (a callable returning the text) is built and logged (an error unless
  // told otherwise) only the first time ok is false since the last time it was true.
  template <class Line>
  bool check(bool ok, Line&& line, LogLevel level = LogLevel::Error) {
    if (ok) {
      _logged = false;
      return true;
    }
    if (!_logged) log::write(level, std::string(line()));
    _logged = true;
    return false;
  }
  bool logged() const { return _logged; }

 private:
  bool _logged = false;
};

}  // namespace cr
