/*
 * Simulates an advert network with a queue of delayed answers on a clock that advances in poll().
 * Requests check their conditions at once, then queue a closure in _pending; deliverDue runs it
 * when its time has come. A load puts a unit into _loaded, a show takes it out and, on delivery,
 * creates _playing, which advancePlayback moves along until its end or a close. Banners keep a
 * state of their own in _banner but answer through the same queue. Listeners are held as a raw
 * pointer beside a weak lifetime token, which must be checked before the pointer is used.
 */
#include "platform/services/SimulatedAdService.h"

#include <algorithm>

#include "platform/services/Device.h"

namespace cr {

namespace {

// Slack for comparing accumulated frame times with due times (1/60 s steps never add up exactly).
constexpr double kTimeSlack = 1e-6;

// An owner that was not given ties the callbacks to no lifetime, so they still run; a given owner
// that has expired silences them.
bool ownerGone(const std::optional<std::weak_ptr<void>>& owner) { return owner && owner->expired(); }

}  // namespace

std::optional<AdMode> parseAdMode(std::string_view text) {
  // Compares with adModeName's own words, so the spelling of a mode lives in one place. The match
  // is exact: "Fill" gives nullopt.
  for (AdMode m : {AdMode::Fill, AdMode::NoFill, AdMode::Fail, AdMode::Slow})
    if (text == adModeName(m)) return m;
  return std::nullopt;
}

const char* adModeName(AdMode mode) {
  switch (mode) {
    case AdMode::NoFill: return "nofill";
    case AdMode::Fail: return "fail";
    case AdMode::Slow: return "slow";
    case AdMode::Fill: break;
  }
  return "fill";
}

bool SimulatedAdService::isRewardedUnit(std::string_view adUnit) {
  return adUnit.find("Rewarded") != std::string_view::npos;
}

SimulatedAdService::SimulatedAdService(AdMode mode, Network* network, SimulatedAdSettings settings)
    : _mode(mode), _network(network), _settings(settings) {}

SimulatedAdService::~SimulatedAdService() = default;

bool SimulatedAdService::online() const { return !_network || _network->reachable(); }

float SimulatedAdService::delay(float normal) const { return _mode == AdMode::Slow ? _settings.slowDelay : normal; }

void SimulatedAdService::later(float seconds, std::function<void()> deliver) {
  // Nothing runs here, even for zero seconds. The due time is fixed now, so a later change of mode
  // or settings does not move an answer already queued.
  _pending.push_back({_now + double(std::max(0.f, seconds)), _sequence++, std::move(deliver)});
}

// Queues f(listener) for `seconds` from now; dropped when the listener is gone by then.
template <class F>
void SimulatedAdService::toListener(float seconds, AdListener& listener, F f) {
  std::weak_ptr<void> alive = listener.lifetimeToken();
  AdListener* l = &listener;
  later(seconds, [alive, l, f] {
    if (!alive.expired()) f(*l);
  });
}

void SimulatedAdService::initialize(const std::string& gameId, bool testMode, AdListener& listener) {
  _gameId = gameId;
  _testMode = testMode;
  const float wait = delay(_settings.initDelay);
  // Initialising again is harmless: an initialised service answers at once, network or not.
  if (!_initialized && !online()) {
    toListener(wait, listener, [](AdListener& l) {
      l.onInitializationFailed(AdInitError::InternalError,
                               "No internet connection: the ad service could not be reached");
    });
    return;
  }
  std::weak_ptr<void> alive = listener.lifetimeToken();
  AdListener* l = &listener;
  // The service counts as initialised when this answer is delivered, not when it was asked for,
  // and also when the listener is gone by then. Reachability was settled at the request: losing
  // the network during the wait changes nothing.
  later(wait, [this, alive, l] {
    _initialized = true;
    if (!alive.expired()) l->onInitializationComplete();
  });
}

void SimulatedAdService::load(const std::string& adUnit, AdListener& listener) {
  const float wait = delay(_settings.answerDelay);
  if (adUnit.empty()) {
    toListener(wait, listener,
               [](AdListener& l) { l.onAdLoadFailed("", AdLoadError::InvalidArgument, "The ad unit id is empty"); });
    return;
  }
  if (!online()) {
    // Before a successful initialisation the service has no configuration to load with; after
    // one, the request goes out and never comes back.
    AdLoadError why = _initialized ? AdLoadError::Timeout : AdLoadError::InitializeFailed;
    toListener(wait, listener, [adUnit, why](AdListener& l) {
      l.onAdLoadFailed(adUnit, why, "No internet connection: could not load " + adUnit);
    });
    return;
  }
  if (_mode == AdMode::NoFill) {
    toListener(wait, listener, [adUnit](AdListener& l) {
      l.onAdLoadFailed(adUnit, AdLoadError::NoFill, "No fill for ad unit " + adUnit);
    });
    return;
  }
  std::weak_ptr<void> alive = listener.lifetimeToken();
  AdListener* l = &listener;
  // _loaded is a set, so two loads of one unit answered before a show leave one fill, enough for
  // one show.
  later(wait, [this, adUnit, alive, l] {
    // The fill is kept even when the listener is gone: a later scene can show it.
    _loaded.insert(adUnit);
    if (!alive.expired()) l->onAdLoaded(adUnit);
  });
}

void SimulatedAdService::show(const std::string& adUnit, AdListener& listener) {
  // A show has no normal delay: its answer comes with the next poll, or after slowDelay in slow
  // mode.
  const float wait = delay(0.f);
  auto fail = [&](AdShowError why, std::string message) {
    toListener(wait, listener, [adUnit, why, message](AdListener& l) { l.onShowFailure(adUnit, why, message); });
  };
  // The order of these checks decides which error is reported when several apply. A show refused
  // by one of the four leaves the fill in _loaded for another try.
  if (adUnit.empty()) return fail(AdShowError::InvalidArgument, "The ad unit id is empty");
  if (!online()) return fail(AdShowError::NoConnection, "No internet connection: could not show " + adUnit);
  // _showPending covers the time between accepting a show and its start, when _playing is still
  // empty; without it a second show in the same frame would be accepted too.
  if (_playing || _showPending) return fail(AdShowError::AlreadyShowing, "Another advert is on screen");
  if (!isLoaded(adUnit)) return fail(AdShowError::NotReady, "No advert of " + adUnit + " is loaded");
  // A shown fill is used up, whether it plays or not.
  _loaded.erase(adUnit);
  if (_mode == AdMode::Fail) return fail(AdShowError::VideoPlayerError, "The advert's video could not be played");
  _showPending = true;
  if (_screen && wait > 0.f) _screen->advertLoading(adUnit);
  std::weak_ptr<void> alive = listener.lifetimeToken();
  AdListener* l = &listener;
  // Playback is created on delivery, so the advert's time starts when it appears, not when it was
  // asked for. It also plays when the listener is gone; just the report is dropped.
  later(wait, [this, adUnit, alive, l] {
    _showPending = false;
    auto p = std::make_unique<Playback>();
    p->alive = alive;
    p->listener = l;
    p->state.adUnit = adUnit;
    p->state.rewarded = isRewardedUnit(adUnit);
    p->state.length = p->state.rewarded ? _settings.rewardedLength : _settings.interstitialLength;
    p->state.secondsLeft = p->state.length;
    p->state.closeable = _settings.closeDelay <= 0.f;
    p->state.testMode = _testMode;
    _playing = std::move(p);
    if (_screen) _screen->advertOpened(_playing->state);
    if (!alive.expired()) l->onShowStart(adUnit);
  });
}

bool SimulatedAdService::closeAdvert() {
  if (!_playing || !_playing->state.closeable) return false;
  // Sets a flag for advancePlayback to act on, so the screen is not closed from inside its own tap
  // handler.
  _playing->closeRequested = true;
  return true;
}

void SimulatedAdService::clickAdvert() {
  if (!_playing || _playing->closeRequested) return;
  // Copied out of the Playback because the poll that delivers this click advances playback first
  // and may end the advert and free it.
  std::weak_ptr<void> alive = _playing->alive;
  AdListener* l = _playing->listener;
  std::string unit = _playing->state.adUnit;
  later(0.f, [alive, l, unit] {
    if (!alive.expired()) l->onShowClick(unit);
  });
}

void SimulatedAdService::advancePlayback(float realDt) {
  if (!_playing) return;
  Playback& p = *_playing;
  // Tested before the clock: a close asked for in the last frame still completes as Skipped, even
  // if this step would have reached the end.
  if (p.closeRequested) return finishPlayback(AdCompletion::Skipped);
  p.elapsed += std::max(0.f, realDt);
  if (p.elapsed >= p.state.length - float(kTimeSlack)) return finishPlayback(AdCompletion::Completed);
  p.state.secondsLeft = p.state.length - p.elapsed;
  p.state.closeable = p.elapsed >= _settings.closeDelay - float(kTimeSlack);
  if (_screen) _screen->advertUpdated(p.state);
}

void SimulatedAdService::finishPlayback(AdCompletion how) {
  // _playing is emptied before the callbacks, so a show() made from onShowComplete does not find
  // this advert still on screen. The local pointer keeps the listener and unit available until
  // they return; the caller's reference to the Playback must not be used afterwards.
  std::unique_ptr<Playback> p = std::move(_playing);
  if (_screen) _screen->advertClosed();
  if (!p->alive.expired()) p->listener->onShowComplete(p->state.adUnit, how);
}

void SimulatedAdService::setScreen(AdScreen* screen) {
  _screen = screen;
  if (!_screen) return;
  // A screen installed late shows what is already up.
  if (_playing) _screen->advertOpened(_playing->state);
  if (_banner.visible) _screen->bannerShown(_banner.loadedUnit, _banner.position);
}

void SimulatedAdService::setBannerPosition(BannerPosition position) {
  _banner.position = position;
  if (_banner.visible && _screen) _screen->bannerShown(_banner.loadedUnit, position);
}

void SimulatedAdService::loadBanner(const std::string& adUnit, BannerLoadCallbacks callbacks) {
  const float wait = delay(_settings.answerDelay);
  auto fail = [&](std::string message) {
    later(wait, [cb = callbacks, message] {
      if (cb.error && !ownerGone(cb.owner)) cb.error(message);
    });
  };
  // These refusals leave _banner alone, so a banner loaded earlier stays loaded and, if visible,
  // stays up.
  if (adUnit.empty()) return fail("The banner ad unit id is empty");
  if (!online()) return fail("No internet connection: could not load the banner " + adUnit);
  if (_mode == AdMode::NoFill) return fail("No fill for banner unit " + adUnit);
  if (_mode == AdMode::Fail) return fail("The banner " + adUnit + " failed to load (internal error)");
  // Marked before the answer so that a showBanner() right after this call recognises the unit.
  _banner.loadingUnit = adUnit;
  later(wait, [this, adUnit, cb = std::move(callbacks)] {
    bannerLoaded(adUnit);
    if (cb.loaded && !ownerGone(cb.owner)) cb.loaded();
  });
}

void SimulatedAdService::bannerLoaded(const std::string& adUnit) {
  if (_banner.loadedUnit != adUnit && _banner.visible) hideBanner(false);
  _banner.loadedUnit = adUnit;
  // With A and then B requested, A's answer leaves B marked as on its way.
  if (_banner.loadingUnit == adUnit) _banner.loadingUnit.clear();
  if (_banner.wantedUnit == adUnit) putBannerUp();
}

void SimulatedAdService::showBanner(const std::string& adUnit, BannerShowCallbacks callbacks) {
  _banner.callbacks = std::move(callbacks);
  // A show right after the load request (the usual pair of calls) waits for the load's answer.
  if (adUnit.empty() || (adUnit != _banner.loadedUnit && adUnit != _banner.loadingUnit)) return;
  // For a unit still loading, the request rests here until bannerLoaded finds it and puts the
  // banner up.
  _banner.wantedUnit = adUnit;
  if (adUnit == _banner.loadedUnit) putBannerUp();
}

void SimulatedAdService::putBannerUp() {
  if (_banner.visible) return;
  _banner.visible = true;
  if (_screen) _screen->bannerShown(_banner.loadedUnit, _banner.position);
  // The callbacks are copied when the event is queued; a showBanner() before the next poll does
  // not redirect it to the new ones.
  later(0.f, [cb = _banner.callbacks] {
    if (cb.shown && !ownerGone(cb.owner)) cb.shown();
  });
}

void SimulatedAdService::hideBanner(bool destroy) {
  // Also cancels a show that waits for its load: the load still completes, but the banner stays
  // down. With destroy the loaded unit is forgotten as well, so showing it again takes a new load.
  _banner.wantedUnit.clear();
  if (destroy) _banner.loadedUnit.clear();
  if (!_banner.visible) return;
  _banner.visible = false;
  if (_screen) _screen->bannerHidden();
  later(0.f, [cb = _banner.callbacks] {
    if (cb.hidden && !ownerGone(cb.owner)) cb.hidden();
  });
}

void SimulatedAdService::clickBanner() {
  if (!_banner.visible) return;
  later(0.f, [cb = _banner.callbacks] {
    if (cb.clicked && !ownerGone(cb.owner)) cb.clicked();
  });
}

void SimulatedAdService::deliverDue() {
  // Only what is due now and was asked for before this poll: answers to requests made by these
  // callbacks wait for a later poll, so no callback ever runs inside the call that caused it.
  std::vector<Pending> due;
  // Answers not yet due stay in front and the due ones move to the tail, which leaves the queue
  // before any callback can append to it. The slack lets an answer due at 0.3 s go out when the
  // summed clock reads 0.2999995.
  auto split = std::stable_partition(_pending.begin(), _pending.end(),
                                     [this](const Pending& p) { return p.due > _now + kTimeSlack; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(_pending.end()));
  _pending.erase(split, _pending.end());
  // One long frame can make several answers due: after a step of 1 s, an answer due at 0.2 s still
  // precedes one due at 0.3 s, whichever was asked for first.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (Pending& p : due) p.deliver();
}

void SimulatedAdService::poll(float realDt) {
  _now += double(std::max(0.f, realDt));
  // Playback advances before deliveries, so an advert that starts in this poll is not charged with
  // the frame that came before it.
  advancePlayback(realDt);
  deliverDue();
}

}  // namespace cr
