/*
 * Checks two things: whether route tables amount to a network connection, and what the device does
 * with links, vibration and quitting. The network tests first feed table text straight to
 * hasDefaultRoute, then let SystemNetwork read the same text from files in a temporary folder. The
 * link tests put a fake xdg-open at the front of PATH; it writes its arguments to a file, and the
 * test polls for that file because the opener runs as a separate process. PATH belongs to the
 * whole process, so FakeOpener has to exist before openUrl is called and restores the old value
 * when it goes.
 */
#include "platform/services/Device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::readText;
using testutil::TempFolder;
using testutil::writeText;

const char* kIpv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// An all-zero destination and mask match every address, which is what makes a route the default
// one. Flags 0003 includes the up bit 0x1.
const char* kIpv4Default = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
const char* kIpv4Lan = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000001 00000000 00450003     eth0\n";
// Destination and prefix length are zero as in a default route, but the interface is lo and the
// flags lack the up bit, so it must not count.
const char* kIpv6LoReject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
const char* kIpv6Link =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";

TEST(Network, DefaultRouteMeansReachable) {
  const std::string v4Default = std::string(kIpv4Header) + kIpv4Lan + kIpv4Default;
  const std::string v4LanOnly = std::string(kIpv4Header) + kIpv4Lan;
  // Same route as kIpv4Default with flags 0002 in place of 0003: the gateway bit stays and the up
  // bit is cleared.
  const std::string v4Down =
      std::string(kIpv4Header) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
  const std::string v4OnLo = std::string(kIpv4Header) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
  struct Case {
    const char* name;
    std::string v4, v6;
    bool reachable;
  };
  // In the second case IPv4 offers only the local network, so the true answer has to come from the
  // IPv6 table. The garbage case has short lines, which must be passed over without reading
  // missing columns.
  const std::vector<Case> cases = {
      {"ipv4 default route", v4Default, kIpv6LoReject, true},
      {"ipv6 default route", v4LanOnly, std::string(kIpv6Link) + kIpv6Default, true},
      {"local network only", v4LanOnly, std::string(kIpv6Link) + kIpv6LoReject, false},
      {"default route down", v4Down, "", false},
      {"default route on loopback", v4OnLo, "", false},
      {"no tables", "", "", false},
      {"garbage", "nonsense\n00000000 x\n", "zz 00\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(hasDefaultRoute(c.v4, c.v6), c.reachable) << c.name;
}

TEST(Network, SystemNetworkReadsTheTablesCachesAndCanBeForcedOff) {
  TempFolder dir;
  // The IPv6 file is never written, so the checks below also show that one missing table does not
  // hide a default route in the other.
  const std::string v4 = dir / "route", v6 = dir / "ipv6_route";
  writeText(v4, std::string(kIpv4Header) + kIpv4Default);

  SystemNetwork offline(/*forcedOffline=*/true, 0.0, v4, v6);
  EXPECT_FALSE(offline.reachable()) << "--offline wins over a working route";
  offline.setForcedOffline(false);
  EXPECT_TRUE(offline.reachable());

  // The second argument is how long an answer is kept: 1e9 outlasts the test, while 0.0 makes a
  // changed file show at the next call.
  SystemNetwork cached(false, 1e9, v4, v6);
  SystemNetwork fresh(false, 0.0, v4, v6);
  // This first call fills the cache, so it has to come before the table is rewritten.
  EXPECT_TRUE(cached.reachable());
  EXPECT_TRUE(fresh.reachable());
  writeText(v4, kIpv4Header);  // the cable is pulled
  EXPECT_TRUE(cached.reachable()) << "answer kept for the cache time";
  EXPECT_FALSE(fresh.reachable());
  // The forced state wins over a cached answer as well; the kept true must not leak through.
  cached.setForcedOffline(true);
  EXPECT_FALSE(cached.reachable());

  SystemNetwork noProc(false, 0.0, dir / "missing", dir / "missing6");
  EXPECT_FALSE(noProc.reachable());
}

TEST(Device, OnlyHttpAddressesAreOpenable) {
  // The refused addresses cover another scheme, a bare prefix with nothing after it, a leading
  // dash that a program could take for an option, control characters, and length: the last one is
  // 8 + 5000 = 5008 characters.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://play.example.com/store/apps/details?id=x", true},
      {"http://x/$(touch /tmp/pwned);rm", true},  // odd but harmless: it is never given to a shell
      {"HTTPS://EXAMPLE.COM", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"-https://x", false},
      {"https://x/\nsecond line", false},
      {"https://x/\x7f", false},
      {"", false},
      {"https://" + std::string(5000, 'a'), false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(isOpenableUrl(url), ok) << url;
}

// A stand-in opener on PATH that records its arguments, one per line after the count.
class FakeOpener {
 public:
  // PATH is copied into a string before setenv runs, because the pointer getenv returns may not
  // outlive a change to the environment.
  FakeOpener() : _oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const std::string bin = _dir / "bin";
    ::mkdir(bin.c_str(), 0700);
    const std::string script = bin + "/xdg-open";
    // The script writes to argv.part and renames it at the end, so a reader that finds argv finds
    // it complete. The argument count comes first, which tells one argument containing spaces from
    // several.
    writeText(script,
              "#!/bin/sh\n"
              "out='" +
                  _dir.path() +
                  "/argv'\n"
                  "printf '%s\\n' \"$#\" > \"$out.part\"\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                  "mv \"$out.part\" \"$out\"\n");
    ::chmod(script.c_str(), 0700);
    ::setenv("PATH", (bin + ":" + _oldPath).c_str(), 1);
  }
  // The destructor body runs before the members are destroyed, so PATH stops naming the folder
  // before _dir goes.
  ~FakeOpener() { ::setenv("PATH", _oldPath.c_str(), 1); }

  // What the opener was called with, once it has run.
  std::optional<std::string> waitForArguments() const {
    // Gives a slow machine up to 20 seconds, but returns within about 5 ms of the file appearing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (pathExists(_dir / "argv")) return readText(_dir / "argv");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  std::string operator/(const std::string& name) const { return _dir / name; }

 private:
  TempFolder _dir;
  std::string _oldPath;
};

TEST(Device, OpenUrlPassesAHostileAddressAsOneArgumentWithoutAShell) {
  FakeOpener opener;
  // If a shell saw this text, the $(...) and backtick parts would create pwned and pwned2; the
  // quotes, spaces and $HOME would be split or expanded.
  const std::string hostile = "http://x/$(touch " + (opener / "pwned") + ");rm -rf `touch " + (opener / "pwned2") +
                              "` 'q' \"dq\" & | > * ~ $HOME";
  LogCapture capture;
  SystemDevice device;
  device.openUrl(hostile);
  const std::optional<std::string> args = opener.waitForArguments();
  ASSERT_TRUE(args) << "the opener never ran";
  // A count of 1 followed by the unchanged text means nothing was split, expanded or unquoted on
  // the way.
  EXPECT_EQ(*args, "1\n" + hostile + "\n");
  EXPECT_FALSE(pathExists(opener / "pwned"));
  EXPECT_FALSE(pathExists(opener / "pwned2"));
  EXPECT_TRUE(capture.lines().empty());
}

TEST(Device, OpenUrlWithoutAnOpenerOrWithABadAddressIsOneLogLine) {
  LogCapture capture;
  SystemDevice missing("cr-no-such-opener-program");
  missing.openUrl("https://example.com/");
  EXPECT_EQ(capture.count("cannot open link"), 1);
  EXPECT_EQ(capture.count("cr-no-such-opener-program"), 1);

  // Cleared so that the size check at the end counts only the lines from the refused address.
  capture.clear();
  SystemDevice device;
  device.openUrl("file:///etc/passwd");
  EXPECT_EQ(capture.count("not opening link"), 1);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Device, SystemDeviceVibrationQuitAndPlatform) {
  LogCapture capture;
  SystemDevice device;
  device.vibrate();
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"vibrate"});
  EXPECT_FALSE(device.quitRequested());
  device.requestQuit();
  EXPECT_TRUE(device.quitRequested());
  EXPECT_EQ(device.platformName(), "Linux");
}

TEST(Device, RecordingDeviceKeepsCallsInOrder) {
  RecordingDevice device;
  // Calls go through the base reference, as they would in code that knows only Device, so this
  // also checks that the overrides are reached.
  Device& d = device;
  d.vibrate();
  d.openUrl("https://example.com/a b");
  d.vibrate();
  d.requestQuit();
  EXPECT_EQ(device.calls,
            (std::vector<std::string>{"vibrate", "openUrl https://example.com/a b", "vibrate", "requestQuit"}));
  EXPECT_EQ(device.vibrations, 2);
  EXPECT_TRUE(d.quitRequested());
}

}  // namespace
}  // namespace cr
