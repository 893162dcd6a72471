/*
 * Answers whether the machine has a default route, and hands web links to an external program. The
 * network side reads two route tables as text, looks for one usable default entry in either, and
 * keeps the answer until it expires. The link side checks the address first, then spawns the
 * opener and leaves a detached thread to collect its exit status. The recording device starts
 * nothing and only notes its calls.
 */
#include "platform/services/Device.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Log.h"
#include "platform/services/Files.h"

extern char** environ;

namespace cr {
namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT
constexpr size_t kMaxRouteFileBytes = 1u << 20;
constexpr size_t kMaxUrlBytes = 4096;

bool parseHex(const std::string& text, unsigned long long& out) {
  // Sixteen hex digits fill 64 bits, so longer text is refused before conversion. The end check in
  // the return refuses trailing characters: "00x" stops at the x and fails.
  if (text.empty() || text.size() > 16) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text.c_str(), &end, 16);
  return errno == 0 && end && *end == '\0';
}

bool allZeroHex(const std::string& text) { return !text.empty() && text.find_first_not_of('0') == std::string::npos; }

// With flags "0003" the up bit is set and the reject bit clear, so the route counts; "0201" has
// both bits and does not.
bool usableFlags(const std::string& flagsHex, const std::string& iface) {
  unsigned long long flags = 0;
  if (!parseHex(flagsHex, flags)) return false;
  return (flags & kRouteUp) && !(flags & kRouteReject) && iface != "lo";
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ... (first line is a header)
bool ipv4DefaultRoute(std::string_view table) {
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags, refCount, use, metric, mask;
    // A row with fewer than eight fields is skipped, and the rows after it are still examined.
    if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
    // The mask must be zero as well: a route covering half the address space also has destination
    // 00000000, but its mask is not zero, so it is no default route.
    if (allZeroHex(destination) && allZeroHex(mask) && usableFlags(flags, iface)) return true;
  }
  return false;
}

// Destination PrefixLength Source SourcePrefixLength NextHop Metric RefCount Use Flags Iface
bool ipv6DefaultRoute(std::string_view table) {
  std::istringstream lines{std::string(table)};
  std::string line;
  // This table has no header line, so the first row is examined too.
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >> flags >>
          iface))
      continue;
    if (destination.size() == 32 && allZeroHex(destination) && allZeroHex(prefix) && usableFlags(flags, iface))
      return true;
  }
  return false;
}

}  // namespace

bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  return ipv4DefaultRoute(ipv4Routes) || ipv6DefaultRoute(ipv6Routes);
}

SystemNetwork::SystemNetwork(bool forcedOffline, double cacheSeconds, std::string ipv4RouteFile,
                             std::string ipv6RouteFile)
    : _forcedOffline(forcedOffline),
      _cacheSeconds(cacheSeconds),
      _ipv4RouteFile(std::move(ipv4RouteFile)),
      _ipv6RouteFile(std::move(ipv6RouteFile)) {}

bool SystemNetwork::reachable() {
  if (_forcedOffline) return false;
  const auto now = std::chrono::steady_clock::now();
  // The forced-offline test comes before the cache, so forcing takes effect at once and leaves the
  // stored answer alone. With 3 seconds of caching, an answer read at second 10 serves until just
  // before second 13; with 0 the tables are read on each call. The steady clock keeps changes to
  // the wall clock from stretching or cutting that time.
  if (_cached && std::chrono::duration<double>(now - _checkedAt).count() < _cacheSeconds) return _lastAnswer;
  // A missing table (no IPv6, no /proc) reads as "no route there".
  const std::string v4 = readFile(_ipv4RouteFile, kMaxRouteFileBytes).value_or("");
  const std::string v6 = readFile(_ipv6RouteFile, kMaxRouteFileBytes).value_or("");
  _lastAnswer = hasDefaultRoute(v4, v6);
  _cached = true;
  _checkedAt = now;
  return _lastAnswer;
}

bool isOpenableUrl(std::string_view url) {
  if (url.size() > kMaxUrlBytes) return false;
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
  // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would
  // fall below 0x20.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

void SystemDevice::vibrate() { log::info("vibrate"); }

void SystemDevice::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log::warning("not opening link: only http and https addresses are opened");
    return;
  }
  // The child starts with default signal handling and an empty mask, whatever the game set up.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so these are put back to default explicitly.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and default set are applied only when their flags are set here.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = _opener;
  // argv needs writable char pointers, hence the local copies of both strings.
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = -1;
  const int result = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawnp returns the error number itself, so the code tests result and not errno.
  if (result != 0) {
    if (result == ENOENT) log::warning("cannot open link: " + _opener + " was not found");
    else log::warning("cannot open link: starting " + _opener + " failed: " + std::strerror(result));
    return;
  }
  // The opener may run until the browser closes: wait for it off the main thread so the frame never
  // blocks and no zombie is left behind.
  std::thread([pid, opener = _opener] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR retries. On any other failure status keeps its 0
    // and no warning follows.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      log::warning("cannot open link: " + opener + " exited with status " + std::to_string(WEXITSTATUS(status)));
  }).detach();
}

void RecordingDevice::vibrate() {
  ++vibrations;
  calls.emplace_back("vibrate");
}

void RecordingDevice::openUrl(const std::string& url) {
  openedUrls.push_back(url);
  calls.push_back("openUrl " + url);
}

void RecordingDevice::requestQuit() {
  ++quitRequests;
  calls.emplace_back("requestQuit");
}

}  // namespace cr
