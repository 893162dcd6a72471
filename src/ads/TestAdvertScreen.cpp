/*
 * Draws the simulated adverts and the banner with ordinary interface widgets and mirrors the ad
 * service's playback on them. awake() builds three hidden canvases once; after that the service's
 * callbacks switch them on and off, and showPlayback() copies each AdvertState into the labels,
 * fills and close button. Touches travel the other way: the button handlers call the service and
 * leave showing and hiding to its callbacks. attach() keeps the link in both directions, so the
 * service's pointer and _service have to change together.
 */
#include "ads/TestAdvertScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/SimulatedAdService.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

namespace {

// The menu's palette: navy panels, yellow highlights, white type.
const Color kNavy{0.09f, 0.12f, 0.20f, 1};
const Color kDeepNavy{0.05f, 0.07f, 0.12f, 1};
const Color kYellow{0.98f, 0.77f, 0.16f, 1};
const Color kYellowPressed{0.85f, 0.64f, 0.10f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kCream{0.99f, 0.96f, 0.89f, 1};
const Color kMuted{0.62f, 0.70f, 0.85f, 1};
const Color kInk{0.28f, 0.33f, 0.44f, 1};
const Color kSky{0.47f, 0.75f, 0.96f, 1};
const Color kCarRed{0.89f, 0.17f, 0.17f, 1};
const Color kCarDarkRed{0.74f, 0.11f, 0.12f, 1};
const Color kGlass{0.78f, 0.92f, 1.f, 1};
const Color kTyre{0.12f, 0.12f, 0.14f, 1};
const Color kHub{0.80f, 0.82f, 0.86f, 1};

using namespace uibuild;

// Creates a node and paints it in one step. Later siblings are drawn over earlier ones, so the
// order of calls is the stacking order.
Image* shape(World& w, GameObject* parent, const std::string& name, const Place& at, const char* sprite, Color color) {
  return paint(node(w, parent, name, at), sprite, color);
}

// A button whose tint shows on `face` (the whole button, or a part of it such as a card's
// call-to-action).
Button* makeButton(GameObject* o, Image* face, Color normal, Color pressed, std::function<void()> onClick) {
  // `face` may be null, as for the invisible back catchers. The handler is moved into the
  // listener, so the button owns it and the event argument is dropped.
  auto* b = o->addComponent<Button>();
  b->targetGraphic = face;
  b->colors.normalColor = normal;
  b->colors.pressedColor = pressed;
  b->onClick.addListener([f = std::move(onClick)](const EventArg&) { f(); });
  return b;
}

// The canvas starts inactive: building it shows nothing until a service callback activates it.
GameObject* canvas(World& w, GameObject* parent, const std::string& name, int sortingOrder) {
  GameObject* o = w.createObject(name, parent);
  auto* c = o->addComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  o->addComponent<RectTransform>();
  o->setActive(false);
  return o;
}

// The toy car of the advert, drawn with the interface's own shapes: body, cabin, windows, a
// star on the door, a headlight, two wheels and speed lines.
void drawToyCar(World& w, GameObject* parent) {
  // Parts are placed from the car's centre, which faces right. The body spans x -200 to 200; the
  // speed lines end at -205 (the middle one) and -210, just behind it.
  GameObject* car = node(w, parent, "ToyCar", centred({30, 4}, {400, 220}));
  for (float y : {28.f, 0.f, -28.f})
    shape(w, car, "SpeedLine", centred({y == 0.f ? -250.f : -240.f, y}, {y == 0.f ? 90.f : 60.f, 12}), "pill",
          {1, 1, 1, 0.85f});
  shape(w, car, "Cabin", centred({-18, 48}, {230, 104}), "rounded", kCarDarkRed);
  shape(w, car, "WindowBack", centred({-74, 54}, {88, 58}), "rounded", kGlass);
  shape(w, car, "WindowFront", centred({36, 54}, {88, 58}), "rounded", kGlass);
  shape(w, car, "Body", centred({0, -22}, {400, 108}), "rounded", kCarRed);
  shape(w, car, "Stripe", centred({0, 4}, {400, 14}), nullptr, {1, 1, 1, 0.9f});
  shape(w, car, "Decal", centred({-24, -28}, {60, 60}), "star", kWhite);
  shape(w, car, "Headlight", centred({186, -8}, {28, 24}), "rounded", kYellow);
  for (float x : {-122.f, 122.f}) {
    // The hub is a child of its wheel, so a zero offset puts it at the wheel's middle.
    GameObject& wheel = shape(w, car, "Wheel", centred({x, -78}, {108, 108}), "circle", kTyre)->gameObject();
    shape(w, &wheel, "Hub", centred({}, {46, 46}), "circle", kHub);
  }
}

// Whole seconds as a countdown reads: 7.2 s left shows 8, and 7 only once 7 s or less are left.
std::string wholeSeconds(float secondsLeft) { return std::to_string(std::max(0, int(std::ceil(secondsLeft - 1e-3f)))); }

// The anchor is a fraction of the screen, (0, 0) at the bottom left and (1, 1) at the top right;
// bannerShown() uses it as the strip's pivot too.
struct BannerAnchor {
  BannerPosition position;
  Vec2 anchor;
};
const BannerAnchor kBannerAnchors[] = {
    {BannerPosition::TopLeft, {0, 1}},         {BannerPosition::TopCenter, {0.5f, 1}},
    {BannerPosition::TopRight, {1, 1}},        {BannerPosition::BottomLeft, {0, 0}},
    {BannerPosition::BottomCenter, {0.5f, 0}}, {BannerPosition::BottomRight, {1, 0}},
    {BannerPosition::Center, {0.5f, 0.5f}},
};

}  // namespace

// Detaches from the old service only if that service still points here, so a screen set on it in
// the meantime stays in place. Passing the same service again simply registers this screen anew.
void TestAdvertScreen::attach(SimulatedAdService* service) {
  if (_service && _service->screen() == this) _service->setScreen(nullptr);
  _service = service;
  if (_service) _service->setScreen(this);
}

void TestAdvertScreen::awake() { build(); }

// The service holds a plain pointer to this screen; clearing it here keeps later callbacks from
// reaching a destroyed component.
void TestAdvertScreen::onDestroy() { attach(nullptr); }

// Within the advert canvas the backdrop comes first and the header, card and footer are laid over
// it, so these calls cannot be reordered freely.
void TestAdvertScreen::build() {
  World& w = world();
  _advertCanvas = canvas(w, &gameObject(), kAdvertCanvasName, advertSortingOrder);
  // The backdrop covers the whole window and takes every touch, so nothing of the game below
  // can be pressed while the advert plays.
  paint(node(w, _advertCanvas, "Backdrop", stretched()), "white", kNavy, true);
  shape(w, _advertCanvas, "HeaderBand", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 196}}, "white", kDeepNavy);
  buildHeader(_advertCanvas);
  buildCard(_advertCanvas);
  buildFooter(_advertCanvas);
  buildLoading();
  buildBanner();
}

