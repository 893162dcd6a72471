// The prize menu's draw, the prize wheel and its notice that pays, and the menu's links.
#include <gtest/gtest.h>

#include "ads/PrizeInfo.h"
#include "ads/RandomPrizeMenu.h"
#include "ads/RateUsManager.h"
#include "ads/SpinningWheel.h"
#include "ads/YoutubeLink.h"
#include "game/ObjectNames.h"
#include "platform/services/Device.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveSystem.h"
#include "support/StoreWorld.h"

using namespace cr;
using testutil::StoreWorld;

namespace {

// The menu's progress store with the prize menu: its draw button, the wheel and the notice.
struct PrizeMenu : StoreWorld {
  MainLevelManager* store = nullptr;
  GameObject* mainUi = nullptr;
  GameObject* car = nullptr;
  GameObject* panel = nullptr;
  RandomPrizeMenu* menu = nullptr;
  Button* drawButton = nullptr;
  SpinningWheel* wheel = nullptr;
  GameObject* notice = nullptr;
  Text* amount = nullptr;

  // Builds the menu closed: the panel is switched off before its children and components are
  // added, so the wheel and the draw wait for openMenu().
  PrizeMenu() {
    store = world.createObject(std::string(names::MainLevelManager))->addComponent<MainLevelManager>();
    mainUi = world.createObject("Canvas");
    car = world.createObject("CarDisplayHolder");
    panel = world.createObject("PrizeMenu");
    panel->setActive(false);
    drawButton = world.createObject("DrawButton", panel)->addComponent<Button>();
    GameObject* w = world.createObject("Wheel", panel);
    wheel = w->addComponent<SpinningWheel>();
    notice = world.createObject("PrizeNotice");
    // The notice pays whenever it is activated, so it has to stay off until its wheel and text are
    // set.
    notice->setActive(false);
    amount = notice->addComponent<Text>();
    auto* info = notice->addComponent<PrizeInfo>();
    info->_spinningWheel = wheel;
    info->_text = amount;
    // Wheel and notice point at each other: the wheel shows the notice after a spin, and the
    // notice reads the prize from the wheel.
    wheel->_prizeInfo = notice;
    menu = panel->addComponent<RandomPrizeMenu>();
    menu->_drawAPrizeButton = drawButton;
    menu->_mainMenuUI = mainUi;
    menu->_car360 = car;
    frame();
  }
  void openMenu() {
    panel->setActive(true);
    frame();
  }
  // Reads the save back from disk, so it can differ from store->Coins; -1 means there is no save,
  // as opposed to a save with 0 coins.
  int savedCoins() const {
    auto saved = SaveSystem::LoadPlayer(data.path());
    return saved ? saved->Coins : -1;
  }
  // Turns the wheel about z without a spin, so a test can choose the sector that FinalAngle()
  // evaluates.
  void setWheelAngle(float degrees) { wheel->transform().setLocalEulerAngles({0, 0, degrees}); }
};

}  // namespace

TEST(RandomPrizeMenu, DrawsOncePerOpeningAndLeavesTheSaveToTheNextSave) {
  PrizeMenu m;
  // Writes a save with 0 coins first. Without it savedCoins() would give -1 in the loop, and the
  // check that a draw does not save would fail.
  m.store->SavePlayerData();
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    m.openMenu();
    EXPECT_FALSE(m.mainUi->activeSelf());
    EXPECT_FALSE(m.car->activeSelf());
    EXPECT_TRUE(m.drawButton->interactable);
    const int before = m.store->Coins;
    m.menu->DrawAPrize();
    const int won = m.store->Coins - before;
    EXPECT_GE(won, 1);
    EXPECT_LE(won, 19);
    // Called directly and not through the button, so the limit of one draw must hold in
    // DrawAPrize() itself, whatever the button's state.
    m.menu->DrawAPrize();
    m.frame();
    EXPECT_EQ(m.store->Coins, before + won) << "a second draw in the same opening adds nothing";
    EXPECT_FALSE(m.drawButton->interactable);
    EXPECT_EQ(m.savedCoins(), 0) << "not saved by the draw";
    m.panel->setActive(false);
    EXPECT_TRUE(m.mainUi->activeSelf());
    EXPECT_TRUE(m.car->activeSelf());
  }
  m.store->SavePlayerData();
  EXPECT_EQ(m.savedCoins(), m.store->Coins);
}

