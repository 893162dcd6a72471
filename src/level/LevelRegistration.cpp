// Registration of the level-flow components: fields under the names scenes use, and the
// operations the level's and the menu's buttons call.
#include "level/ActualScene.h"
#include "level/CarRecovery.h"
#include "level/CheckPoint1.h"
#include "level/CheckpointAdInitializer.h"
#include "level/CheckpointHolder.h"
#include "level/CheckpointManager.h"
#include "level/CheckpointReset.h"
#include "level/CheckpointRewardAdd.h"
#include "level/ClockAnalog.h"
#include "level/CoinGetInfoHolderAutoHide.h"
#include "level/CoinGetInfoManager.h"
#include "level/CoinNewCollision.h"
#include "level/CoinsDisplay.h"
#include "level/ConituneGameManagerUi.h"
#include "level/ContinueGameManager.h"
#include "level/EndOfGame.h"
#include "level/ExtraCoinManager.h"
#include "level/FinishLine.h"
#include "level/FinishPanelManager.h"
#include "level/FinishRewardUI.h"
#include "level/FinishTextDisplay.h"
#include "level/LapTimeUI.h"
#include "level/LeaderBoardsButton.h"
#include "level/LevelCompletedRewards.h"
#include "level/LevelMedals.h"
#include "level/PauseCheckpointButton.h"
#include "level/PausePanel.h"
#include "level/RacingLine.h"
#include "level/RecordsAutoUpdater.h"
#include "level/RestartScene.h"
#include "level/TimerManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Animation.h"
#include "platform/core/Registry.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "vehicle/CameraSaveManager.h"