void TestAdvertScreen::buildHeader(GameObject* c) {
  World& w = world();
  GameObject* badge = &shape(w, c, "Countdown", fromTopLeft({48, -36}, {124, 124}), "circle", kDeepNavy)->gameObject();
  shape(w, badge, "RingTrack", stretched(), "ring", {0.25f, 0.31f, 0.45f, 1});
  // Lies exactly over the track: as showPlayback() lowers the fill, the darker track shows
  // through.
  _countdownRing = shape(w, badge, "Ring", stretched(), "ring", kYellow);
  _countdownRing->fillMethod = ImageFill::Radial360;
  _countdownRing->fillOrigin = 2;  // from the top, running down clockwise as time passes
  _countdown = label(w, badge, "Seconds", stretched(), "", 54, kWhite);
  label(w, c, "Heading", fromTopLeft({200, -34}, {900, 76}), "Test Advert", 62, kWhite, TextAnchor::MiddleLeft);
  _unitLabel = label(w, c, "UnitLabel", fromTopLeft({202, -112}, {1000, 40}), "", 28, kMuted, TextAnchor::MiddleLeft);

  // Back (Escape, the gamepad's B) is the advert's while it plays: before the close button is up
  // it lands on this invisible cancel button and does nothing, so it never reaches the game below
  // (the level's pause toggle); once the button is up, the button (drawn later) takes it.
  GameObject* backCatcher = node(w, c, "AdvertBackCatcher", fromTopLeft({}, {24, 24}));
  Button* swallow = makeButton(backCatcher, nullptr, kWhite, kWhite, [] {});
  swallow->cancel = true;
  // Keeps key navigation from landing on a button the player cannot see.
  swallow->navigable = false;

  // Shares the top right corner with the close button; showPlayback() shows one of the two at a
  // time.
  _closeHint = label(w, c, "CloseHint", fromTopRight({-56, -50}, {420, 96}), "", 32, kMuted, TextAnchor::MiddleRight);
  GameObject* close = node(w, c, kCloseButtonName, fromTopRight({-48, -50}, {260, 96}));
  Image* face = paint(close, "pill", kWhite, true);
  // Only asks the service to close. The canvas stays up until advertClosed() arrives.
  _close = makeButton(close, face, kWhite, {0.82f, 0.85f, 0.9f, 1}, [this] {
    if (_service) _service->closeAdvert();
  });
  _close->cancel = true;  // Escape and the gamepad's B close it too
  label(w, close, "Label", stretched(), "Close  X", 40, kNavy);
  // Hidden until the state says closeable; till then Back falls to the catcher above.
  close->setActive(false);
}

