// The player-name question of the interactive sign-in, in the real game on the menu with the
// local provider on a temporary data folder.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/GameServicesSetup.h"
#include "online/PlayerNamePrompt.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/Clock.h"
#include "platform/sqlite/LocalGameServices.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "support/TempDir.h"

namespace cr {
namespace {

class PlayerNamePromptTest : public ::testing::Test {
 public:
  void SetUp() override {
    GameOptions o;
    o.dataDir = data.path();
    o.memoryPrefs = true;
    o.offline = true;  // the menu's own sign-in stays out of the way; the provider below is online
    o.culture = "invariant";
    game = std::make_unique<Game>(o);
    ASSERT_TRUE(game->start());
    openProvider();
  }
  void TearDown() override {
    if (game) game->world().services().gameServices = nullptr;
  }

  void openProvider() {
    if (game) game->world().services().gameServices = nullptr;
    services = createLocalGameServices(data.path(), clock);
    installPlayerNamePrompt(*services, game->world());
    game->world().services().gameServices = services.get();
  }

  // An interactive sign-in, answered by the frames of the game (at most 10 s of them).
  std::optional<SignInStatus> signIn(const std::function<void()>& whilePrompting) {
    std::optional<SignInStatus> got;
    services->authenticate(false, [&](SignInStatus s) { got = s; });
    for (int i = 0; i < 600 && !got; ++i) {
      frame();
      if (prompt() && prompt()->isOpen() && whilePrompting) {
        ++promptsSeen;
        whilePrompting();
      }
    }
    return got;
  }

  void frame() {
    services->waitUntilIdle();
    game->frame(1.f / 60.f);
  }
  PlayerNamePrompt* prompt() { return game->world().findObjectOfType<PlayerNamePrompt>(true); }
  void type(const std::string& text) { game->world().input().push({InputEvent::Kind::Text, 0, {}, text, 0}); }
  void key(const std::string& name) {
    game->world().input().push({InputEvent::Kind::KeyDown, 0, {}, name, 1});
    frame();
    game->world().input().push({InputEvent::Kind::KeyUp, 0, {}, name, 0});
  }
  GameObject* part(const std::string& path) {
    GameObject* root = game->world().find(PlayerNamePrompt::kTemplateName);
    return root ? root->findByPath(path) : nullptr;
  }

  test::TempDir data;
  SystemClock clock;
  std::unique_ptr<Game> game;
  std::unique_ptr<LocalGameServices> services;
  int promptsSeen = 0;
};

TEST_F(PlayerNamePromptTest, TheTypedNameSignsInAndTheNextSignInUsesTheProfileWithoutAsking) {
  const std::string suggested = LocalGameServices::defaultPlayerName();
  std::optional<SignInStatus> got = signIn([&] {
    if (promptsSeen > 1) return;
    // The field shows the suggestion first, selected: Backspace clears it; then the player types,
    // erases a character and types on.
    GameObject* panel = part("NamePanel");
    ASSERT_TRUE(panel && panel->activeSelf());
    EXPECT_EQ(prompt()->name(), suggested);
    EXPECT_NE(prompt()->_nameText->text.find(suggested), std::string::npos) << prompt()->_nameText->text;
    type(std::string(suggested.size(), '\b'));
    frame();
    type("Zo");
    frame();
    type("\b\u00e9 K");  // the "o" goes; a two-byte letter arrives whole
    frame();
    EXPECT_EQ(prompt()->name(), "Z\u00e9 K");
    key("return");
  });
  ASSERT_EQ(got, std::optional<SignInStatus>(SignInStatus::Success));
  EXPECT_EQ(services->playerName(), "Z\u00e9 K");
  EXPECT_FALSE(part("NamePanel")->activeSelf());

  // A later run: the stored profile signs in; the question is not asked again.
  openProvider();
  promptsSeen = 0;
  EXPECT_EQ(signIn([] {}), std::optional<SignInStatus>(SignInStatus::Success));
  EXPECT_EQ(promptsSeen, 0);
  EXPECT_EQ(services->playerName(), "Z\u00e9 K");
}

TEST_F(PlayerNamePromptTest, CancelOrEscapeIsAFailedSignIn) {
  const std::pair<const char*, std::function<void(PlayerNamePromptTest&)>> ways[] = {
      {"Cancel button",
       [](PlayerNamePromptTest& t) { t.part("NamePanel/Card/CancelButton")->getComponent<Button>()->press(); }},
      {"Escape", [](PlayerNamePromptTest& t) { t.key("escape"); }},
  };
  for (const auto& [how, cancel] : ways) {
    promptsSeen = 0;
    std::optional<SignInStatus> got = signIn([&, cancel = cancel] {
      if (promptsSeen == 1) cancel(*this);
    });
    EXPECT_EQ(got, std::optional<SignInStatus>(SignInStatus::Canceled)) << how;
    EXPECT_FALSE(services->isAuthenticated()) << how;
    EXPECT_FALSE(part("NamePanel")->activeSelf()) << how;
  }
  // OK with the suggestion as it stands.
  promptsSeen = 0;
  EXPECT_EQ(signIn([&] {
              if (promptsSeen == 1) part("NamePanel/Card/OkButton")->getComponent<Button>()->press();
            }),
            std::optional<SignInStatus>(SignInStatus::Success));
  EXPECT_EQ(services->playerName(), LocalGameServices::defaultPlayerName());
}

TEST_F(PlayerNamePromptTest, TheFieldKeepsWhatAProfileCanHoldAndNoControlCharacters) {
  std::optional<std::optional<std::string>> answered;
  PlayerNamePrompt::ask(game->world(), "Suggested\t", [&](std::optional<std::string> n) { answered = n; });
  ASSERT_TRUE(prompt() && prompt()->isOpen());
  EXPECT_EQ(prompt()->name(), "Suggested");
  type(std::string(31, 'x'));  // the selected suggestion gives way to what is typed
  frame();
  EXPECT_EQ(prompt()->name(), std::string(31, 'x'));
  type("\u00e9y");  // the two-byte letter would pass 32 bytes: left out, never cut in half
  frame();
  EXPECT_EQ(prompt()->name(), std::string(31, 'x') + "y");
  type("z");
  frame();
  EXPECT_EQ(prompt()->name().size(), PlayerNamePrompt::kMaxNameBytes);
  // A second question answers the first one nullopt; the new one starts from its own suggestion.
  PlayerNamePrompt::ask(game->world(), "Ann", [](std::optional<std::string>) {});
  ASSERT_TRUE(answered.has_value());
  EXPECT_FALSE(answered->has_value());
  EXPECT_EQ(prompt()->name(), "Ann");
}

}  // namespace
}  // namespace cr
