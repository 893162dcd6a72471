/*
 * Takes one rewarded ad unit from loading to the restart it pays for. LoadAd asks the service,
 * onAdLoaded raises IsLoaded, CheckpointManager tests that flag before it calls ShowAd, and
 * onShowComplete restarts the level. Failed loads and shows are only logged; neither handler asks
 * for another advert.
 */
#include "level/CheckpointRewardAdd.h"

#include "ads/AdPlatform.h"
#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"

namespace cr {

// Set in awake so that the id is there when start calls LoadAd.
void CheckpointRewardAdd::awake() { _adUnitId = _androidAdUnitId; }

void CheckpointRewardAdd::start() {
  _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  IsLoaded = false;
  if (!_mainLevelManager) return log::error("CheckpointRewardAdd: no MainLevelManager");
  // An ad-free game needs no advert here: CheckpointManager::CheckpointButton then restarts
  // without one.
  if (!_mainLevelManager->AdsDisabled) LoadAd();
}

void CheckpointRewardAdd::LoadAd() {
  AdService* ads = world().services().ads;
  if (!ads) return log::error("CheckpointRewardAdd: no ad service to load " + _adUnitId);
  log::info("Loading Ad: " + _adUnitId);
  ads->load(_adUnitId, *this);
}

void CheckpointRewardAdd::ShowAd() {
  // Cleared before the show, so one load serves one show; a later tap gets the no-ad notice until
  // onAdLoaded reports again.
  IsLoaded = false;
  AdService* ads = world().services().ads;
  if (!ads) return log::error("CheckpointRewardAdd: no ad service to show " + _adUnitId);
  ads->show(_adUnitId, *this);
}

void CheckpointRewardAdd::onAdLoaded(const std::string& adUnit) {
  log::info("Ad Loaded: " + adUnit);
  // A report for another unit leaves the flag as it is.
  if (adUnit == _adUnitId) IsLoaded = true;
}

void CheckpointRewardAdd::onShowComplete(const std::string& adUnit, AdCompletion completion) {
  if (adUnit != _adUnitId || completion == AdCompletion::Unknown) return;
  log::info(completion == AdCompletion::Completed ? "Rewarded ad completed: " + adUnit
                                                  : "Rewarded ad skipped: " + adUnit);
  if (!_actualScene) _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
  if (!_actualScene) return log::error("CheckpointRewardAdd: no ActualScene on \"SceneManager\" to restart with");
  _actualScene->RestartLevel(true);
}

void CheckpointRewardAdd::onAdLoadFailed(const std::string& adUnit, AdLoadError error, const std::string& message) {
  logAdLoadFailure(adUnit, error, message);
}

void CheckpointRewardAdd::onShowFailure(const std::string& adUnit, AdShowError error, const std::string& message) {
  logAdShowFailure(adUnit, error, message);
}

}  // namespace cr