// The picture takes the left half, from 24 to 604 of the card's 1240 units, and the text column
// starts at 640.
void TestAdvertScreen::buildCard(GameObject* c) {
  World& w = world();
  GameObject* card = node(w, c, kProductCardName, centred({0, -4}, {1240, 600}));
  paint(card, "rounded", kCream, true);

  GameObject* scene =
      &shape(w, card, "Picture", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {580, 552}}, "rounded", kSky)->gameObject();
  shape(w, scene, "Sun", fromTopRight({-40, -36}, {110, 110}), "circle", {1, 0.93f, 0.55f, 1});
  // A rug with a border and tassels, the car parked on it.
  GameObject* rug = node(w, scene, "Rug", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 44}, {-110, 120}});
  // Five tassels a side, at heights 14, 36, 58, 80 and 102 of the rug's 120. Each is 34 wide and
  // shifted 10 outwards, so 27 units stick out and the border, painted afterwards, covers the
  // other 7.
  for (float side : {0.f, 1.f})
    for (int i = 0; i < 5; ++i)
      shape(w, rug, "Tassel",
            {{side, 0}, {side, 0}, {0.5f, 0}, {side == 0 ? -10.f : 10.f, 14.f + 22.f * float(i)}, {34, 10}}, "pill",
            kCream);
  // Three nested panels with growing insets leave a navy border and a thin gold line around the
  // red field.
  paint(node(w, rug, "RugBorder", stretched()), "rounded", kNavy);
  shape(w, rug, "RugLine", stretched({10, 10}), "rounded", {0.93f, 0.72f, 0.25f, 1});
  shape(w, rug, "RugField", stretched({16, 16}), "rounded", {0.72f, 0.18f, 0.20f, 1});
  drawToyCar(w, scene);
  GameObject* tag = node(w, scene, "NewTag", fromTopLeft({28, -28}, {132, 132}));
  paint(tag, "star", kYellow);
  label(w, tag, "Label", stretched(), "NEW", 30, kNavy);

  label(w, card, "Title", fromTopLeft({640, -44}, {570, 170}), "Carpet Rally Toy Cars", 66, kNavy,
        TextAnchor::UpperLeft);
  label(w, card, "Tagline", fromTopLeft({640, -214}, {560, 140}),
        "Pull-back racers for every rug in the house. Jump the books, beat the clock!", 32, kInk,
        TextAnchor::UpperLeft);
  // The stars start at 640, 692, 744, 796 and 848; the last ends at 894, leaving 20 units before
  // the rating text.
  for (int i = 0; i < 5; ++i)
    shape(w, card, "Star", fromTopLeft({640.f + 52.f * float(i), -374}, {46, 46}), "star", kYellow);
  label(w, card, "Rating", fromTopLeft({914, -369}, {300, 56}), "4.9 out of 5", 28, kInk, TextAnchor::MiddleLeft);

  GameObject* cta = node(w, card, "CallToAction", fromBottomLeft({640, 44}, {560, 112}));
  // Painted without the touch flag that the card has: the press belongs to the card, and this pill
  // only shows its tint.
  Image* ctaFace = paint(cta, "pill", kYellow);
  _callToAction = label(w, cta, "Label", stretched({24, 0}), "", 42, kNavy);
  // The whole card is the advert's link: a tap anywhere on it counts as a click.
  _card = makeButton(card, ctaFace, kYellow, kYellowPressed, [this] {
    if (!_service) return;
    _service->clickAdvert();
    // Stays until advertOpened() puts the original wording back for the next advert.
    _callToAction->text = "Thanks for looking!";
  });
  _card->navigable = false;  // the keys reach the close button only
}

