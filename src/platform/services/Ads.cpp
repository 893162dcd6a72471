/*
 * Gives the ad enums their text names and implements the ad service that never has an ad. Its
 * requests do not answer directly: they queue closures in _pending, and poll() runs them later.
 * Listener answers are wrapped by toListener(), which checks at delivery that the listener still
 * exists.
 */
#include "platform/services/Ads.h"

namespace cr {

const char* adErrorName(AdInitError e) {
  // There is no default case, so compilers that check enum switches can point out a new
  // enumerator. Unknown and values outside the enum reach the last return; the functions below
  // follow the same pattern, each with its own fallback.
  switch (e) {
    case AdInitError::InternalError: return "INTERNAL_ERROR";
    case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdInitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    case AdInitError::Unknown: break;
  }
  return "UNKNOWN";
}

const char* adErrorName(AdLoadError e) {
  switch (e) {
    case AdLoadError::InitializeFailed: return "INITIALIZE_FAILED";
    case AdLoadError::InternalError: return "INTERNAL_ERROR";
    case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdLoadError::NoFill: return "NO_FILL";
    case AdLoadError::Timeout: return "TIMEOUT";
    case AdLoadError::Unknown: break;
  }
  return "UNKNOWN";
}

const char* adErrorName(AdShowError e) {
  switch (e) {
    case AdShowError::NotInitialized: return "NOT_INITIALIZED";
    case AdShowError::NotReady: return "NOT_READY";
    case AdShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case AdShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdShowError::NoConnection: return "NO_CONNECTION";
    case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case AdShowError::InternalError: break;
  }
  return "INTERNAL_ERROR";
}

const char* adCompletionName(AdCompletion c) {
  switch (c) {
    case AdCompletion::Skipped: return "SKIPPED";
    case AdCompletion::Completed: return "COMPLETED";
    case AdCompletion::Unknown: break;
  }
  return "UNKNOWN";
}

const char* bannerPositionName(BannerPosition p) {
  switch (p) {
    case BannerPosition::TopLeft: return "TOP_LEFT";
    case BannerPosition::TopCenter: return "TOP_CENTER";
    case BannerPosition::TopRight: return "TOP_RIGHT";
    case BannerPosition::BottomLeft: return "BOTTOM_LEFT";
    case BannerPosition::BottomCenter: return "BOTTOM_CENTER";
    case BannerPosition::BottomRight: return "BOTTOM_RIGHT";
    case BannerPosition::Center: break;
  }
  return "CENTER";
}

namespace {

// Calls `f` with the listener if it still exists when the answer is delivered.
template <class F>
std::function<void()> toListener(AdListener& l, F f) {
  // The raw pointer alone could dangle by the time of the poll. It is used only while the token,
  // which the listener owns, has not expired.
  std::weak_ptr<void> alive = l.lifetimeToken();
  AdListener* p = &l;
  return [alive, p, f] {
    if (!alive.expired()) f(*p);
  };
}

}  // namespace

void NoAdService::initialize(const std::string&, bool, AdListener& listener) {
  // isInitialized() is true at once, while the listener hears of it only at the next poll.
  _initialized = true;
  _pending.push_back(toListener(listener, [](AdListener& l) { l.onInitializationComplete(); }));
}

void NoAdService::load(const std::string& adUnit, AdListener& listener) {
  // The unit name is captured by value because the caller's string may be gone when the answer is
  // delivered.
  _pending.push_back(toListener(listener, [adUnit](AdListener& l) {
    l.onAdLoadFailed(adUnit, AdLoadError::NoFill, "No ad network: nothing to show");
  }));
}

void NoAdService::show(const std::string& adUnit, AdListener& listener) {
  _pending.push_back(toListener(listener, [adUnit](AdListener& l) {
    l.onShowFailure(adUnit, AdShowError::NotReady, "No ad network: nothing to show");
  }));
}

void NoAdService::loadBanner(const std::string&, BannerLoadCallbacks callbacks) {
  if (!callbacks.error) return;
  _pending.push_back([cb = std::move(callbacks)] {
    // An unset owner means the callback is called unconditionally; a set one must still be alive.
    if (!cb.owner || !cb.owner->expired()) cb.error("No ad network: no banner");
  });
}

void NoAdService::poll(float) {
  // Answers made by these callbacks wait for the next poll.
  std::vector<std::function<void()>> due;
  // Swapping leaves _pending empty before the first callback runs. A callback that calls load()
  // then appends to the fresh vector, not to the one being walked, which could reallocate under
  // the loop.
  due.swap(_pending);
  for (auto& f : due) f();
}

}  // namespace cr
