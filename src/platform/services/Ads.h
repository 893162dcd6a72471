#pragma once
// The ad service as the game reaches it: initialisation with a game id, full-screen ads (loaded
// and shown by ad unit) and one banner with a position.
//
// Every answer arrives on the main thread, from poll() in the frame loop, never from inside the
// call that made the request. A listener is held weakly: one that is destroyed before its answer
// arrives (its scene was unloaded) is simply not called.
//
// Backends: SimulatedAdService (the default: test adverts drawn by the game through an AdScreen)
// and NoAdService (nothing ever fills).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cr {

// Why initialisation failed.
enum class AdInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
// Why a load failed.
enum class AdLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout, Unknown };
// Why a show failed.
enum class AdShowError {
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError
};
// How a shown ad ended: closed before its end, watched to the end, or an outcome the service
// cannot tell.
enum class AdCompletion { Skipped, Completed, Unknown };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// The names the service gives its errors as text ("NO_FILL", "NOT_READY", ...); log lines carry them.
const char* adErrorName(AdInitError e);
const char* adErrorName(AdLoadError e);
const char* adErrorName(AdShowError e);
const char* adCompletionName(AdCompletion c);  // "SKIPPED", "COMPLETED", "UNKNOWN"
const char* bannerPositionName(BannerPosition p);

// What a component hears from the service. Every callback does nothing unless overridden. The
// service keeps only a weak hold on the listener (lifetimeToken()): answers to a listener that is
// gone are dropped.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void onInitializationComplete() {}
  virtual void onInitializationFailed(AdInitError, const std::string& /*message*/) {}
  virtual void onAdLoaded(const std::string& /*adUnit*/) {}
  virtual void onAdLoadFailed(const std::string& /*adUnit*/, AdLoadError, const std::string& /*message*/) {}
  virtual void onShowFailure(const std::string& /*adUnit*/, AdShowError, const std::string& /*message*/) {}
  virtual void onShowStart(const std::string& /*adUnit*/) {}
  virtual void onShowClick(const std::string& /*adUnit*/) {}
  virtual void onShowComplete(const std::string& /*adUnit*/, AdCompletion) {}

  std::weak_ptr<void> lifetimeToken() const { return _token; }

 private:
  std::shared_ptr<int> _token = std::make_shared<int>(0);
};

// Callbacks of the banner; each may be empty. A component that passes callbacks bound to itself
// sets `owner` to its lifetimeToken(): once that has expired (the component is gone), the service
// drops the callbacks instead of calling them. Unset, they are always called.
struct BannerLoadCallbacks {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> error;
  std::optional<std::weak_ptr<void>> owner;
};
struct BannerShowCallbacks {
  std::function<void()> clicked;
  std::function<void()> shown;
  std::function<void()> hidden;
  std::optional<std::weak_ptr<void>> owner;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // One answer: onInitializationComplete or onInitializationFailed. Initialising again (a later
  // scene) is harmless: it answers again.
  virtual void initialize(const std::string& gameId, bool testMode, AdListener& listener) = 0;
  virtual bool isInitialized() const = 0;
  // One answer: onAdLoaded or onAdLoadFailed. A loaded unit stays loaded across scene loads until
  // it is shown.
  virtual void load(const std::string& adUnit, AdListener& listener) = 0;
  // The ad plays full screen over the game: onShowStart (onShowClick), then onShowComplete, or
  // onShowFailure (not loaded: NotReady; another ad on screen: AlreadyShowing).
  virtual void show(const std::string& adUnit, AdListener& listener) = 0;
  // Whether an ad of the unit is loaded and not yet shown.
  virtual bool isLoaded(const std::string& adUnit) const = 0;

  virtual void setBannerPosition(BannerPosition position) = 0;
  virtual void loadBanner(const std::string& adUnit, BannerLoadCallbacks callbacks) = 0;
  // Draws the loaded banner of the unit at the set position (nothing without a loaded banner).
  virtual void showBanner(const std::string& adUnit, BannerShowCallbacks callbacks) = 0;
  // Takes the banner off the screen; it can be shown again unless destroyed.
  virtual void hideBanner(bool destroy) = 0;

  // Delivers due answers and moves a playing ad on by realDt seconds of real (unscaled) time:
  // an ad plays while the game stands at time scale 0. The game calls it once per frame.
  virtual void poll(float /*realDt*/) {}
};

// The stand-in without an ad network: initialisation succeeds, nothing ever fills, every show
// fails as not ready, no banner loads.
class NoAdService final : public AdService {
 public:
  void initialize(const std::string& gameId, bool testMode, AdListener& listener) override;
  bool isInitialized() const override { return _initialized; }
  void load(const std::string& adUnit, AdListener& listener) override;
  void show(const std::string& adUnit, AdListener& listener) override;
  bool isLoaded(const std::string&) const override { return false; }
  void setBannerPosition(BannerPosition) override {}
  void loadBanner(const std::string& adUnit, BannerLoadCallbacks callbacks) override;
  void showBanner(const std::string&, BannerShowCallbacks) override {}
  void hideBanner(bool) override {}
  void poll(float realDt) override;

 private:
  bool _initialized = false;
  std::vector<std::function<void()>> _pending;
};

}  // namespace cr
