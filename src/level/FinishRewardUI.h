#pragma once
// The reward summary on the finish panel, filled once when the panel is first shown: the level
// number, the completion reward (or, crossed out, that it was collected on an earlier run), the
// bonus coin (collected now, earlier, or not at all), this run's time, the best lap time with a new-record notice
// ("NO TIME" for a run restarted from a checkpoint, which never sets a record), the total earned
// by this finish and the coin balance. It is also where a finished run's lap time is recorded.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class Text;
class Image;
class Sprite;
class CoinNewCollision;
class MainLevelManager;
class FinishLine;
class ActualScene;
class LapTimeUI;

class FinishRewardUI : public Component {
 public:
  // Scene values: the summary's widgets.
  Text* _levelCompletedNumber = nullptr;
  GameObject* _line = nullptr;  // crosses out the completion row when it was collected before
  Image* _iconExtraCoin = nullptr;
  Sprite* _SpriteExtraCoinCollected = nullptr;
  Text* _valueExtraCoin = nullptr;
  Text* _coinsDisplayTxt = nullptr;
  GameObject* _extraCoinLine = nullptr;  // crosses out the bonus-coin row when collected before
  Color _completedTextColor{0.55f, 0.55f, 0.6f, 1};
  Image* _iconCompletedLevel = nullptr;
  Text* _labelCompleteLevel = nullptr;
  Text* _valueCompletedLevel = nullptr;
  Text* _labelExtraCoin = nullptr;
  LapTimeUI* _lapTimeUI = nullptr;
  Text* _runTime = nullptr;  // this run's time, shown whether or not it is a record ("NO TIME" after a checkpoint)
  Text* _bestTime = nullptr;
  Text* _medal = nullptr;  // the medal the best time earns on this course (LevelMedals), beside it
  GameObject* _newRecordInfo = nullptr;
  Text* _totalRewards = nullptr;
  int _totalReward = 0;  // coins earned by this finish, summed while the panel is filled

  void awake() override;
  void start() override;
  // The summary has been filled (the run's time recorded and reported): a finish is fully
  // processed once this holds.
  bool filled() const { return _filled; }

 private:
  void fillBestTime(MainLevelManager& store, const std::string& d, int n, float t);
  void fillMedal(float bestTime);
  void fillExtraCoin(bool collected, bool thisTime, int amount);

  CoinNewCollision* _coinNewCollision = nullptr;
  MainLevelManager* _mainLevelManager = nullptr;
  FinishLine* _finishLine = nullptr;
  ActualScene* _sceneManager = nullptr;
  bool _filled = false;
};

}  // namespace cr
