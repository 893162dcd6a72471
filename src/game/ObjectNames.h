#pragma once
// Names of scene objects that components look up, and tags that carry meaning. A scene or template
// that builds one of these objects must use exactly this name; code and tests use the constant, so
// a rename is one edit here plus the content files.
#include <string_view>

namespace cr::names {

// Objects of every scene.
inline constexpr std::string_view MainLevelManager = "MainLevelManager";
inline constexpr std::string_view MainCamera = "Main Camera";
// The game's own leaderboard screen, which survives scene loads while it is open.
inline constexpr std::string_view LeaderboardScreen = "LeaderboardScreen";
// The menu's sign-in and cloud-save component and its leaderboard buttons' component.
inline constexpr std::string_view GPGSManager = "GPGSManager";
inline constexpr std::string_view LeaderBoardsManager = "LeaderBoardsManager";

// Objects of a level scene.
inline constexpr std::string_view SceneManager = "SceneManager";
inline constexpr std::string_view Player = "---------Player------------";
inline constexpr std::string_view GearBoxManager = "GearBoxManager";
inline constexpr std::string_view FinishLine = "FinishLine";
inline constexpr std::string_view TimerManager = "TimerManager";
inline constexpr std::string_view CheckpointManager = "CheckpointManager";
inline constexpr std::string_view CoinNew = "CoinNew";
inline constexpr std::string_view ExtraCoinManager = "ExtraCoinManager";
inline constexpr std::string_view CoinGetInfo = "CoinGetInfo";
inline constexpr std::string_view FinishPanelManager = "FinishPanelManager";
inline constexpr std::string_view UIPanelManager = "UIPanelManager";
inline constexpr std::string_view EngineAudio = "EngineAudio";
inline constexpr std::string_view BestLapTimeUI = "BestLapTimeUI";
inline constexpr std::string_view StickerHolder = "StickerHolder";
inline constexpr std::string_view Obstacles = "---------Obstacles--------";
// The level's bollard crusher: replaces a bollard the car drives over by its flattened copy.
inline constexpr std::string_view CarCrusherManager = "CarCrusherManager";
// The course of a level scene (floor, walls, racing line) and its checkpoint gates, named
// "CheckPoint1", "CheckPoint2", ... in the order they are passed.
inline constexpr std::string_view Course = "Course";
inline constexpr std::string_view CheckPointPrefix = "CheckPoint";
// The on-screen pedals of the player car's driving controls.
inline constexpr std::string_view Accelerator = "Accelerator";
inline constexpr std::string_view Brake = "Brake";
// The frame-rate display among the interface a panel hides: shown again only with "FPSCounter" on.
inline constexpr std::string_view FpsCounterDisplay = "FpsCounterDisplay";
inline constexpr std::string_view CoinGetText = "CoinGetText";
inline constexpr std::string_view CoinBonusTime = "CoinBonusTime";
inline constexpr std::string_view BackroundECTimer = "BackroundECTimer";
inline constexpr std::string_view Foreground = "Foreground";
inline constexpr std::string_view LeftConfetti = "LeftConfetti";
inline constexpr std::string_view RightConfetti = "RightConfetti";
// The level's cameras: the free orbit camera the player turns, the locked top-down camera and the
// locked camera that replaces it after the intro; the touch area that turns the free camera.
inline constexpr std::string_view FreeLookCamera = "FreeLookCamera";
inline constexpr std::string_view TopDownCamera = "TopDownCamera";
inline constexpr std::string_view TopDownCamera2 = "TopDownCamera2";
inline constexpr std::string_view CameraRotatorActivator = "CameraRotatorActivator";
inline constexpr std::string_view CameraPriorityManager = "CameraPriorityManager";
inline constexpr std::string_view CameraSaveManager = "CameraSaveManager";
inline constexpr std::string_view CameraInputChanger = "CameraInputChanger";
// The object holding the level's orbit cameras (CamerasController), and the second of them, which
// carries the intro director.
inline constexpr std::string_view Cameras = "Cameras";
inline constexpr std::string_view IntroCamera = "IntroCamera";
// The intro's skip button, the tutorial tip panel's text label (path below the panel) and its
// close button.
inline constexpr std::string_view SkipIntroButton = "SkipIntroButton";
inline constexpr std::string_view TutorialTipTextPath = "Card/TutorialTipText";
inline constexpr std::string_view TutorialCloseButton = "TutorialCloseButton";
inline constexpr std::string_view TutorialPausePanel = "TutorialPausePanel";
// The car object the level's cameras follow when the scene names none, and the player car's own.
inline constexpr std::string_view DefaultFollowedCar = "Car2";
inline constexpr std::string_view Car = "Car";

// Objects of the main menu.
inline constexpr std::string_view UnlockedLevelCounter = "UnlockedLevelCounter";
inline constexpr std::string_view TextDisplayManager = "TextDisplayManager";
inline constexpr std::string_view LvDisplayText = "LvDisplayText";
inline constexpr std::string_view GearBoxesUiDisplay = "GearBoxesUiDisplay";
inline constexpr std::string_view PedalsUiDisplay = "PedalsUiDisplay";
inline constexpr std::string_view SteeringWheelUiDisplay = "SteeringWheelUiDisplay";
inline constexpr std::string_view StickerUiDisplay = "StickerUiDisplay";
inline constexpr std::string_view PostProcessing = "PostProcessing";
// The settings panel (template MenuSettings) and the objects every scene carries for the settings
// (template SceneSettings); "SoundSource" is the sound object that survives scene loads.
inline constexpr std::string_view SettingsButton = "SettingsButton";
inline constexpr std::string_view SettingsPanel = "SettingsPanel";
inline constexpr std::string_view QualityDropdown = "QualityDropdown";
inline constexpr std::string_view VolumeSlider = "VolumeSlider";
inline constexpr std::string_view MuteToggle = "MuteToggle";
inline constexpr std::string_view VibrationToggle = "VibrationToggle";
inline constexpr std::string_view PostProcessingToggle = "PostProcessingToggle";
inline constexpr std::string_view FpsToggle = "FpsToggle";
inline constexpr std::string_view PostProcessVolume = "PostProcessVolume";
inline constexpr std::string_view SoundSource = "SoundSource";
// The level's pause panel (template LevelPanels), which also opens the settings.
inline constexpr std::string_view PausePanel = "PausePanel";
inline constexpr std::string_view RewardedAdCounterManager = "RewardedAdCounterManager";
// The prize advert's button, which the cool-down turns off while it runs.
inline constexpr std::string_view RewardedAdButton = "RewardedAdButton";
inline constexpr std::string_view UIAdNoWebConection = "UIAdNoWebConection";
// The banner advert of a scene (BannerAdd), which the banner switches look up.
inline constexpr std::string_view BannerAddExample = "BannerAddExample";
// The no-network notice's confirm button (below "UIAdNoWebConection"), which the autopilot taps.
inline constexpr std::string_view AdNoWebConfirmButton = "AdNoWebConfirmButton";

// Children of every room shell template (LivingRoom, Kitchen, ...) that a course overrides to fit
// the room around it.
inline constexpr std::string_view RoomFloor = "Floor";
inline constexpr std::string_view RoomWallN = "WallN";
inline constexpr std::string_view RoomWallS = "WallS";
inline constexpr std::string_view RoomWallE = "WallE";
inline constexpr std::string_view RoomWallW = "WallW";

// Scenes.
inline constexpr std::string_view MainMenuScene = "MainMenu1";

// Tags.
inline constexpr std::string_view PlayerTag = "Player";
inline constexpr std::string_view BollardTag = "Bollard";
inline constexpr std::string_view SoundTag = "Sound";
inline constexpr std::string_view FrontWheelTag = "WheelMeshColliderFW";
inline constexpr std::string_view RearWheelTag = "WheelMeshColliderRW";

}  // namespace cr::names
