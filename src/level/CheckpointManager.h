#pragma once
// The level's checkpoint state, on the scene object "CheckpointManager". The state itself lives in
// the progress store because a checkpoint restart reloads the whole scene:
//   LastCheckpointName  the gate passed last;
//   CheckpointActive    a gate has been passed and may be restarted from; across the reload it
//                       also means "place the car at it";
//   CheckpointUsed      this run was restarted from a gate, so it earns no lap time.
// Before the first frame a pending restart puts the car on the gate's pose and is consumed.
//
// Restarting from a gate costs a rewarded ad unless the ad-free flag is set: without a network the
// no-network notice shows; while no checkpoint advert is loaded, the no-ad notice shows and the
// level goes on. Otherwise the advert is shown, and CheckpointRewardAdd restarts the level once it
// has been watched or skipped; nothing here waits for it.
#include "platform/core/Component.h"

namespace cr {

class ActualScene;
class CheckpointRewardAdd;
class MainLevelManager;
class Transform;

class CheckpointManager : public Component {
 public:
  bool CheckpointReached = false;                       // some gate has been passed in this scene
  Transform* _checkpointPos = nullptr;                  // the gate passed last in this scene
  CheckpointRewardAdd* _checkpointRewardAdd = nullptr;  // the advert that pays (scene value)
  GameObject* _noInternetConection = nullptr;           // notice: no network (scene value)
  GameObject* _noAdAvailable = nullptr;                 // notice: no ad to show right now (scene value)

  void awake() override;
  void start() override;

  // The player asks to restart from the last gate (bound to the checkpoint buttons).
  void CheckpointButton();
  // Places the car on the stored gate when a checkpoint restart is pending; a normal start makes
  // the run timed again.
  void PlayerRestartPos();
  // Hides the no-network and no-ad notices again (their OK buttons).
  void CloseNotices();

  // The gate a checkpoint restart put the car on. The car starts inside its trigger, which is
  // not a pass: the gate counts again only once the car has left it.
  bool isRestartGate(const GameObject& gate) const { return _restartGate == &gate; }
  void leftRestartGate(const GameObject& gate) {
    if (_restartGate == &gate) _restartGate = nullptr;
  }

 private:
  bool findReferences();
  void showAd();

  GameObject* _player = nullptr;             // the car's root, "---------Player------------"
  const GameObject* _restartGate = nullptr;  // compared only, never dereferenced
  MainLevelManager* _mainLevelManager = nullptr;
  ActualScene* _actualScene = nullptr;  // on "SceneManager"
};

}  // namespace cr
