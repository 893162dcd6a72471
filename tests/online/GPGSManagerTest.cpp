#include "online/GPGSManager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveConfirmationDate.h"
#include "support/StoreWorld.h"

namespace cr {
namespace {

// A menu with the progress store, the three cloud panels (waiting shown, as the save and load
// buttons leave it), the last-save label, and a GPGSManager added when the test is ready.
struct CloudMenu : testutil::StoreWorld {
  ManualClock clock{{2026, 3, 5, 14, 7, 0, 0}};
  MainLevelManager* store = nullptr;
  GameObject* waiting = nullptr;
  GameObject* success = nullptr;
  GameObject* failure = nullptr;
  Text* dateLabel = nullptr;

  explicit CloudMenu(const char* culture = "en-US") {
    world.services().clock = &clock;
    world.services().culture = Culture::byName(culture);
    GameObject* s = world.createObject(std::string(names::MainLevelManager));
    world.dontDestroyOnLoad(s);
    store = s->addComponent<MainLevelManager>();
    scenes[std::string(names::MainMenuScene)] = [](World&) {};
    waiting = world.createObject("WaitingPanel");
    success = world.createObject("SuccessPanel");
    success->setActive(false);
    failure = world.createObject("FailurePanel");
    failure->setActive(false);
    // The panels outlive the scene a load brings, so a test can still ask what they show.
    for (GameObject* panel : {waiting, success, failure}) world.dontDestroyOnLoad(panel);
    GameObject* label = world.createObject("LastSaveDate");
    dateLabel = label->addComponent<Text>();
    dateLabel->text = "No cloud save yet";
    label->addComponent<SaveConfirmationDate>()->_lastSaveDate = dateLabel;
  }
  // The platform's state, and what its next sign-in answers.
  void signedIn(bool on) {
    services.setSignedIn(on);
    services.nextSignIn = on ? SignInStatus::Success : SignInStatus::InternalError;
  }
  GPGSManager* addManager() {
    auto* m = world.createObject(std::string(names::GPGSManager))->addComponent<GPGSManager>();
    m->_waitingPanel = waiting;
    m->_successPanel = success;
    m->_failurePanel = failure;
    return m;
  }
  void frames(int n = 3) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::string panels() const {
    return std::string(waiting->activeSelf() ? "W" : "-") + (success->activeSelf() ? "S" : "-") +
           (failure->activeSelf() ? "F" : "-");
  }
};

// Progress touching every kind of field the cloud string carries.
void makeProgress(MainLevelManager& m) {
  m.EasyLevels.set(5, 1);
  m.UltraHardLevels.set(42, 1);
  m.MediumLevelsExtraCoins.set(7, true);
  m.Stickers.set(35, true);
  m.GearBoxes.set(6, true);
  m.Coins = 1234;
  m.SkipsAmount = 3;
  m.AdsDisabled = true;
  m.EasyRecords.set(3, 12.5f);
  m.VeryHardRecords.set(10, 61.25f);
}

TEST(GPGSManager, SignsInSilentlyOncePerRun) {
  CloudMenu w;
  w.services.nextSignIn = SignInStatus::Success;
  LogCapture log;
  w.addManager();
  w.frames();
  EXPECT_EQ(w.services.signInRequests, 1);
  EXPECT_TRUE(w.services.silentLast);
  EXPECT_EQ(w.services.activations, 1);
  EXPECT_FALSE(w.store->FirstStart);
  EXPECT_EQ(log.count("Play Game Service Works"), 1);

  w.addManager();  // the next scene's copy
  w.frames();
  EXPECT_EQ(w.services.signInRequests, 1);
}

// A failed silent sign-in: one interactive retry while a network is there; without one, no retry
// and the run's next GPGSManager signs in silently again.
TEST(GPGSManager, FailedSignInRetriesOnceOnlineAndNextManagerTriesAgainOffline) {
  struct Case {
    bool online;
    int requestsAfterFirst;   // sign-in requests once the first manager has given up
    bool firstStartAfter;     // FirstStart once it has
    int requestsAfterSecond;  // after a second manager has come and gone through the same
  };
  const Case cases[] = {
      {false, 1, true, 2},  // no network: no interactive retry; the next manager tries
      {true, 2, false, 2},  // interactive retry used, then this run has tried
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.online ? "online" : "offline");
    CloudMenu w;
    w.network.online = c.online;
    LogCapture log;
    w.addManager();
    w.frames(5);
    EXPECT_EQ(w.services.signInRequests, c.requestsAfterFirst);
    EXPECT_EQ(w.store->FirstStart, c.firstStartAfter);
    EXPECT_EQ(log.count("Play Game Service Not workking at all!!!!"), c.requestsAfterFirst);
    EXPECT_EQ(w.services.silentLast, !c.online) << "a retry is interactive";
    w.addManager();
    w.frames(5);
    EXPECT_EQ(w.services.signInRequests, c.requestsAfterSecond);
  }
}

TEST(GPGSManager, SignInButtonIgnoresTheUsedRetryAndDoesNotActivate) {
  CloudMenu w;
  GPGSManager* m = w.addManager();
  w.frames(5);  // silent and interactive attempts both failed
  ASSERT_EQ(m->_amountOfAuthetincationManualy, 0);
  const int activations = w.services.activations;
  w.services.nextSignIn = SignInStatus::Success;
  m->LoginBtnClicked();
  w.frames();
  EXPECT_EQ(w.services.signInRequests, 3);
  EXPECT_FALSE(w.services.silentLast);
  EXPECT_EQ(w.services.activations, activations);
  EXPECT_TRUE(w.services.isAuthenticated());
}

TEST(GPGSManager, CloudSaveThenLoadIntoAFreshStoreRestoresTheWholeProgress) {
  CloudMenu from;
  from.services.nextSignIn = SignInStatus::Success;
  GPGSManager* saver = from.addManager();
  from.frames();
  makeProgress(*from.store);
  saver->OpenSave(true);
  from.frames();
  EXPECT_EQ(from.panels(), "-S-");
  EXPECT_EQ(from.prefs.getString("LastSaveDate"), "05/03/2026 02:07 PM");
  EXPECT_EQ(from.dateLabel->text, "Last Save on this device: 05/03/2026 02:07 PM") << "the label shows the new save";
  EXPECT_EQ(from.services.descriptions[kCloudSnapshotName], "Game Updated at: 3/5/2026 2:07:00 PM");
  const std::vector<uint8_t>& bytes = from.services.snapshots[kCloudSnapshotName];
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), saver->GetSaveString());

  CloudMenu to;  // another data folder and store: a fresh install
  to.services.nextSignIn = SignInStatus::Success;
  to.services.snapshots = from.services.snapshots;
  GPGSManager* loader = to.addManager();
  to.frames();
  ASSERT_NE(to.store->toPlayerData(), from.store->toPlayerData());
  loader->OpenSave(false);
  to.frames();
  EXPECT_EQ(to.world.activeSceneName(), names::MainMenuScene);
  EXPECT_EQ(to.store->toPlayerData(), from.store->toPlayerData());
  EXPECT_EQ(to.panels(), "W--") << "a load changes no panel: the scene load replaces the screen";
  EXPECT_FALSE(to.prefs.hasKey("LastSaveDate"));

  // A cloud copy with a balance the game never holds is refused whole: failure panel, store kept.
  CloudMenu bad;
  bad.services.nextSignIn = SignInStatus::Success;
  std::string text = saver->GetSaveString();
  const std::string coins = "|" + std::to_string(from.store->Coins) + "|";
  text.replace(text.find(coins), coins.size(), "|-5|");
  bad.services.snapshots[kCloudSnapshotName] = std::vector<uint8_t>(text.begin(), text.end());
  GPGSManager* refuser = bad.addManager();
  bad.frames();
  const PlayerData kept = bad.store->toPlayerData();
  LogCapture log;
  refuser->OpenSave(false);
  bad.frames();
  EXPECT_TRUE(log.contains("rejected: Coins is -5"));
  EXPECT_EQ(bad.panels(), "--F");
  EXPECT_EQ(bad.store->toPlayerData(), kept);
  EXPECT_FALSE(bad.world.sceneLoadPending());
}

