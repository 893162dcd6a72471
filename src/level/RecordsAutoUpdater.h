#pragma once
// Entering a level re-reports the stored best times of that level's group of boards (see
// MainLevelManager::RecordsAutoUpdate), so a time set while a report failed reaches its board at
// the next start of a level of the group.
#include "platform/core/Component.h"

namespace cr {

class ActualScene;
class MainLevelManager;

class RecordsAutoUpdater : public Component {
 public:
  MainLevelManager* _mainLevelManager = nullptr;  // looked up on creation
  ActualScene* _actualScene = nullptr;            // set in the scene

  void awake() override;
  void start() override;
};

}  // namespace cr
