// The settings panel of the real main menu: each choice is stored, applied at once, and applied
// again by a new run of the app on the same preferences.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ObjectNames.h"
#include "platform/audio/Audio.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiWidgets.h"
#include "settings/SoundSourceDontDestroy.h"
#include "support/SettingsGame.h"

namespace cr {
namespace {

using test::SettingsGame;

// Plays the settings through timed clicks, keys and gamepad buttons in a running game, then
// compares the widgets, the stored preferences and the things they control, such as the mixer, the
// camera and the quality level. A script line gives a time, an action and a target; until runs the
// game past those times, and frames runs a few more frames. Calling start again on the same
// SettingsGame begins a new run on the same preferences, which is how the tests check that a
// choice lasts. Objects are looked up again after each restart.
constexpr const char* kOpenSettings = "0.5 click @SettingsButton\n";

// Reads the mixer rather than the slider, so a test sees the volume that was applied and not just
// the one shown.
float masterDb(SettingsGame& g) {
  return g.game->assets().get<AudioMixer>(AudioMixer::kMainMixerName)->masterVolumeDb();
}

// The volume is reached through its parent, so it is found even while switched off. A mismatch is
// reported here, but the camera's flag is still returned.
bool postProcessingShown(SettingsGame& g) {
  GameObject* volume = g.world().find(names::PostProcessing)->findChild(names::PostProcessVolume);
  Camera* cam = g.find<Camera>(names::MainCamera);
  EXPECT_EQ(volume->activeSelf(), cam->postProcessing) << "the volume and the camera disagree";
  return cam->postProcessing;
}

// The display counts as shown when the world can find its object; with the setting off the lookup
// gives null.
bool fpsShown(SettingsGame& g) { return g.world().find(names::FpsCounterDisplay) != nullptr; }

TEST(SettingsPanel, FirstLaunchShowsTheDefaultsAndWritesPostProcessingOff) {
  SettingsGame g;
  ASSERT_TRUE(g.start(kOpenSettings));
  g.until(1.0);
  EXPECT_FLOAT_EQ(g.find<Slider>(names::VolumeSlider)->value, 1.f);
  EXPECT_FLOAT_EQ(masterDb(g), 0.f);
  EXPECT_FALSE(g.find<Toggle>(names::MuteToggle)->isOn);
  EXPECT_FALSE(g.find<Toggle>(names::VibrationToggle)->isOn);
  EXPECT_FALSE(g.find<Toggle>(names::FpsToggle)->isOn);
  EXPECT_FALSE(g.find<Toggle>(names::PostProcessingToggle)->isOn);
  EXPECT_FALSE(fpsShown(g));
  EXPECT_FALSE(postProcessingShown(g));
  // A 0 from getInt alone would not prove that anything was written, so the key itself is checked
  // first.
  EXPECT_TRUE(g.prefs().hasKey("PostProcessing"));
  EXPECT_EQ(g.prefs().getInt("PostProcessing"), 0);
  // Compared with the running level instead of a fixed number, so the test does not depend on
  // which quality is the default.
  EXPECT_EQ(g.find<Dropdown>(names::QualityDropdown)->value, QualitySettings::of(g.world())->qualityLevel());
}

TEST(SettingsPanel, ChoicesApplyAtOnceAndAgainAfterARestart) {
  SettingsGame g;
  // The order matters for the quality: Item0 belongs to the dropdown's list, so the dropdown has
  // to be clicked open first.
  ASSERT_TRUE(g.start(std::string(kOpenSettings) + "1.0 click @FpsToggle\n"
                                                   "1.2 click @PostProcessingToggle\n"
                                                   "1.4 click @VibrationToggle\n"
                                                   "1.6 click @QualityDropdown\n"
                                                   "1.8 click @Item0\n"
                                                   "2.0 click @VolumeSlider\n"));  // the slider's middle: 0.5
  g.until(2.3);
  EXPECT_TRUE(fpsShown(g));
  EXPECT_TRUE(postProcessingShown(g));
  EXPECT_EQ(QualitySettings::of(g.world())->qualityLevel(), 0);
  EXPECT_NEAR(masterDb(g), 30.f * std::log10(0.5f), 0.01f);  // -9.03 dB
  EXPECT_EQ(g.prefs().getInt("VibrationSettings"), 1);

  // A new run, the panel not opened: the scene's own components apply the stored choices.
  ASSERT_TRUE(g.start());
  g.frames(3);
  EXPECT_TRUE(fpsShown(g));
  EXPECT_TRUE(postProcessingShown(g));
  EXPECT_EQ(QualitySettings::of(g.world())->qualityLevel(), 0);
  EXPECT_EQ(QualitySettings::of(g.world())->levels()[0].shadowMapSize, 0);
  EXPECT_NEAR(masterDb(g), -9.03f, 0.01f);

  // And the panel shows them.
  ASSERT_TRUE(g.start(kOpenSettings));
  g.until(1.0);
  EXPECT_TRUE(g.find<Toggle>(names::FpsToggle)->isOn);
  EXPECT_TRUE(g.find<Toggle>(names::PostProcessingToggle)->isOn);
  EXPECT_TRUE(g.find<Toggle>(names::VibrationToggle)->isOn);
  EXPECT_EQ(g.find<Dropdown>(names::QualityDropdown)->value, 0);
  EXPECT_FLOAT_EQ(g.find<Slider>(names::VolumeSlider)->value, 0.5f);
}

// Color channels run from 0 to 1 and are scaled to 0-255; a tolerance of 0.5 accepts only values
// that round to the expected number. Alpha is not compared.
void expectColor(const Color& c, int r, int gr, int b) {
  EXPECT_NEAR(c.r * 255, r, 0.5);
  EXPECT_NEAR(c.g * 255, gr, 0.5);
  EXPECT_NEAR(c.b * 255, b, 0.5);
}

TEST(SettingsPanel, MuteSilencesAtOnceAndTheSoundObjectsAfterARestart) {
  SettingsGame g;
  ASSERT_TRUE(g.start(std::string(kOpenSettings) + "1.0 click @MuteToggle\n"));
  g.until(1.3);
  auto* slider = g.find<Slider>(names::VolumeSlider);
  EXPECT_FLOAT_EQ(slider->value, 0.f);
  EXPECT_FALSE(slider->interactable);
  expectColor(slider->handleRect->gameObject().getComponent<Image>()->color, 140, 140, 140);
  // An upper bound rather than an exact value, because the volume curve gives minus infinity for a
  // slider at 0.
  EXPECT_LE(masterDb(g), -80.f);
  EXPECT_TRUE(g.find<AudioSource>(names::SoundSource)->mute);
  EXPECT_EQ(g.prefs().getInt("MuteCounter"), 1);

  // The click comes at 1.0, so stopping at 0.8 shows the stored mute as restored, and running on
  // to 1.3 shows the unmuting.
  ASSERT_TRUE(g.start(std::string(kOpenSettings) + "1.0 click @MuteToggle\n"));
  g.until(0.8);
  EXPECT_TRUE(g.find<Toggle>(names::MuteToggle)->isOn);
  EXPECT_FALSE(g.find<Slider>(names::VolumeSlider)->interactable);
  EXPECT_LE(masterDb(g), -80.f);
  auto sounds = g.world().findAllWithTag(names::SoundTag);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(sounds.empty());
  for (GameObject* o : sounds) EXPECT_TRUE(o->getComponent<AudioSource>()->mute) << o->name();

  // Unmuting gives the slider 0.5, not the volume it had before muting.
  g.until(1.3);
  // The slider found earlier belongs to the first run, so this run's own is fetched.
  slider = g.find<Slider>(names::VolumeSlider);
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  EXPECT_TRUE(slider->interactable);
  expectColor(slider->handleRect->gameObject().getComponent<Image>()->color, 11, 21, 30);
  EXPECT_FALSE(g.find<AudioSource>(names::SoundSource)->mute);
  EXPECT_NEAR(masterDb(g), -9.03f, 0.01f);
}

TEST(SettingsPanel, AStoredPostProcessingValueOtherThanZeroOrOneChangesNothing) {
  SettingsGame g;
  // make prepares the game without starting it, so the odd value is already stored when the
  // scene's components read it.
  g.make(kOpenSettings);
  g.prefs().setInt("PostProcessing", 2);
  ASSERT_TRUE(g.game->start());
  g.until(1.0);
  EXPECT_FALSE(g.find<Toggle>(names::PostProcessingToggle)->isOn);
  // The value stays 2: the default of 0 is written on a first launch, not over a value that is
  // already there.
  EXPECT_EQ(g.prefs().getInt("PostProcessing"), 2);
  EXPECT_TRUE(g.find<Camera>(names::MainCamera)->postProcessing) << "the scene's own setting stays";
}

TEST(SettingsPanel, TheSurvivingSoundObjectIsTheFirstOne) {
  SettingsGame g;
  ASSERT_TRUE(g.start());
  g.frames(2);
  SoundSourceDontDestroy* first = SoundSourceDontDestroy::Instance();
  ASSERT_NE(first, nullptr);
  // Loading the menu again must not leave a second sound object beside the surviving one: Instance
  // stays the same pointer and the count stays 1.
  g.world().loadScene(std::string(names::MainMenuScene));
  g.frames(3);
  EXPECT_EQ(SoundSourceDontDestroy::Instance(), first);
  EXPECT_EQ(g.world().findObjectsOfType<SoundSourceDontDestroy>().size(), 1u);
}

TEST(SettingsPanel, KeyboardOpensTheSettingsPicksAQualityAndGoesBack) {
  SettingsGame g;
  ASSERT_TRUE(g.start());
  g.frames(2);
  UiNavigator* nav = UiNavigator::of(g.world());
  ASSERT_NE(nav, nullptr);
  // Tab walks the home screen's widgets in reading order until it reaches the Settings button.
  for (int i = 0; i < 30; ++i) {
    // Focus may be null before the first Tab. The check comes before the key press, so the loop
    // stops with the button still focused; 30 presses is only a bound against looping forever.
    Selectable* f = nav->focused(g.world());
    if (f && f->gameObject().name() == names::SettingsButton) break;
    g.key("tab");
  }
  Selectable* f = nav->focused(g.world());
  ASSERT_TRUE(f && f->gameObject().name() == names::SettingsButton);
  EXPECT_TRUE(nav->markerShown());
  g.key("return");
  g.frames(20);
  ASSERT_NE(g.world().find(names::SettingsPanel), nullptr);

  // The panel covers the home screen: the first arrow focuses its top widget, the quality.
  g.key("down");
  auto* dropdown = g.find<Dropdown>(names::QualityDropdown);
  ASSERT_EQ(nav->focused(g.world()), dropdown);
  const int before = dropdown->value;
  // Down must have an item to move to, since the test expects before + 1: starting from 1, the
  // choice becomes 2.
  ASSERT_LT(before, 2);
  g.key("return");
  ASSERT_TRUE(dropdown->expanded());
  // The open list starts on the current choice, so one Down and Return pick the next one. Closing
  // the list hands the focus back to the dropdown, and the Down presses after it rely on that.
  EXPECT_EQ(nav->focused(g.world()), dropdown->item(before));
  g.key("down");
  g.key("return");
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_EQ(dropdown->value, before + 1);
  EXPECT_EQ(QualitySettings::of(g.world())->qualityLevel(), before + 1);
  EXPECT_EQ(g.prefs().getInt("QualityLevel"), before + 1);
  EXPECT_EQ(nav->focused(g.world()), dropdown);

  // Down again moves to the ghost choice, then to the volume slider, whose value the arrows step.
  g.key("down");
  EXPECT_EQ(nav->focused(g.world()), g.find<Dropdown>("GhostDropdown"));
  g.key("down");
  auto* slider = g.find<Slider>(names::VolumeSlider);
  ASSERT_EQ(nav->focused(g.world()), slider);
  // One arrow press is a step of 0.1, here from the default 1.0 to 0.9.
  g.key("left");
  EXPECT_NEAR(slider->value, 0.9f, 1e-5);

  // Escape presses the panel's Back button: the panel slides out and closes.
  g.key("escape");
  g.frames(20);
  EXPECT_EQ(g.world().find(names::SettingsPanel), nullptr);
}

TEST(SettingsPanel, EscapeClosesAnOpenDropdownListFirst) {
  SettingsGame g;
  ASSERT_TRUE(g.start(std::string(kOpenSettings) + "1.0 click @QualityDropdown\n"));
  g.until(1.2);
  auto* dropdown = g.find<Dropdown>(names::QualityDropdown);
  ASSERT_TRUE(dropdown->expanded());
  const int value = dropdown->value;
  g.key("escape");
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_EQ(dropdown->value, value);
  // The same 20 frames in which the panel closes in the other tests, so a close started by this
  // Escape would show up here.
  g.frames(20);
  EXPECT_NE(g.world().find(names::SettingsPanel), nullptr) << "one Escape, one step back";
}

TEST(SettingsPanel, TheGamepadTogglesAndGoesBackLikeTheKeyboard) {
  SettingsGame g;
  ASSERT_TRUE(g.start(kOpenSettings));
  g.until(1.0);
  UiNavigator* nav = UiNavigator::of(g.world());
  // The first press only makes the focus visible, so reaching the fourth widget takes four
  // presses, not three. After that, "a" acts as Return and "b" as Escape.
  g.pad("dpdown");  // shows the focus on the panel's top widget
  g.pad("dpdown");  // the ghost choice
  g.pad("dpdown");  // the volume slider
  g.pad("dpdown");  // the mute row
  auto* mute = g.find<Toggle>(names::MuteToggle);
  ASSERT_EQ(nav->focused(g.world()), mute);
  g.pad("a");
  EXPECT_TRUE(mute->isOn);
  EXPECT_EQ(g.prefs().getInt("MuteCounter"), 1);
  g.pad("b");
  g.frames(20);
  EXPECT_EQ(g.world().find(names::SettingsPanel), nullptr);
}

TEST(SettingsPanel, AnOpenDropdownListGoesWithItsScene) {
  SettingsGame g;
  ASSERT_TRUE(g.start(std::string(kOpenSettings) + "1.0 click @QualityDropdown\n"));
  g.until(1.2);
  ASSERT_TRUE(g.find<Dropdown>(names::QualityDropdown)->expanded());
  // The scene is replaced while the list is still open. Both the list and its blocker must go, or
  // they would linger over the new menu; finding the Settings button confirms that the menu is
  // back.
  g.world().loadScene(std::string(names::MainMenuScene));
  g.frames(3);
  EXPECT_EQ(g.world().find(Dropdown::kListName), nullptr);
  EXPECT_EQ(g.world().find(Dropdown::kBlockerName), nullptr);
  EXPECT_NE(g.world().find(names::SettingsButton), nullptr);
}

TEST(SettingsPanel, InALevelEscapeClosesTheSettingsBeforeThePausePanel) {
  SettingsGame g;
  // The first Escape opens the pause panel, whose Settings button is then clicked, so two panels
  // are stacked.
  ASSERT_TRUE(g.start("1.0 key press escape\n1.5 click @SettingsButton\n", "LevelEasy2"));
  g.until(2.0);
  // The pointer is taken while the panel is open and kept, so its state can still be read after
  // the second Escape hides it.
  GameObject* pause = g.world().find(names::PausePanel);
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(g.world().find(names::SettingsPanel), nullptr);
  g.key("escape");
  g.frames(20);
  EXPECT_EQ(g.world().find(names::SettingsPanel), nullptr);
  EXPECT_TRUE(pause->activeInHierarchy()) << "the pause panel stays open under the closed settings";
  g.key("escape");
  g.frames(5);
  EXPECT_FALSE(pause->activeInHierarchy());
}

}  // namespace
}  // namespace cr
