#pragma once
// Keeps the progress store's object alive across scene loads. The first copy wins for the whole
// run; a scene that carries its own copy of the store object loses that copy at once, before the
// copy's store has a frame.
#include "platform/core/Component.h"

namespace cr {

class DontDestroyMainLVManager : public Component {
 public:
  // The surviving copy, or nullptr before the first store object is created.
  static DontDestroyMainLVManager* Instance() { return instance; }

  void awake() override;
  // The surviving copy goes only with its world (the end of the run); a later world in the same
  // process (tests, the save tool) then starts without one.
  void onDestroy() override;

 private:
  static DontDestroyMainLVManager* instance;
};

}  // namespace cr