namespace cr {

namespace {

// Lap timing, the bonus coin and the finish with its rewards.
void registerTimingComponents(ComponentRegistry& r) {
  // The finish panel carries this component as well as the pause panel, so the time scales are
  // scene values of each panel. FinishPanelManager reaches HideUi through its pausePanel pointer,
  // while buttons reach it by the name given here.
  r.add<PausePanel>("PausePanel")
      .field("_uIObjects", &PausePanel::_uIObjects)
      .field("_timeScaleOnShow", &PausePanel::_timeScaleOnShow)
      .field("_timeScaleOnHide", &PausePanel::_timeScaleOnHide)
      .field("_bestLapTimeUi", &PausePanel::_bestLapTimeUi)
      .field("_cameraSaveManager", &PausePanel::_cameraSaveManager)
      .method("HideUi", &PausePanel::HideUi)
      .method("SkipLevel", &PausePanel::SkipLevel);
  // LapTimeUI reads Timer while the run goes on and LapTime once FinishLine::IsFinished is set, so
  // both must hold seconds.
  r.add<TimerManager>("TimerManager")
      .field("Timer", &TimerManager::Timer)
      .field("LapTime", &TimerManager::LapTime)
      .field("IsStarted", &TimerManager::IsStarted)
      .field("IsFinished", &TimerManager::IsFinished)
      .field("_secondsToAd", &TimerManager::_secondsToAd)
      .method("Finished", &TimerManager::Finished);
  // The three manager references may be left out of a scene, because awake finds them by object
  // name. _currentTime has no such fallback: without it update returns early and EndedLapTime is
  // not updated. The odd capitals in the method's name are part of the key a button has to use.
  r.add<LapTimeUI>("LapTimeUI")
      .field("_currentTime", &LapTimeUI::_currentTime)
      .field("_timerManager", &LapTimeUI::_timerManager)
      .field("_finishLine", &LapTimeUI::_finishLine)
      .field("EndedLapTime", &LapTimeUI::EndedLapTime)
      .field("_mainLevelManager", &LapTimeUI::_mainLevelManager)
      .method("TexTColorChangeOnHit", &LapTimeUI::TexTColorChangeOnHit);
  r.add<ClockAnalog>("ClockAnalog")
      .field("_secondHand", &ClockAnalog::_secondHand)
      .field("_minuteHand", &ClockAnalog::_minuteHand)
      .field("_hourHand", &ClockAnalog::_hourHand);
  // CoinsAmount is limited to 0..kMaxCoinsAmount because the finish summary prints it and adds it
  // to the total earned. CollectedThisTime is state of the current run and is not registered as a
  // scene value.
  r.add<CoinNewCollision>("CoinNewCollision")
      .field("CoinsAmount", &CoinNewCollision::CoinsAmount, FieldRange::between(0, CoinNewCollision::kMaxCoinsAmount))
      .field("_coinNewAnimator", &CoinNewCollision::_coinNewAnimator)
      .field("_completeParticle", &CoinNewCollision::_completeParticle);
  // The strings keep the members' spelling, such as "_backroundECTimer" and
  // "ExtraCoinCheckpointDisapeard". Correcting one here without changing the scenes that use it
  // would break the match.
  r.add<ExtraCoinManager>("ExtraCoinManager")
      .field("_extraCoin", &ExtraCoinManager::_extraCoin)
      .field("TimeToCoinDisappear", &ExtraCoinManager::TimeToCoinDisappear)
      .field("_coinNewAnimation", &ExtraCoinManager::_coinNewAnimation)
      .field("_bonusCoinTime", &ExtraCoinManager::_bonusCoinTime)
      .field("_backroundECTimer", &ExtraCoinManager::_backroundECTimer)
      .field("_collected", &ExtraCoinManager::_collected)
      .field("_notCollected", &ExtraCoinManager::_notCollected)
      .field("_foreground", &ExtraCoinManager::_foreground)
      .method("ExtraCoinCheckpointDisapeard", &ExtraCoinManager::ExtraCoinCheckpointDisapeard);
  r.add<CoinGetInfoManager>("CoinGetInfoManager")
      .field("_coinGetInfoHolder", &CoinGetInfoManager::_coinGetInfoHolder)
      .method("CoinHolderActivator", &CoinGetInfoManager::CoinHolderActivator);
  r.add<CoinGetInfoHolderAutoHide>("CoinGetInfoHolderAutoHide")
      .field("_disableAfterTime", &CoinGetInfoHolderAutoHide::_disableAfterTime);
  r.add<CoinsDisplay>("CoinsDisplay").field("Coins", &CoinsDisplay::Coins);
  // IsFinished is what LapTimeUI polls, so a scene value of true would make the label show LapTime
  // instead of the running timer from its first update. IsCollectingCoin decides whether
  // FinishRewardUI counts the completion reward or crosses it out. The private references and the
  // difficulty are left out, so they are not scene values. Note the key "_rightConfett", without a
  // final "i".
  r.add<FinishLine>("FinishLine")
      .field("_timerManager", &FinishLine::_timerManager)
      .field("_finishPanelManager", &FinishLine::_finishPanelManager)
      .field("_confetti", &FinishLine::_confetti)
      .field("IsFinished", &FinishLine::IsFinished)
      .field("IsCollectingCoin", &FinishLine::IsCollectingCoin)
      .field("_leftConfetti", &FinishLine::_leftConfetti)
      .field("_rightConfett", &FinishLine::_rightConfett)
      .method("LevelComplete", &FinishLine::LevelComplete);
  // pausePanel is public but deliberately absent here: it is found on the panel at creation, so
  // _finishPanelUI is the one reference a scene supplies.
  r.add<FinishPanelManager>("FinishPanelManager")
      .field("_finishPanelUI", &FinishPanelManager::_finishPanelUI)
      .method("FinishPanelActivator", &FinishPanelManager::FinishPanelActivator)
      .method("FinishPanelDisactivator", &FinishPanelManager::FinishPanelDisactivator)
      .method("ExitGame", &FinishPanelManager::ExitGame)
      .method("HideUi", &FinishPanelManager::HideUi);
  // The widgets are optional, since the summary checks each for null before writing. _lapTimeUI
  // matters more: it has no lookup by name, and without it the run's time is not recorded.
  // _totalReward is the starting value of a sum, so it belongs at 0 in a scene: a first completion
  // paying 100 with a coin of 50 collected on the same run then gives 150, while a stored 10 would
  // give 160.
  r.add<FinishRewardUI>("FinishRewardUI")
      .field("_levelCompletedNumber", &FinishRewardUI::_levelCompletedNumber)
      .field("_line", &FinishRewardUI::_line)
      .field("_iconExtraCoin", &FinishRewardUI::_iconExtraCoin)
      .field("_SpriteExtraCoinCollected", &FinishRewardUI::_SpriteExtraCoinCollected)
      .field("_valueExtraCoin", &FinishRewardUI::_valueExtraCoin)
      .field("_coinsDisplayTxt", &FinishRewardUI::_coinsDisplayTxt)
      .field("_extraCoinLine", &FinishRewardUI::_extraCoinLine)
      .field("_completedTextColor", &FinishRewardUI::_completedTextColor)
      .field("_iconCompletedLevel", &FinishRewardUI::_iconCompletedLevel)
      .field("_labelCompleteLevel", &FinishRewardUI::_labelCompleteLevel)
      .field("_valueCompletedLevel", &FinishRewardUI::_valueCompletedLevel)
      .field("_labelExtraCoin", &FinishRewardUI::_labelExtraCoin)
      .field("_lapTimeUI", &FinishRewardUI::_lapTimeUI)
      .field("_runTime", &FinishRewardUI::_runTime)
      .field("_bestTime", &FinishRewardUI::_bestTime)
      .field("_medal", &FinishRewardUI::_medal)
      .field("_newRecordInfo", &FinishRewardUI::_newRecordInfo)
      .field("_totalRewards", &FinishRewardUI::_totalRewards)
      .field("_totalReward", &FinishRewardUI::_totalReward);
  // Only the labels come from the scene. The store, finish line and level identity are private
  // members and have no keys here.
  r.add<LevelCompletedRewards>("LevelCompletedRewards")
      .field("_rewardedCoins", &LevelCompletedRewards::_rewardedCoins)
      .field("_rewardedCoinsCompleted", &LevelCompletedRewards::_rewardedCoinsCompleted)
      .field("_rewardedExtraCoins", &LevelCompletedRewards::_rewardedExtraCoins)
      .field("_rewardedExtraCoinsCompleted", &LevelCompletedRewards::_rewardedExtraCoinsCompleted)
      .field("_coinsDisplayTxt", &LevelCompletedRewards::_coinsDisplayTxt);
  // The message is a scene value, so a title can be changed without touching code.
  r.add<FinishTextDisplay>("FinishTextDisplay")
      .field("_finishText", &FinishTextDisplay::_finishText)
      .field("_finishMessage", &FinishTextDisplay::_finishMessage);
}

}  // namespace

// The entry point for both groups: registerTimingComponents has internal linkage and is reached
// only through the call at the end. Each type is registered under its own class name, and that
// string, not the C++ identifier, is what a scene has to match. Renaming a class or member
// therefore leaves scenes working as long as the string stays the same.
void registerLevelComponents(ComponentRegistry& r) {
  // No fields are registered, so LevelDifficulty and SceneNumber, which the finish summary reads,
  // cannot be set through this entry. Buttons get the three operations only.
  r.add<ActualScene>("ActualScene")
      .method("GoToMainMenu", &ActualScene::GoToMainMenu)
      .method("Continue", &ActualScene::Continue)
      .method("RestartLevel", &ActualScene::RestartLevel);
  // RestartLevel is also an operation of ActualScene. Methods are added to one component's entry,
  // so the two names do not collide.
  r.add<RestartScene>("RestartScene").method("RestartLevel", &RestartScene::RestartLevel);
  // _actualScene is looked up on creation from the "SceneManager" object, although it has a key
  // here too.
  r.add<LeaderBoardsButton>("LeaderBoardsButton")
      .field("_actualScene", &LeaderBoardsButton::_actualScene)
      .method("ShowLeaderboardUI", &LeaderBoardsButton::ShowLeaderboardUI);
  r.add<RecordsAutoUpdater>("RecordsAutoUpdater")
      .field("_mainLevelManager", &RecordsAutoUpdater::_mainLevelManager)
      .field("_actualScene", &RecordsAutoUpdater::_actualScene);
  r.add<EndOfGame>("EndOfGame").field("_engine", &EndOfGame::_engine);
  // This type and the next have the same three keys but are separate components, and a scene must
  // name the one it means. The second is spelled "ConituneGameManagerUi" in code and key alike.
  r.add<ContinueGameManager>("ContinueGameManager")
      .field("_firstSceneToLoad", &ContinueGameManager::_firstSceneToLoad)
      .field("_sceneToContinue", &ContinueGameManager::_sceneToContinue)
      .method("ContinueButton", &ContinueGameManager::ContinueButton);
  r.add<ConituneGameManagerUi>("ConituneGameManagerUi")
      .field("_firstSceneToLoad", &ConituneGameManagerUi::_firstSceneToLoad)
      .field("_sceneToContinue", &ConituneGameManagerUi::_sceneToContinue)
      .method("ContinueButton", &ConituneGameManagerUi::ContinueButton);
  // CheckpointReached is a separate field from the one of the same name in CheckpointManager;
  // setting one in a scene does not set the other.
  r.add<CheckPoint1>("CheckPoint1")
      .field("CheckpointReached", &CheckPoint1::CheckpointReached)
      .field("_checkpointRenderer", &CheckPoint1::_checkpointRenderer);
  r.add<CarRecovery>("CarRecovery")
      .field("FallDepth", &CarRecovery::FallDepth)
      .field("UpsideDownSeconds", &CarRecovery::UpsideDownSeconds)
      .field("TiltLimit", &CarRecovery::TiltLimit)
      .field("RightingLift", &CarRecovery::RightingLift);
  // The reward ad component is linked by reference, so a scene has to connect it to the matching
  // CheckpointRewardAdd. The three methods are callable by name from buttons.
  r.add<CheckpointManager>("CheckpointManager")
      .field("CheckpointReached", &CheckpointManager::CheckpointReached)
      .field("_checkpointRewardAdd", &CheckpointManager::_checkpointRewardAdd)
      .field("_noInternetConection", &CheckpointManager::_noInternetConection)
      .field("_noAdAvailable", &CheckpointManager::_noAdAvailable)
      .method("CheckpointButton", &CheckpointManager::CheckpointButton)
      .method("PlayerRestartPos", &CheckpointManager::PlayerRestartPos)
      .method("CloseNotices", &CheckpointManager::CloseNotices);
  // Nothing to configure or call, but the type still needs an entry for a scene to be able to name
  // it.
  r.add<CheckpointReset>("CheckpointReset");
  // The Android and iOS unit ids have separate keys, so one scene can carry both.
  r.add<CheckpointRewardAdd>("CheckpointRewardAdd")
      .field("_androidAdUnitId", &CheckpointRewardAdd::_androidAdUnitId)
      .field("_iOSAdUnitId", &CheckpointRewardAdd::_iOSAdUnitId)
      .field("_adUnitId", &CheckpointRewardAdd::_adUnitId)
      .field("IsLoaded", &CheckpointRewardAdd::IsLoaded)
      .method("LoadAd", &CheckpointRewardAdd::LoadAd)
      .method("ShowAd", &CheckpointRewardAdd::ShowAd);
  // As with the ad units, each platform has its own game id key. _checkpointRewardAdd refers to
  // the component registered just above.
  r.add<CheckpointAdInitializer>("CheckpointAdInitializer")
      .field("_checkpointRewardAdd", &CheckpointAdInitializer::_checkpointRewardAdd)
      .field("_androidGameId", &CheckpointAdInitializer::_androidGameId)
      .field("_iOSGameId", &CheckpointAdInitializer::_iOSGameId)
      .field("_testMode", &CheckpointAdInitializer::_testMode)
      .field("_gameId", &CheckpointAdInitializer::_gameId)
      .method("InitializeAds", &CheckpointAdInitializer::InitializeAds);
  r.add<CheckpointHolder>("CheckpointHolder")
      .field("_checkpointButton", &CheckpointHolder::_checkpointButton)
      .field("_textHolderTmp", &CheckpointHolder::_textHolderTmp);
  r.add<PauseCheckpointButton>("PauseCheckpointButton")
      .field("_checkpointButton", &PauseCheckpointButton::_checkpointButton);
  r.add<RacingLine>("RacingLine").field("Points", &RacingLine::Points);
  // Each range bounds one target by itself, 0 to 3600 seconds; it does not express Gold <= Silver
  // <= Bronze. Targets of 60, 50 and 40 all lie within range, so the order is for whoever writes
  // the scene to keep. Zero is permitted because it is the default of a target that was not set.
  r.add<LevelMedals>("LevelMedals")
      .field("Gold", &LevelMedals::Gold, FieldRange::between(0, kMaxMedalSeconds))
      .field("Silver", &LevelMedals::Silver, FieldRange::between(0, kMaxMedalSeconds))
      .field("Bronze", &LevelMedals::Bronze, FieldRange::between(0, kMaxMedalSeconds));
  registerTimingComponents(r);
}

}  // namespace cr
