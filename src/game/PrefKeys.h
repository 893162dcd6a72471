#pragma once
// Every key the game keeps in the preference store. The store outlives versions of the game on a
// player's device, so a key's text never changes. Game code names a key only through these
// constants (a new key is added here first); most tests spell the texts out, so a changed text
// fails them. Values are int unless noted; who creates a key with which value is said where it is
// written.
#include <string>
#include <string_view>

namespace cr::keys {

// Level flow and level select.
inline constexpr std::string_view ActualScene = "ActualScene";  // string: scene the continue button opens
// "Button" + difficulty + "Pressed" (string holding a decimal level number): the level of that
// difficulty the level select preselects.
inline std::string buttonPressed(std::string_view difficulty) { return "Button" + std::string(difficulty) + "Pressed"; }
inline constexpr std::string_view ButtonUltraHardPressed = "ButtonUltraHardPressed";
// The difficulty's own name ("Easy" ... "UltraHard"): the highest level number reached in it.
inline std::string_view highestLevelReached(std::string_view difficulty) { return difficulty; }
inline constexpr std::string_view LastLvWrapperPos = "LastLvWrapperPos";  // float: level list offset
inline constexpr std::string_view SkipLevel = "SkipLevel";
// Gates of the menu's test level buttons.
inline constexpr std::string_view LevelEasy1 = "LevelEasy1";
inline constexpr std::string_view LevelEasy2 = "LevelEasy2";

// Advert pacing (owned by AdPacing).
inline constexpr std::string_view RestartsToAd = "RestartsToAd";      // level starts left before an interstitial
inline constexpr std::string_view InterstitialAd = "InterstitialAd";  // 1: an interstitial is due
// The reward cool-down.
inline constexpr std::string_view CounterDownActive = "CounterDownActive";
inline constexpr std::string_view CounterDownTime = "CounterDownTime";  // string: local date and time
inline constexpr std::string_view LastDate = "LastDate";                // string: "yyyyMMdd" of the first start

// Tutorial, cloud save, cameras.
inline constexpr std::string_view CamDemoSkip = "1EasyCamDemoSkip";
inline constexpr std::string_view LastSaveDate = "LastSaveDate";  // string
inline constexpr std::string_view XAxis = "_m_XAxis";             // float: free camera's orbit angle at pause
inline constexpr std::string_view YAxis = "_m_YAxis";             // float

// Settings.
inline constexpr std::string_view VibrationSettings = "VibrationSettings";  // 1: vibration off
inline constexpr std::string_view FPSCounter = "FPSCounter";
inline constexpr std::string_view MuteCounter = "MuteCounter";
inline constexpr std::string_view VolumeSlider = "VolumeSlider";  // float, 1 when missing
inline constexpr std::string_view PostProcessing = "PostProcessing";
inline constexpr std::string_view QualityLevel = "QualityLevel";
// The ghost a level shows: 0 none, 1 the player's best run (also when unset), 2 the shipped medal run.
inline constexpr std::string_view GhostMode = "GhostMode";

// Shop: the item in view and the equipped item, per kind; the sticker's switch on the car.
inline constexpr std::string_view GearBoxesSelected = "GearBoxesSelected";
inline constexpr std::string_view PedalsSelected = "PedalsSelected";
inline constexpr std::string_view SteeringWheelSelected = "SteeringWheelSelected";
inline constexpr std::string_view StickerSelected = "StickerSelected";
inline constexpr std::string_view GearBoxesEquiped = "GearBoxesEquiped";
inline constexpr std::string_view PedalsEquiped = "PedalsEquiped";
inline constexpr std::string_view SteeringWheelEquiped = "SteeringWheelEquiped";
inline constexpr std::string_view StickerEquiped = "StickerEquiped";
inline constexpr std::string_view StickerDisplay = "StickerDisplay";  // 1: the sticker on the car is hidden

}  // namespace cr::keys