// The date key is written in the device culture: its separators and AM/PM designator.
TEST(GPGSManager, LastSaveDateFollowsTheCulture) {
  const std::pair<const char*, const char*> cases[] = {
      {"en-US", "05/03/2026 02:07 PM"}, {"de-DE", "05.03.2026 02:07 nachm."}, {"invariant", "05/03/2026 02:07 PM"}};
  for (const auto& [culture, expected] : cases) {
    CloudMenu w(culture);
    w.signedIn(true);
    w.addManager()->OpenSave(true);
    w.frames();
    EXPECT_EQ(w.prefs.getString("LastSaveDate"), expected) << culture;
  }
}

// What each failing step leaves on screen, and that nothing else changes.
TEST(GPGSManager, FailedStepsShowTheirPanelsAndChangeNoProgress) {
  enum class Fail { SignedOut, Open, Read, Commit, Unparseable };
  struct Case {
    const char* what;
    Fail fail;
    bool saving;
    const char* panels;
    const char* logLine;  // "" for none
  };
  const Case cases[] = {
      {"save while signed out", Fail::SignedOut, true, "W--", ""},
      {"open fails", Fail::Open, true, "W--", ""},
      {"read fails", Fail::Read, false, "--F", ""},
      {"commit fails", Fail::Commit, true, "W-F", "Failed to save to Cloud"},
      {"string does not parse", Fail::Unparseable, false, "--F", "rejected: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloudMenu w;
    w.signedIn(c.fail != Fail::SignedOut);
    w.services.snapshots[kCloudSnapshotName] = {'1', '|', '2', '|'};
    GPGSManager* m = w.addManager();
    w.frames();
    makeProgress(*w.store);
    const PlayerData before = w.store->toPlayerData();
    LogCapture log;
    if (c.fail == Fail::Open) w.services.nextSnapshotStatus = SnapshotStatus::InternalError;
    m->OpenSave(c.saving);
    // The status is taken when each request is made: the open succeeds, what follows fails.
    if (c.fail == Fail::Read || c.fail == Fail::Commit) w.services.nextSnapshotStatus = SnapshotStatus::TimeoutError;
    w.frames();
    EXPECT_EQ(w.panels(), std::string(c.panels));
    EXPECT_EQ(log.count("Open Save Pressed"), 1);
    if (*c.logLine) EXPECT_EQ(log.count(c.logLine), 1);
    else EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(w.store->toPlayerData(), before);
    EXPECT_FALSE(w.world.sceneLoadPending());
    EXPECT_EQ(w.world.activeSceneName(), "");
    EXPECT_FALSE(w.prefs.hasKey("LastSaveDate"));
    EXPECT_EQ(w.dateLabel->text, "No cloud save yet");
    EXPECT_EQ(w.services.snapshots[kCloudSnapshotName].size(), 4u) << "the cloud copy is untouched";
  }
}

TEST(GPGSManager, AnswerAfterTheManagerIsGoneIsDropped) {
  CloudMenu w;
  w.signedIn(true);
  GPGSManager* m = w.addManager();
  w.frames();
  m->OpenSave(true);
  w.world.destroy(&m->gameObject());
  w.frames();
  EXPECT_EQ(w.panels(), "W--");
  EXPECT_TRUE(w.services.snapshots.empty()) << "the open's answer found no one to commit";
}

}  // namespace
}  // namespace cr
