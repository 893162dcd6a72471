#pragma once
// The simulated ad service's adverts, drawn by the game's own interface. The app puts this
// component on an object that survives scene loads and attaches it to the service; it builds two
// canvases of its own, sorted above every canvas of the scenes:
//   "AdvertCanvas"  while a full-screen advert plays: a panel over the whole screen that takes
//                   every touch, the "Test Advert" heading with the unit id, a made-up product
//                   card for the Carpet Rally toy cars (a tap on it is the advert's click), the
//                   whole seconds left, for rewarded units the line that the reward needs the
//                   advert watched to the end, and the close button once the advert may be closed
//   "BannerCanvas"  while the banner is shown: a 728x90 strip at the banner position
// Without an attached service nothing is ever shown.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdScreen.h"

namespace cr {

class Button;
class GameObject;
class Image;
class RectTransform;
class SimulatedAdService;
class Text;

class TestAdvertScreen : public Component, public AdScreen {
 public:
  static constexpr const char* kAdvertCanvasName = "AdvertCanvas";
  static constexpr const char* kBannerCanvasName = "BannerCanvas";
  static constexpr const char* kCloseButtonName = "AdvertCloseButton";
  static constexpr const char* kProductCardName = "AdvertProductCard";
  static constexpr const char* kBannerName = "TestBanner";

  // Above the scenes' canvases (they use 40 at most); the advert covers the banner.
  int advertSortingOrder = 1000;
  int bannerSortingOrder = 900;

  // Becomes the service's screen; nullptr detaches.
  void attach(SimulatedAdService* service);
  SimulatedAdService* service() const { return _service; }

  void awake() override;
  void onDestroy() override;

  void advertLoading(const std::string& adUnit) override;
  void advertOpened(const AdvertState& state) override;
  void advertUpdated(const AdvertState& state) override;
  void advertClosed() override;
  void bannerShown(const std::string& adUnit, BannerPosition position) override;
  void bannerHidden() override;

  // The parts tests and screenshots look at.
  GameObject* advertCanvas() const { return _advertCanvas; }
  GameObject* bannerCanvas() const { return _bannerCanvas; }
  GameObject* loadingCanvas() const { return _loadingCanvas; }
  Button* closeButton() const { return _close; }
  Button* productCard() const { return _card; }
  Button* banner() const { return _banner; }
  const std::string& countdownText() const;
  bool rewardLineShown() const;

 private:
  void build();
  void buildHeader(GameObject* canvas);
  void buildCard(GameObject* canvas);
  void buildFooter(GameObject* canvas);
  void buildLoading();
  void buildBanner();
  void showPlayback(const AdvertState& state);

  SimulatedAdService* _service = nullptr;
  GameObject* _advertCanvas = nullptr;
  GameObject* _loadingCanvas = nullptr;  // while a slow network brings the advert
  GameObject* _bannerCanvas = nullptr;
  Text* _unitLabel = nullptr;
  Text* _countdown = nullptr;
  Image* _countdownRing = nullptr;
  Text* _closeHint = nullptr;
  Button* _close = nullptr;
  Button* _card = nullptr;
  Text* _callToAction = nullptr;
  GameObject* _rewardLine = nullptr;
  Image* _progress = nullptr;
  Button* _banner = nullptr;
  RectTransform* _bannerRect = nullptr;
  Text* _bannerTestMark = nullptr;
};

}  // namespace cr
