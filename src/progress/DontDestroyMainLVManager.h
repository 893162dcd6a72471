#pragma once
// Keeps the progress store's object alive across scene loads. The first copy wins for the whole
// run of its world; a scene that carries its own copy of the store object loses that copy at once,
// before the copy's store has a frame. Each world has its own keeper, so a second game in the same
// process (the replay verifier, tests) keeps its own store.
#include "platform/core/Component.h"

namespace cr {

class DontDestroyMainLVManager : public Component {
 public:
  // The surviving copy of a world, or nullptr before its first store object is created.
  static DontDestroyMainLVManager* Instance(const World& world);

  void awake() override;
  // The surviving copy goes only with its world (the end of the run); a later world in the same
  // process (tests, the save tool) then starts without one.
  void onDestroy() override;
};

}  // namespace cr
