#pragma once
// A simpler reward display than the finish summary: for the completion reward and for the bonus
// coin it shows one of two prepared labels (earned on this finish / collected before), and the
// coin balance.
#include "platform/core/Component.h"

namespace cr {

class Text;
class MainLevelManager;
class FinishLine;
class ActualScene;

class LevelCompletedRewards : public Component {
 public:
  // Scene values; the first four are shown or hidden as whole objects.
  Text* _rewardedCoins = nullptr;
  Text* _rewardedCoinsCompleted = nullptr;
  Text* _rewardedExtraCoins = nullptr;
  Text* _rewardedExtraCoinsCompleted = nullptr;
  Text* _coinsDisplayTxt = nullptr;

  void awake() override;
  void start() override;

 private:
  MainLevelManager* _mainLevelManager = nullptr;
  FinishLine* _finishLine = nullptr;
  ActualScene* _sceneManager = nullptr;
};

}  // namespace cr
