#include "level/FinishRewardUI.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "level/CoinNewCollision.h"
#include "level/DeviceCulture.h"
#include "level/FinishLine.h"
#include "level/LapTimeUI.h"
#include "level/LevelMedals.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

namespace {

void setText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void FinishRewardUI::awake() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _finishLine = findComponent<FinishLine>(world(), names::FinishLine);
  _sceneManager = findComponent<ActualScene>(world(), names::SceneManager);
}

void FinishRewardUI::start() {
  _filled = true;  // everything below runs now, whichever way it returns
  // The coin may already be hidden (collected, disappeared): search inactive objects too.
  _coinNewCollision = world().findObjectOfType<CoinNewCollision>(true);
  if (!_mainLevelManager || !_finishLine || !_sceneManager) awake();
  if (!_mainLevelManager || !_finishLine || !_sceneManager) {
    log::error("FinishRewardUI: no MainLevelManager, FinishLine or SceneManager; the summary stays empty");
    return;
  }
  MainLevelManager& store = *_mainLevelManager;
  const Culture& c = cultureOf(world());
  // A scene without a bonus coin is summed as if the coin had not been collected on this run.
  const bool thisTime = _coinNewCollision && _coinNewCollision->CollectedThisTime;
  setText(_coinsDisplayTxt, c.formatInt(store.Coins));  // the completion reward is already in

  if (!_finishLine->IsCollectingCoin) {  // paid on an earlier run: the row is greyed and crossed out
    if (_iconCompletedLevel) _iconCompletedLevel->color = _completedTextColor;
    if (_labelCompleteLevel) _labelCompleteLevel->color = _completedTextColor;
    if (_valueCompletedLevel) _valueCompletedLevel->color = _completedTextColor;
    show(_line, true);
  } else {
    show(_line, false);
  }
  const std::string d = _sceneManager->LevelDifficulty;
  const int n = _sceneManager->SceneNumber;
  const float t = _lapTimeUI ? _lapTimeUI->EndedLapTime : LapTimeUI::kNoTime;
  setText(_levelCompletedNumber, "Level " + std::to_string(n) + "/42 Completed!");
  const int r = FinishLine::completionReward(d);
  if (r == 0) return;  // not one of the five difficulties
  setText(_valueCompletedLevel, "$" + std::to_string(r));

  fillBestTime(store, d, n, t);
  store.LastCheckpointName = "";

  const RefArray<bool>* flags = store.extraCoinsOf(d);
  const bool collected = flags && flags->get(n);
  fillExtraCoin(collected, thisTime, _coinNewCollision ? _coinNewCollision->CoinsAmount : 0);

  if (_finishLine->IsCollectingCoin) {
    _totalReward += r;
    setText(_totalRewards, std::to_string(_totalReward));
  } else {
    setText(_totalRewards, _totalReward != 0 ? std::to_string(_totalReward) : "-");
  }
}

void FinishRewardUI::fillBestTime(MainLevelManager& store, const std::string& d, int n, float t) {
  const Culture& c = cultureOf(world());
  const RefArray<float>* records = store.recordsOf(d);
  // This run's own time, record or not.
  setText(_runTime, store.CheckpointUsed || !_lapTimeUI ? "NO TIME" : c.formatFloat(t, "00.000"));
  if (store.CheckpointUsed) {
    // A run restarted from a checkpoint has no time: it never sets a record.
    store.CheckpointActive = false;
    const float old = records ? records->get(n) : 0.f;
    setText(_bestTime, old > 1.0f ? c.formatFloat(old, "00.000") : "NO TIME");
    fillMedal(old);
    return;
  }
  if (_lapTimeUI) store.Records(d, n, t);
  else log::error("FinishRewardUI: no _lapTimeUI set; the run's time is not recorded");
  records = store.recordsOf(d);  // a new best may come with a new array after a load
  const float best = records ? records->get(n) : 0.f;
  setText(_bestTime, c.formatFloat(best, "00.000"));
  fillMedal(best);
  if (best == t) show(_newRecordInfo, true);
  store.CheckpointActive = false;
}

void FinishRewardUI::fillMedal(float best) {
  // Medals come from the stored best time and the course's targets; a course without targets
  // shows none.
  const LevelMedals* m = findComponent<LevelMedals>(world(), names::Course);
  setText(_medal, m ? medalName(m->medalFor(best)) : "");
}

void FinishRewardUI::fillExtraCoin(bool collected, bool thisTime, int amount) {
  if (collected) {
    setText(_valueExtraCoin, "$" + std::to_string(amount));
    if (_iconExtraCoin) _iconExtraCoin->sprite = _SpriteExtraCoinCollected;
  } else {
    setText(_valueExtraCoin, "-");
  }
  show(_extraCoinLine, collected && !thisTime);  // crossed out: collected on an earlier run
  if (collected && !thisTime) {
    if (_iconExtraCoin) _iconExtraCoin->color = _completedTextColor;
    if (_valueExtraCoin) _valueExtraCoin->color = _completedTextColor;
    if (_labelExtraCoin) _labelExtraCoin->color = _completedTextColor;
  }
  if (collected && thisTime) _totalReward += amount;
}

}  // namespace cr