// The reward line is kept as a member because advertOpened() shows it for rewarded units only.
void TestAdvertScreen::buildFooter(GameObject* c) {
  World& w = world();
  _rewardLine = node(w, c, "RewardLine", centred({0, -374}, {1000, 72}));
  paint(_rewardLine, "pill", {0.05f, 0.07f, 0.12f, 0.92f});
  shape(w, _rewardLine, "Coin", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {52, 52}}, "coin", kWhite);
  label(w, _rewardLine, "Label", stretched({40, 0}), "Watch to the end to get your reward", 36, kYellow);

  label(w, c, "Disclaimer", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 36}, {1400, 40}},
        "A made-up advert from the game's simulated ad network", 24, kMuted);
  GameObject* track = node(w, c, "ProgressTrack", {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 14}});
  paint(track, "white", {0.20f, 0.25f, 0.36f, 1});
  // Covers the whole track; its fill amount, not its size, makes the bar grow.
  _progress = shape(w, track, "ProgressFill", stretched(), "white", kYellow);
  _progress->fillMethod = ImageFill::Horizontal;
  _progress->fillAmount = 0;
}

void TestAdvertScreen::buildBanner() {
  World& w = world();
  _bannerCanvas = canvas(w, &gameObject(), kBannerCanvasName, bannerSortingOrder);
  // Bottom centre is only the starting place: bannerShown() moves the strip through _bannerRect.
  GameObject* strip = node(w, _bannerCanvas, kBannerName, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {}, {728, 90}});
  _bannerRect = strip->getComponent<RectTransform>();
  Image* face = paint(strip, "rounded", kCream, true);
  _banner = makeButton(strip, face, kCream, {0.9f, 0.86f, 0.78f, 1}, [this] {
    if (_service) _service->clickBanner();
  });
  // Leaves the keys to the game's own menus while the banner is up.
  _banner->navigable = false;
  GameObject* icon = node(w, strip, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {66, 66}});
  paint(icon, "circle", kCarRed);
  shape(w, icon, "Star", stretched({12, 12}), "star", kWhite);
  label(w, strip, "Title", {{0, 1}, {0, 1}, {0, 1}, {96, -8}, {480, 40}}, "Test Banner", 30, kNavy,
        TextAnchor::MiddleLeft);
  label(w, strip, "Text", {{0, 0}, {0, 0}, {0, 0}, {96, 8}, {500, 36}}, "Carpet Rally toy cars: race every rug!", 22,
        kInk, TextAnchor::MiddleLeft);
  GameObject* mark = node(w, strip, "TestMark", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {108, 36}});
  paint(mark, "pill", kNavy);
  _bannerTestMark = label(w, mark, "Label", stretched(), "Test ad", 20, kWhite);
}