TEST(SpinningWheel, PaysThePrizeOfTheSectorItStopsIn) {
  struct Case {
    float angle;
    int finalAngle, prize;
  };
  // The angle is rounded to a whole degree and 360 wraps to 0, so 359.6 becomes 0 and pays 3. The
  // pairs on either side of a half degree pin the sector borders: 17.4 gives 17 and pays 3, 17.6
  // gives 18 and pays 2.
  const Case cases[] = {
      {359.6f, 0, 3},   {144.2f, 144, 25}, {324, 324, 50},    {17.4f, 17, 3},   {17.6f, 18, 2},
      {143.4f, 143, 1}, {161.6f, 162, 1},  {341.4f, 341, 50}, {341.6f, 342, 1}, {90, 90, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // A new menu for each case, because FinalAngle() also starts the wait for the notice, which
    // would carry over into the next case.
    PrizeMenu m;
    m.openMenu();
    m.setWheelAngle(c.angle);
    m.wheel->FinalAngle();
    EXPECT_EQ(m.wheel->_finalAngle, c.finalAngle);
    EXPECT_EQ(m.wheel->Prize, c.prize);
  }
}

TEST(SpinningWheel, ASpinStopsOnItsOwnThenTheNoticePaysAndSavesASecondLater) {
  PrizeMenu m;
  m.openMenu();
  m.wheel->SpinAWheel();
  ASSERT_TRUE(m.wheel->_isSpining);
  const float speed = m.wheel->_rotSpeed;
  EXPECT_GE(speed, 10);
  EXPECT_LE(speed, 30);
  m.frame();
  m.wheel->SpinAWheel();
  // One frame has multiplied the speed by the decay once. A second spin that was accepted would
  // have drawn a new speed instead.
  EXPECT_FLOAT_EQ(m.wheel->_rotSpeed, speed * SpinningWheel::kSpeedDecay) << "no new spin while spinning";

  // Starts at 1 for the frame already run above; the limit of 2000 keeps a wheel that never stops
  // from hanging the test.
  int frames = 1;
  while (m.wheel->_isSpining && frames < 2000) m.frame(), ++frames;
  ASSERT_FALSE(m.wheel->_isSpining);
  // At 3% a frame, a start speed of 10 needs about 227 frames to fall below 0.01 and a speed of 30
  // about 263, so 200 is a lower bound for any draw.
  EXPECT_GT(frames, 200) << "the speed decays by 3% a frame to below 0.01 degrees";
  EXPECT_EQ(m.wheel->_finalAngle, int(std::nearbyint(m.wheel->transform().localEulerAngles().z)) % 360);
  EXPECT_EQ(m.wheel->Prize, SpinningWheel::prizeOfAngle(m.wheel->_finalAngle));

  for (int i = 0; i < 50; ++i) m.frame();  // within the second before the notice
  // The wheel stands still but its prize is not paid yet, so a new spin must be refused here
  // although _isSpining is already false.
  m.wheel->SpinAWheel();
  EXPECT_FALSE(m.wheel->_isSpining);
  EXPECT_FALSE(m.notice->activeSelf());
  EXPECT_EQ(m.store->Coins, 0);

  // Together with the 50 frames above this makes 65, just past one second at 60 frames a second.
  for (int i = 0; i < 15; ++i) m.frame();
  ASSERT_TRUE(m.notice->activeSelf());
  EXPECT_EQ(m.amount->text, std::to_string(m.wheel->Prize) + "$");
  EXPECT_EQ(m.store->Coins, m.wheel->Prize);
  EXPECT_EQ(m.savedCoins(), m.wheel->Prize);
  m.wheel->SpinAWheel();
  EXPECT_TRUE(m.wheel->_isSpining) << "ready again with the notice";
}

TEST(SpinningWheel, AMenuClosedBeforeTheNoticeShowsItWhenOpenedAgain) {
  PrizeMenu m;
  m.openMenu();
  m.setWheelAngle(144);
  m.wheel->FinalAngle();
  m.frame();
  m.panel->setActive(false);  // the wait stops with the wheel hidden
  // Twice the length of the wait, so a wait that went on behind the closed menu would have shown
  // the notice by now.
  for (int i = 0; i < 120; ++i) m.frame();
  EXPECT_FALSE(m.notice->activeSelf());
  m.openMenu();
  // Enough for a whole second counted from the reopening; the 25 coins below are exactly one
  // payment for the sector at 144 degrees.
  for (int i = 0; i < 61; ++i) m.frame();
  EXPECT_TRUE(m.notice->activeSelf());
  EXPECT_EQ(m.store->Coins, 25);
}

TEST(PrizeInfo, PaysEachTimeItIsShown) {
  PrizeMenu m;
  // Sets the prize without a spin. The notice keeps no record of having paid: the second showing
  // brings the balance from 25 to 50, so code that shows it must do so once per prize.
  m.wheel->Prize = 25;
  for (int shown = 1; shown <= 2; ++shown) {
    m.notice->setActive(true);
    EXPECT_EQ(m.amount->text, "25$");
    EXPECT_EQ(m.store->Coins, 25 * shown);
    EXPECT_EQ(m.savedCoins(), 25 * shown);
    m.notice->setActive(false);
  }
}

TEST(MenuLinks, RateUsAppearsOnceEasyLevel11IsUnlockedAndBothOpenTheirAddresses) {
  for (int unlocked : {0, 1}) {
    SCOPED_TRACE(unlocked);
    StoreWorld w;
    RecordingDevice device;
    w.world.services().device = &device;
    auto* store = w.world.createObject(std::string(names::MainLevelManager))->addComponent<MainLevelManager>();
    // Set before the manager is created and the first frame runs, so the level's state is there
    // when the button is decided on.
    store->EasyLevels.set(RateUsManager::kLevelToShow - 1, unlocked);
    GameObject* button = w.world.createObject("RateUsButton");
    // Starts hidden, so in the pass with the level unlocked it can only be the manager that
    // switched it on.
    button->setActive(false);
    auto* rate = w.world.createObject("Links")->addComponent<RateUsManager>();
    rate->_rateUsButton = button;
    auto* video = w.world.createObject("VideoButton")->addComponent<YoutubeLink>();
    w.frame();
    EXPECT_EQ(button->activeSelf(), unlocked == 1);
    rate->RateUs();
    video->OpenURL();
    // The device records the addresses in call order. Comparing the whole list also shows that
    // each link opened once, and that RateUs() works while its button is hidden.
    EXPECT_EQ(device.openedUrls, (std::vector<std::string>{rate->_storePageUrl, video->_url}));
  }
}
