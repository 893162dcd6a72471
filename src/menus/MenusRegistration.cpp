// Registration of the menu components: the pause and game-over panels and their helpers, and the
// level skip. Fields under the names scenes use, and the operations the panels' buttons call.
#include "level/TimerManager.h"
#include "menus/BonusCoinWrapper.h"
#include "menus/ButtonLvNumber.h"
#include "menus/CarDisplayManager.h"
#include "menus/DisableAfterTime.h"
#include "menus/DisableOnPause.h"
#include "menus/IntroFlight.h"
#include "menus/ItemDisable.h"
#include "menus/Level.h"
#include "menus/LevelCounterDisplay.h"
#include "menus/LevelItemDisplay.h"
#include "menus/LevelManager.h"
#include "menus/LevelManager1.h"
#include "menus/LevelManagerTestowy.h"
#include "menus/LevelMedalIcon.h"
#include "menus/LevelWrapperAuto.h"
#include "menus/LockedOverlayDisplay.h"
#include "menus/LvDisplayManager.h"
#include "menus/LvWrapperPosition.h"
#include "menus/MenuPanelTransition.h"
#include "menus/PauseScale.h"
#include "menus/SkipContiune.h"
#include "menus/SkipIntroManager.h"
#include "menus/SkipManager.h"
#include "menus/SkipText.h"
#include "menus/TextDisplayManager.h"
#include "menus/TutoriaAutoSkipManager.h"
#include "menus/TutorialPauseManager.h"
#include "menus/TutorialPausePanel.h"
#include "menus/TutorialTrigger.h"
#include "menus/UIGameOverPanelSkipManager.h"
#include "menus/UIPanelManager.h"
#include "menus/UnlockedLevelCounter.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "vehicle/CameraPriorityManager.h"
#include "vehicle/CameraSaveManager.h"

