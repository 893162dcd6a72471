#pragma once
// The medal icon of a level toggle: the medal the level's stored best time earns, in its colour,
// hidden when it earns none. Set before its first frame, after the level select has been enabled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class LevelMedalIcon : public Component {
 public:
  void start() override;

  Color _gold{1, 0.8f, 0.18f, 1};
  Color _silver{0.82f, 0.86f, 0.92f, 1};
  Color _bronze{0.84f, 0.52f, 0.26f, 1};
};

}  // namespace cr