// Uses the advert's sorting order, which works because advertOpened() hides this canvas before it
// shows the other.
void TestAdvertScreen::buildLoading() {
  World& w = world();
  _loadingCanvas = canvas(w, &gameObject(), "LoadingCanvas", advertSortingOrder);
  // Partly transparent, so the game stays visible but dimmed, yet it takes every touch like the
  // advert's backdrop.
  paint(node(w, _loadingCanvas, "Backdrop", stretched()), "white", {0.02f, 0.03f, 0.06f, 0.72f}, true);
  GameObject* card = node(w, _loadingCanvas, "Card", centred({0, 0}, {640, 150}));
  paint(card, "rounded", kDeepNavy);
  label(w, card, "Label", stretched({24, 0}), "Loading advert...", 44, kWhite);
  // Back waits with the advert: it must not open the pause panel under it.
  GameObject* backCatcher = node(w, _loadingCanvas, "LoadingBackCatcher", fromTopLeft({}, {24, 24}));
  Button* swallow = makeButton(backCatcher, nullptr, kWhite, kWhite, [] {});
  swallow->cancel = true;
  swallow->navigable = false;
}

// The notice stays up until advertOpened() or advertClosed() hides it.
void TestAdvertScreen::advertLoading(const std::string& /*adUnit*/) {
  if (_loadingCanvas) _loadingCanvas->setActive(true);
}

void TestAdvertScreen::advertOpened(const AdvertState& state) {
  if (_loadingCanvas) _loadingCanvas->setActive(false);
  if (!_advertCanvas) return;
  _unitLabel->text = (state.testMode ? "Test ad  \xC2\xB7  " : "") + state.adUnit;
  _callToAction->text = "Find out more";
  _rewardLine->setActive(state.rewarded);
  _advertCanvas->setActive(true);
  // Fills in the playback at once, so the previous advert's countdown and close button do not
  // linger until the first update.
  showPlayback(state);
}

void TestAdvertScreen::advertUpdated(const AdvertState& state) {
  if (_advertCanvas) showPlayback(state);
}

// Derives every moving part from the state alone, so calls may skip or repeat. With 12 s left of
// 30 the ring is filled to 0.4 and the progress bar to 0.6.
void TestAdvertScreen::showPlayback(const AdvertState& state) {
  _countdown->text = wholeSeconds(state.secondsLeft);
  // A length of zero would divide by zero; it counts as finished, with an empty ring and a full
  // bar.
  const float left = state.length > 0 ? std::clamp(state.secondsLeft / state.length, 0.f, 1.f) : 0.f;
  _countdownRing->fillAmount = left;
  _progress->fillAmount = 1.f - left;
  _close->gameObject().setActive(state.closeable);
  _closeHint->gameObject().setActive(!state.closeable);
  if (!state.closeable && _service) {
    // The close delay minus the time already played. With a delay of 5 s and 27.5 s left of 30,
    // 2.5 s have passed and 2.5 remain, which reads "Close in 3"; a negative result reads 0.
    const float closeIn = _service->settings().closeDelay - (state.length - state.secondsLeft);
    _closeHint->text = "Close in " + wholeSeconds(closeIn);
  }
}

void TestAdvertScreen::advertClosed() {
  // Also hides the loading notice, for a close that comes before any advert has opened.
  if (_loadingCanvas) _loadingCanvas->setActive(false);
  if (_advertCanvas) _advertCanvas->setActive(false);
}

void TestAdvertScreen::bannerShown(const std::string& /*adUnit*/, BannerPosition position) {
  if (!_bannerCanvas) return;
  // A position not in the table leaves the strip where it was.
  for (const BannerAnchor& a : kBannerAnchors) {
    if (a.position != position) continue;
    // One point for both anchors and the pivot sets the strip flush with the edge: for TopRight,
    // its own top right corner meets the screen's.
    _bannerRect->anchorMin = _bannerRect->anchorMax = _bannerRect->pivot = a.anchor;
    _bannerRect->anchoredPosition = {};
  }
  // The label's parent is the pill, so both disappear together. Without a service the mark is
  // shown.
  _bannerTestMark->gameObject().parent()->setActive(!_service || _service->testMode());
  _bannerCanvas->setActive(true);
}

void TestAdvertScreen::bannerHidden() {
  if (_bannerCanvas) _bannerCanvas->setActive(false);
}

// Valid only after awake() has built the label.
const std::string& TestAdvertScreen::countdownText() const { return _countdown->text; }
// Reads the line's own flag, which advertOpened() sets and advertClosed() leaves as it was.
bool TestAdvertScreen::rewardLineShown() const { return _rewardLine && _rewardLine->activeSelf(); }

}  // namespace cr