namespace cr {

namespace {

// The level select, the progress displays of the main menu and the menu panels' transition.
void registerLevelSelectComponents(ComponentRegistry& r) {
  // Only the values the scene supplies are registered. The toggle list, the progress store and the
  // last clicked name are public too, but they are run-time state and stay out. LevelClicked takes
  // the toggle that changed, while ContinueButton takes nothing and works from the remembered
  // level.
  r.add<LevelManager1>("LevelManager1")
      .field("LevelDifficult", &LevelManager1::LevelDifficult)
      .field("_levels", &LevelManager1::_levels)
      .field("_toggleGroup", &LevelManager1::_toggleGroup)
      .field("_recordTime", &LevelManager1::_recordTime)
      .field("_playButton", &LevelManager1::_playButton)
      .field("_playLabel", &LevelManager1::_playLabel)
      .field("_playText", &LevelManager1::_playText)
      .field("_comingSoonText", &LevelManager1::_comingSoonText)
      .field("_medalLabel", &LevelManager1::_medalLabel)
      .method("LevelClicked", &LevelManager1::LevelClicked)
      .method("ContinueButton", &LevelManager1::ContinueButton);
  // Registered by name alone, with no field to set and no operation to call by name.
  r.add<ButtonLvNumber>("ButtonLvNumber");
  // The three colours already have defaults in the class; these entries let a scene replace them
  // one by one.
  r.add<LevelMedalIcon>("LevelMedalIcon")
      .field("_gold", &LevelMedalIcon::_gold)
      .field("_silver", &LevelMedalIcon::_silver)
      .field("_bronze", &LevelMedalIcon::_bronze);
  // The bands share their end numbers, but each level belongs to one: level 6 uses _0To6RectPos
  // and level 7 uses _6To12RectPos. All seven are int32_t, so a name paired with the wrong member
  // still compiles and would show up only as a grid scrolled to another band's offset.
  r.add<LevelWrapperAuto>("LevelWrapperAuto")
      .field("_0To6RectPos", &LevelWrapperAuto::_0To6RectPos)
      .field("_6To12RectPos", &LevelWrapperAuto::_6To12RectPos)
      .field("_12To18RectPos", &LevelWrapperAuto::_12To18RectPos)
      .field("_18To24RectPos", &LevelWrapperAuto::_18To24RectPos)
      .field("_24To30RectPos", &LevelWrapperAuto::_24To30RectPos)
      .field("_30To36RectPos", &LevelWrapperAuto::_30To36RectPos)
      .field("_36To42RectPos", &LevelWrapperAuto::_36To42RectPos);
  // The container has no fallback: when it is null, start logs an error and update returns at
  // once, so the offset is neither restored nor saved.
  r.add<LvWrapperPosition>("LvWrapperPosition").field("_levelWrapper", &LvWrapperPosition::_levelWrapper);
  r.add<BonusCoinWrapper>("BonusCoinWrapper").field("_coinIconCollected", &BonusCoinWrapper::_coinIconCollected);
  r.add<Level>("Level").field("LevelId", &Level::LevelId).method("AddNewLevel", &Level::AddNewLevel);
  r.add<LevelManager>("LevelManager");
  // There are methods but no fields, because the scenes to load and the preferences that gate them
  // are fixed in the code.
  r.add<LevelManagerTestowy>("LevelManagerTestowy")
      .method("Level1", &LevelManagerTestowy::Level1)
      .method("Level2", &LevelManagerTestowy::Level2)
      .method("Level3", &LevelManagerTestowy::Level3);
  r.add<UnlockedLevelCounter>("UnlockedLevelCounter");
  // LevelsToUnlock is a count of levels, so its range starts at 0.
  r.add<LevelItemDisplay>("LevelItemDisplay")
      .field("Difficulty", &LevelItemDisplay::Difficulty)
      .field("LevelsToUnlock", &LevelItemDisplay::LevelsToUnlock, FieldRange::atLeast(0))
      .field("_unlockedOverlay", &LevelItemDisplay::_unlockedOverlay)
      .field("_lockedOverlay", &LevelItemDisplay::_lockedOverlay);
  // This display is given its LevelItemDisplay by the scene, unlike LockedOverlayDisplay below,
  // which looks for one on its own object or the nearest parent and so registers no field.
  r.add<LevelCounterDisplay>("LevelCounterDisplay").field("_levelItemDisplay", &LevelCounterDisplay::_levelItemDisplay);
  // ActualScene is public but left out: update clears and rebuilds it from the preference every
  // frame, so a value set in the scene would not last.
  r.add<TextDisplayManager>("TextDisplayManager").field("_actualSelectedLv", &TextDisplayManager::_actualSelectedLv);
  r.add<LockedOverlayDisplay>("LockedOverlayDisplay");
  // Both fields have a fallback in the component, so a scene may leave them unset. The public
  // _actualScene is derived at run time and is not registered.
  r.add<LvDisplayManager>("LvDisplayManager")
      .field("_text", &LvDisplayManager::_text)
      .field("_levelsAmount", &LvDisplayManager::_levelsAmount);
  // A duration of 0 is within the range here, whereas IntroFlight's Duration has to be greater
  // than 0. Open and Close are registered for buttons to call; moving() is a query for other code
  // and is not.
  r.add<MenuPanelTransition>("MenuPanelTransition")
      .field("_offset", &MenuPanelTransition::_offset)
      .field("_duration", &MenuPanelTransition::_duration, FieldRange::atLeast(0))
      .method("Open", &MenuPanelTransition::Open)
      .method("Close", &MenuPanelTransition::Close);
}

}  // namespace

// Registers the pause, game-over, skip, intro and tutorial components itself, then hands the same
// registry to the helper above for the level select. The quoted names are the ones scenes use, so
// their odd spellings have to stay: renaming a C++ member changes only the pointer beside its
// string, while changing the string breaks the scenes that use it.
void registerMenusComponents(ComponentRegistry& r) {
  r.add<CarDisplayManager>("CarDisplayManager")
      .field("_muscleCar", &CarDisplayManager::_muscleCar)
      .field("_jeepCar", &CarDisplayManager::_jeepCar)
      .field("_supraCar", &CarDisplayManager::_supraCar)
      .field("_vanCar", &CarDisplayManager::_vanCar)
      .field("_bmwpCar", &CarDisplayManager::_bmwpCar)
      .field("_stickerUiHolder", &CarDisplayManager::_stickerUiHolder)
      .field("_stickerUiHolderCar", &CarDisplayManager::_stickerUiHolderCar)
      .field("_sceneObjects", &CarDisplayManager::_sceneObjects)
      .field("_platformMaterial", &CarDisplayManager::_platformMaterial)
      .field("_platform", &CarDisplayManager::_platform);
  // The ranges differ by what each value can bear. Duration must be above 0, while the hand-over,
  // title and look-ahead values may be 0. FieldOfView stays between 1 and 179 because a
  // perspective view has no usable projection at 0 or 180 degrees. The heights and EndBack carry
  // no range, so negative values are accepted for them.
  r.add<IntroFlight>("IntroFlight")
      .field("Duration", &IntroFlight::Duration, FieldRange::positive())
      .field("KeyCount", &IntroFlight::KeyCount, FieldRange::between(4, 200))
      .field("StartHeight", &IntroFlight::StartHeight)
      .field("LowHeight", &IntroFlight::LowHeight)
      .field("LookAhead", &IntroFlight::LookAhead, FieldRange::atLeast(0))
      .field("EndHeight", &IntroFlight::EndHeight)
      .field("EndBack", &IntroFlight::EndBack)
      .field("HandOverSeconds", &IntroFlight::HandOverSeconds, FieldRange::atLeast(0))
      .field("FieldOfView", &IntroFlight::FieldOfView, FieldRange::between(1, 179))
      .field("TitleSeconds", &IntroFlight::TitleSeconds, FieldRange::atLeast(0))
      .field("_title", &IntroFlight::_title)
      .field("Poses", &IntroFlight::Poses);
  // Each panel operation has its own name, so a button is bound directly to the one it needs. The
  // spelling "Disactivator" is part of the name a scene refers to.
  r.add<UIPanelManager>("UIPanelManager")
      .field("_uIGameOverPanel", &UIPanelManager::_uIGameOverPanel)
      .field("_uIPausePanel", &UIPanelManager::_uIPausePanel)
      .field("_cameraRotatorActivator", &UIPanelManager::_cameraRotatorActivator)
      .method("UIPausePanelActivator", &UIPanelManager::UIPausePanelActivator)
      .method("UIPausePanelDisactivator", &UIPanelManager::UIPausePanelDisactivator)
      .method("UIGameOverPanelActivator", &UIPanelManager::UIGameOverPanelActivator)
      .method("UIGameOverPanelDisactivator", &UIPanelManager::UIGameOverPanelDisactivator)
      .method("ExitGame", &UIPanelManager::ExitGame);
  // Nothing is left for the scene to set: the component finds the car below a fixed object and the
  // animator on its own object.
  r.add<PauseScale>("PauseScale");
  r.add<DisableOnPause>("DisableOnPause");
  r.add<DisableAfterTime>("DisableAfterTime")
      .field("_disableTime", &DisableAfterTime::_disableTime)
      .field("_failurePanel", &DisableAfterTime::_failurePanel);
  r.add<ItemDisable>("ItemDisable").field("_uIItemDisplay", &ItemDisable::_uIItemDisplay);
  // The label and the progress store are private members found by the component itself, so they
  // could not be registered from here.
  r.add<SkipText>("SkipText");
  // Continue relies on the build index and skip balance that start copied. Called before start, it
  // would find the defaults -1 and 0 and go to the main menu.
  r.add<SkipContiune>("SkipContiune").method("Continue", &SkipContiune::Continue);
  r.add<UIGameOverPanelSkipManager>("UIGameOverPanelSkipManager")
      .field("_skipButton", &UIGameOverPanelSkipManager::_skipButton)
      .field("_buttonsHolder", &UIGameOverPanelSkipManager::_buttonsHolder)
      .field("_checkpointButton", &UIGameOverPanelSkipManager::_checkpointButton);
  // The scene's amount counts only while the preference is missing. Changing it later has no
  // effect on a player whose store already holds the key.
  r.add<SkipManager>("SkipManager").field("_skipAmountLevels", &SkipManager::_skipAmountLevels);
  // The intro skip and the tutorial tips.
  r.add<SkipIntroManager>("SkipIntroManager")
      .field("_introCamera", &SkipIntroManager::_introCamera)
      .field("_skipIntroButton", &SkipIntroManager::_skipIntroButton)
      .field("_uI", &SkipIntroManager::_uI)
      .field("_timerManager", &SkipIntroManager::_timerManager)
      .method("SkipIntro", &SkipIntroManager::SkipIntro)
      .method("ResetTimer", &SkipIntroManager::ResetTimer);
  // The delay before the panel may be 0 but not negative.
  r.add<TutorialPauseManager>("TutorialPauseManager")
      .field("_uIObjects", &TutorialPauseManager::_uIObjects)
      .field("_skipIntroButton", &TutorialPauseManager::_skipIntroButton)
      .field("_timeOfTutorialPanelActivator", &TutorialPauseManager::_timeOfTutorialPanelActivator,
             FieldRange::atLeast(0))
      .field("_skipIntroManager", &TutorialPauseManager::_skipIntroManager);
  // The first field shares its name with the component class registered next. Here it means the
  // member of TutorialTrigger, not that type.
  r.add<TutorialTrigger>("TutorialTrigger")
      .field("TutorialPausePanel", &TutorialTrigger::TutorialPausePanel)
      .field("_tutorialTipText", &TutorialTrigger::_tutorialTipText)
      .field("_keyboardTipText", &TutorialTrigger::_keyboardTipText)
      .field("_gamepadTipText", &TutorialTrigger::_gamepadTipText)
      .field("_textTutorialPausePanel", &TutorialTrigger::_textTutorialPausePanel);
  r.add<TutorialPausePanel>("TutorialPausePanel")
      .field("_uIObjects", &TutorialPausePanel::_uIObjects)
      .field("_rb", &TutorialPausePanel::_rb)
      .method("Close", &TutorialPausePanel::Close);
  // Several camera fields differ only by a "new" prefix or a "zoom" suffix. Check each name
  // against its member when editing, since a swap between two fields of one type still compiles.
  r.add<TutoriaAutoSkipManager>("TutoriaAutoSkipManager")
      .field("_skipIntroManager", &TutoriaAutoSkipManager::_skipIntroManager)
      .field("_orbitCam1", &TutoriaAutoSkipManager::_orbitCam1)
      .field("_orbitCamLocked", &TutoriaAutoSkipManager::_orbitCamLocked)
      .field("_orbitCamLockedzoom", &TutoriaAutoSkipManager::_orbitCamLockedzoom)
      .field("_newOrbitCamLockedzoom", &TutoriaAutoSkipManager::_newOrbitCamLockedzoom)
      .field("_newOrbitCamLocked", &TutoriaAutoSkipManager::_newOrbitCamLocked)
      .field("_introCameraHolder", &TutoriaAutoSkipManager::_introCameraHolder)
      .field("_cameraPriorityManager", &TutoriaAutoSkipManager::_cameraPriorityManager)
      .method("CounterForCamDemoSkip", &TutoriaAutoSkipManager::CounterForCamDemoSkip);
  // The helper is local to this file and is called only here; without this call the level select,
  // the menu progress displays and MenuPanelTransition would stay unregistered.
  registerLevelSelectComponents(r);
}

}  // namespace cr
