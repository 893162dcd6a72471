#pragma once
// Small device services the game reaches: network reachability, vibration, opening an external
// link, quitting, platform identification. Each sits behind an interface that tests replace
// (FakeNetwork, RecordingDevice).
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

class Network {
 public:
  virtual ~Network() = default;
  // Whether a network is reachable now. Cheap enough to call every frame.
  virtual bool reachable() = 0;
};

// True when either route table text (the formats of /proc/net/route and /proc/net/ipv6_route)
// holds a usable default route: destination and prefix 0, up, not a reject route, not on "lo".
bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

// Reachability as phones report it: "is there a network to send to", not "does a server answer".
// It reads the kernel's route tables for a default route (a file read, never a blocking network
// call) and keeps the answer for cacheSeconds of real time. Forced off (--offline) it always says
// no without looking.
class SystemNetwork final : public Network {
 public:
  explicit SystemNetwork(bool forcedOffline = false, double cacheSeconds = 3.0,
                         std::string ipv4RouteFile = "/proc/net/route",
                         std::string ipv6RouteFile = "/proc/net/ipv6_route");
  bool reachable() override;
  void setForcedOffline(bool forced) { _forcedOffline = forced; }
  bool forcedOffline() const { return _forcedOffline; }

 private:
  bool _forcedOffline;
  double _cacheSeconds;
  std::string _ipv4RouteFile, _ipv6RouteFile;
  bool _cached = false;
  bool _lastAnswer = false;
  std::chrono::steady_clock::time_point _checkedAt;
};

// Test double: answers `online`, counts the questions.
class FakeNetwork final : public Network {
 public:
  explicit FakeNetwork(bool startOnline = true) : online(startOnline) {}
  bool reachable() override {
    ++queries;
    return online;
  }
  bool online;
  int queries = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual void vibrate() = 0;
  // Opens an http or https address in the user's browser; anything else is refused with a log line.
  virtual void openUrl(const std::string& url) = 0;
  // Asks the app to quit at the end of the frame; the frame loop polls quitRequested().
  virtual void requestQuit() = 0;
  virtual bool quitRequested() const = 0;
  virtual std::string platformName() const = 0;
};

// Links the game may hand to the browser: http:// or https:// (scheme case-insensitive), no
// control characters, at most 4096 bytes. Everything else (file:, javascript:, custom schemes, an
// address starting with "-" that a launcher would read as an option) is refused.
bool isOpenableUrl(std::string_view url);

// The desktop device: no vibration motor (logs "vibrate"), links go to `opener` (xdg-open), which
// gets the address as its one argument, spawned directly (posix_spawnp, searched on PATH), never
// through a shell, so no character of the address is ever interpreted. The child is reaped in the
// background; a missing opener or a failed spawn is one log line.
class SystemDevice final : public Device {
 public:
  explicit SystemDevice(std::string opener = "xdg-open") : _opener(std::move(opener)) {}
  void vibrate() override;
  void openUrl(const std::string& url) override;
  void requestQuit() override { _quitRequested = true; }
  bool quitRequested() const override { return _quitRequested; }
  std::string platformName() const override { return "Linux"; }

 private:
  std::string _opener;
  bool _quitRequested = false;
};

// Test double: records every call in order ("vibrate", "openUrl <address>", "requestQuit").
class RecordingDevice final : public Device {
 public:
  void vibrate() override;
  void openUrl(const std::string& url) override;
  void requestQuit() override;
  bool quitRequested() const override { return quitRequests > 0; }
  std::string platformName() const override { return platform; }

  std::vector<std::string> calls;
  std::vector<std::string> openedUrls;
  int vibrations = 0;
  int quitRequests = 0;
  std::string platform = "Linux";
};

}  // namespace cr
