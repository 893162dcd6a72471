/*
 * Turns game-services calls into JSON requests that run on one worker thread, with the answers
 * delivered on the main thread by poll(). A method copies the main-thread state it needs and
 * queues a lambda that makes the blocking call(); the tuple this returns becomes the arguments of
 * the caller's callback. Sign-in state exists twice: _signedIn, _playerId and _playerName for the
 * main thread, _workerToken for the worker. A first interactive sign-in takes two trips:
 * authenticate() looks for a kept token, then askForName(), nameAnswered() and finishSignIn()
 * register a player. Snapshot handles carry their owner, which reads and commits compare with the
 * current token.
 */
#include "platform/http/HttpGameServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "platform/core/Base64.h"
#include "platform/core/Log.h"

namespace cr {
namespace {

using json = nlohmann::json;
// Limits are in bytes, not characters: a name of 50 two-byte UTF-8 letters already fills the 100.
constexpr std::size_t kMaxSnapshotNameBytes = 100;
constexpr std::size_t kMaxDescriptionBytes = 1024;
// Counted before base64, which adds a third: 3 MiB becomes 4 MiB of text, still under the default
// 8 MiB maxResponseBytes. Raising this limit means checking that one too.
constexpr std::size_t kMaxSnapshotBytes = 3u << 20;
// Checked both on the replay a lap report sends and on the one loadEntryReplay() receives.
constexpr std::size_t kMaxReplayBytes = 2u << 20;
constexpr std::size_t kMaxBoardIdBytes = 256;

// "2027-01-02T13:00:00Z" (fractions allowed) -> DateTime; minValue() for anything else.
DateTime parseUtc(const std::string& s) {
  std::tm t{};
  int y, mo, d, h, mi, sec;
  // Six converted fields are enough; whatever follows the seconds, such as ".250Z", is not looked
  // at, so fractions are dropped.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &sec) != 6) return DateTime::minValue();
  // std::tm counts years from 1900 and months from 0: 2027-01 is stored as 127 and 0.
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = sec;
  // timegm reads the fields as UTC; mktime would shift the result by the machine's time zone.
  return DateTime::fromUnixSeconds(int64_t(timegm(&t)));
}

bool validSnapshotName(const std::string& name) { return !name.empty() && name.size() <= kMaxSnapshotNameBytes; }
bool validBoardId(const std::string& id) { return !id.empty() && id.size() <= kMaxBoardIdBytes; }

}  // namespace

// A server's answer as the worker reads it: the transport's failure, or a status and a JSON body.
struct HttpGameServices::Reply {
  HttpResponse::Failure failure = HttpResponse::Failure::None;
  long status = 0;
  json body;          // discarded (null) when not JSON
  std::string raw;    // the body as it came (replay files)
  std::string error;  // transport failure or the server's {"error": ...}
  bool transportOk() const { return failure == HttpResponse::Failure::None; }
  // Transport counts as a timeout too, so a refused or broken connection reaches the game as
  // TimeoutError. Aborted and TooLarge are left over for InternalError, which is why callers test
  // timedOut() before transportOk().
  bool timedOut() const {
    return failure == HttpResponse::Failure::Timeout || failure == HttpResponse::Failure::Transport;
  }
  // Text for logs and for reportLap's reason, such as "server answered 404: no such board". A 200
  // whose body has the wrong shape reads just "server answered 200".
  std::string reason() const {
    if (failure == HttpResponse::Failure::Timeout) return "timed out";
    if (!transportOk()) return "no answer (" + error + ")";
    return "server answered " + std::to_string(status) + (error.empty() ? std::string() : ": " + error);
  }
};

std::unique_ptr<HttpGameServices> HttpGameServices::create(Options options, Network* network) {
  std::string why;
  if (!HttpClient::allowedServerUrl(options.url, &why)) {
    log::error("services server " + options.url + " refused: " + why);
    return nullptr;
  }
  while (!options.url.empty() && options.url.back() == '/') options.url.pop_back();
  return std::unique_ptr<HttpGameServices>(new HttpGameServices(std::move(options), network));
}

// _tokens and _http read the member _options, since the parameter has been moved from. This relies
// on _options and _abort being declared before them.
HttpGameServices::HttpGameServices(Options options, Network* network)
    : _options(std::move(options)), _network(network), _tokens(_options.tokenFile), _http(_options.limits, &_abort) {}

// _abort is the flag _http watches, so setting it ends the running request as Failure::Aborted.
// _alive goes with the other members, which turns a name prompt answered after this into a no-op.
HttpGameServices::~HttpGameServices() {
  // Requests not started are never sent; the one under way (if any) may finish within the grace
  // period, then it is cut off.
  _worker.dropQueued(_options.shutdownGrace, [this] { _abort = true; });
}

// ---- the worker ----

bool HttpGameServices::waitUntilIdle(std::chrono::milliseconds limit) { return _worker.waitUntilIdle(limit); }

void HttpGameServices::poll() {
  // Requests made before this poll (also by the answers it runs) go to the worker in their order.
  _worker.poll();
}

// Blocks until the answer or a failure, so it belongs in worker jobs only. A transport failure
// leaves body null and raw empty; a zero timeout means the client's own limit.
HttpGameServices::Reply HttpGameServices::call(const std::string& method, const std::string& path,
                                               const std::string& body, bool auth, std::chrono::milliseconds timeout) {
  std::vector<std::string> headers{"Accept: application/json"};
  // Without a token the request still goes out, just unsigned; anonymous board reads depend on
  // that. Registration passes auth = false because its purpose is to get a token.
  if (auth && _workerToken) headers.push_back("Authorization: Bearer " + _workerToken->token);
  HttpResponse r = _http.request(method, _options.url + path, headers, body, timeout);
  Reply reply;
  reply.failure = r.failure;
  reply.status = r.status;
  reply.error = r.error;
  if (!r.ok()) return reply;
  // The false turns exceptions off: bad JSON gives a discarded value, made null below so that the
  // callers' is_object() tests simply fail.
  reply.body = json::parse(r.body, nullptr, false);
  if (reply.body.is_discarded()) reply.body = nullptr;
  if (reply.status >= 400 && reply.body.is_object() && reply.body.contains("error") &&
      reply.body["error"].is_string()) {
    // The server's reason goes into our log lines: short, one line, no control characters.
    reply.error = reply.body["error"].get<std::string>().substr(0, 200);
    // The cast matters: where char is signed, UTF-8 bytes above 0x7f would be negative and be
    // replaced as well. "bad\nlap" becomes "bad?lap".
    for (char& c : reply.error)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  // Moved only now, since the parse above still needed the text.
  reply.raw = std::move(r.body);
  return reply;
}

// ---- sign-in ----

void HttpGameServices::authenticate(bool silent, std::function<void(SignInStatus)> done) {
  // Even the offline answer goes through the queue, so the callback runs from a later poll() and
  // not inside this call.
  if (!online()) return enqueue([] { return std::tuple(SignInStatus::InternalError); }, std::move(done));
  enqueue(
      [this] {
        // Who the kept token belongs to; a token the server does not know is dropped.
        _workerToken = _tokens.read(_options.url);
        // Three outcomes leave the worker: id > 0 is a known player, id 0 without failed means
        // there is no usable token, and failed means the server gave no clear answer.
        int64_t id = 0;
        std::string name;
        bool failed = false;
        if (_workerToken) {
          Reply r = call("GET", "/v1/me");
          if (r.transportOk() && r.status == 200 && r.body.is_object() && r.body.value("playerId", int64_t(0)) > 0 &&
              r.body.contains("name") && r.body["name"].is_string()) {
            id = r.body["playerId"].get<int64_t>();
            name = r.body["name"].get<std::string>();
          } else if (r.transportOk() && r.status == 401) {
            log::warning("services server " + _options.url + " does not know this computer's sign-in; it is forgotten");
            // Only a 401 discards the token. A timeout or a 500 keeps it, so an outage does not
            // cost the player the account.
            _tokens.forget(_options.url);
            _workerToken.reset();
          } else {
            log::warning("services sign-in at " + _options.url + ": " + r.reason());
            // Stops an interactive sign-in from going on to the name prompt, which would register
            // a second player while the first token may still be good.
            failed = true;
          }
        }
        return std::tuple(id, name, failed);
      },
      [this, silent, done = std::move(done)](int64_t id, std::string name, bool failed) mutable {
        if (id > 0) {
          _signedIn = true;
          _playerId = id;
          _playerName = name;
        }
        if (id > 0 || silent || failed) {
          if (done) done(id > 0 ? SignInStatus::Success : SignInStatus::InternalError);
          return;
        }
        // Sign-ins that arrive while the prompt is open join the list, and the first alone opens
        // it: with two waiting, size 1 asks, size 2 just waits, and finishSignIn() answers both. A
        // null callback is stored too, so that the count stays right.
        _waitingForName.push_back(std::move(done));
        if (_waitingForName.size() == 1) askForName();
      });
}

void HttpGameServices::askForName() {
  // The prompt may hold its answer function longer than this provider lives, so the function
  // checks this weak pointer before it touches any member.
  std::weak_ptr<bool> alive = _alive;
  auto reply = [this, alive, answered = std::make_shared<bool>(false)](std::optional<std::string> name) {
    // answered is shared by all copies of the function, so a second answer through any copy is
    // ignored. One prompt therefore leads to one registration at most.
    if (alive.expired() || *answered) return;
    *answered = true;
    nameAnswered(std::move(name));
  };
  // With no prompt installed this name is registered straight away, without asking.
  const std::string suggested = _suggestedName.empty() ? std::string("Player") : _suggestedName;
  if (_namePrompt) _namePrompt(suggested, reply);
  else reply(suggested);
}

// Runs in three steps: the outer lambda hands over the job at the next poll(), the job talks to
// the server on the worker, and the function it returns calls finishSignIn() on the main thread.
// An empty optional means the player canceled, and nothing is sent.
void HttpGameServices::nameAnswered(std::optional<std::string> name) {
  // The waiting sign-ins still count as pending: this is their second half.
  _worker.submitAtNextPoll([this, name = std::move(name)]() -> Job {
    return [this, name]() -> Answer {
      if (!name) return [this] { finishSignIn(SignInStatus::Canceled, 0, {}); };
      std::string clean = cleanPlayerName(*name);  // the server would refuse anything else
      if (clean.empty()) clean = "Player";
      Reply r = call("POST", "/v1/players", json{{"name", clean}}.dump(), false);
      // The order of the tests counts: value() throws on anything but an object, and
      // get<std::string>() on anything but a string, so the type checks come first.
      if (!r.transportOk() || r.status != 201 || !r.body.is_object() || !r.body.contains("token") ||
          !r.body["token"].is_string() || r.body.value("playerId", int64_t(0)) <= 0 ||
          !ServicesToken::wellFormed(r.body["token"].get<std::string>())) {
        log::warning("services registration of \"" + clean + "\" at " + _options.url + ": " + r.reason());
        return [this] { finishSignIn(SignInStatus::InternalError, 0, {}); };
      }
      ServicesToken::Entry entry{r.body["playerId"].get<int64_t>(), r.body["token"].get<std::string>()};
      _tokens.write(_options.url, entry);  // kept or not, this run is signed in
      // Set on the worker, so jobs queued behind this one are already signed in before the main
      // thread has run finishSignIn().
      _workerToken = entry;
      // Passes on the cleaned name, the one sent to the server, and not what the player typed.
      return [this, id = entry.playerId, clean] { finishSignIn(SignInStatus::Success, id, clean); };
    };
  });
}

// Main thread. The state is set before the callbacks run, so isAuthenticated() and playerName()
// are already right inside them.
void HttpGameServices::finishSignIn(SignInStatus status, int64_t id, std::string name) {
  if (status == SignInStatus::Success) {
    _signedIn = true;
    _playerId = id;
    _playerName = std::move(name);
  }
  std::vector<std::function<void(SignInStatus)>> waiting;
  // Emptied before any callback runs: pendingRequests() stops counting these sign-ins, and one
  // that joins later finds size 1 and opens a new prompt.
  waiting.swap(_waitingForName);
  for (auto& done : waiting)
    if (done) done(status);
}

// ---- leaderboards ----

void HttpGameServices::reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  // The wrapper is never null, so a null done has to be caught inside it.
  reportLap(score, boardId, [done = std::move(done)](bool ok, const std::string&) {
    if (done) done(ok);
  });
}

// Works in three places: the network is checked now, the replay is fetched on the main thread at
// the next poll(), and the upload runs on the worker. done gets an empty reason when the lap is
// accepted.
void HttpGameServices::reportLap(int64_t score, const std::string& boardId,
                                 std::function<void(bool, const std::string&)> done) {
  const bool on = online();
  _worker.requestAtNextPoll(
      [this, on, score, boardId] {
        // At the poll after the report: the run that made the lap has ended and its replay is whole.
        std::optional<std::vector<uint8_t>> replay;
        // The source is not asked when the lap could not be sent anyway. _replaySource and
        // _signedIn belong to the main thread, so this cannot move into the job below.
        if (on && _signedIn && _replaySource) replay = _replaySource(boardId, score);
        return [this, on, score, boardId, replay = std::move(replay)] {
          bool ok = false;
          std::string why;
          // The first reason that applies is the one reported, and each of these cases ends
          // without a request.
          if (!on) why = "offline";
          else if (!_workerToken) why = "not signed in";
          else if (score <= 0 || !validBoardId(boardId)) why = "not a lap time of a board";
          else if (!replay || replay->empty() || replay->size() > kMaxReplayBytes)
            why = "no replay of this lap to send";
          else {
            // Escaping keeps the board id a single path segment: "city/1" gives
            // "/v1/boards/city%2F1/laps".
            Reply r =
                call("POST", "/v1/boards/" + HttpClient::escapePathSegment(boardId) + "/laps",
                     json{{"lapMs", score}, {"replay", Base64::encode(*replay)}}.dump(), true, _options.lapTimeout);
            // A 200 alone is not enough; the body must also say "accepted".
            ok = r.transportOk() && r.status == 200 && r.body.is_object() && r.body.value("status", "") == "accepted";
            // A 422 carries the server's verdict on the lap: status "rejected" with error "other
            // time" becomes "rejected: other time". Other failures fall back to reason().
            if (!ok && r.transportOk() && r.status == 422 && r.body.is_object() && r.body.contains("status") &&
                r.body["status"].is_string())
              why = r.body["status"].get<std::string>() + (r.error.empty() ? std::string() : ": " + r.error);
            else if (!ok) why = r.reason();
          }
          return std::tuple(ok, why);
        };
      },
      std::move(done));
}

// Sends nothing to the server. The empty job keeps the screen in order with earlier requests and
// opens it from a later poll(). An empty boardId stands for all boards.
void HttpGameServices::showLeaderboard(const std::string& boardId) {
  enqueue([] { return std::tuple(); },
          [this, boardId] {
            if (_boardScreen) _boardScreen(boardId);
            else
              log::info(boardId.empty() ? std::string("all leaderboards: no board screen is attached")
                                        : "leaderboard " + boardId + ": no board screen is attached");
          });
}

namespace {

// For answers other than 200. Whatever is not listed, including server errors and redirects, which
// the client does not follow, ends as InternalError.
LeaderboardStatus boardStatusOf(long status) {
  if (status == 401 || status == 403) return LeaderboardStatus::AuthenticationError;
  if (status == 400 || status == 404) return LeaderboardStatus::BadInputError;
  if (status == 429) return LeaderboardStatus::TimeoutError;  // busy: try later, as with a slow server
  return LeaderboardStatus::InternalError;
}

// Takes any JSON value, so callers need not check for an object first. 83000 passes; 83000.0 and
// "83000" do not. contains() must come before [], which on a const object requires the key to
// exist.
std::optional<int64_t> integer(const json& o, const char* key) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_number_integer()) return std::nullopt;
  return o[key].get<int64_t>();
}

// {"boardId","entryCount","top":[...],"me":...} -> page; false when it is not that shape.
bool readPage(const json& b, int64_t me, LeaderboardPage& page) {
  auto count = integer(b, "entryCount");
  if (!count || !b.contains("top") || !b["top"].is_array()) return false;
  page.entryCount = *count;
  // One bad row fails the whole page. Rows already added stay in page, so callers must discard it
  // on false.
  for (const json& e : b["top"]) {
    auto rank = integer(e, "rank"), id = integer(e, "playerId"), lap = integer(e, "lapMs");
    if (!rank || !id || !lap || !e.contains("name") || !e["name"].is_string()) return false;
    // me is 0 when nobody is signed in; the me > 0 test keeps such a read from marking a row as
    // the local player's.
    page.top.push_back({*rank, e["name"].get<std::string>(), *lap, *id == me && me > 0, *id});
  }
  // A missing or null "me" is fine and leaves localPlayer empty; an object without a rank or lap
  // is an error.
  if (b.contains("me") && b["me"].is_object()) {
    auto rank = integer(b["me"], "rank"), lap = integer(b["me"], "lapMs");
    if (!rank || !lap) return false;
    // The name is taken from the player's row in top. Someone ranked 57th on a page of 10 has no
    // row there, so the name stays empty and the caller fills in its own copy.
    std::string name;
    for (const LeaderboardEntry& e : page.top)
      if (e.isLocalPlayer) name = e.playerName;
    page.localPlayer = LeaderboardEntry{*rank, name, *lap, true, me};
  }
  return true;
}

}  // namespace

void HttpGameServices::loadLeaderboard(const std::string& boardId, int maxEntries,
                                       std::function<void(LeaderboardStatus, LeaderboardPage)> done) {
  // Copied here because the job runs on the worker, which must not read main-thread members. A
  // sign-in whose answer has not been polled yet does not count.
  const bool on = online();
  const bool signedIn = _signedIn || _options.anonymousBoardReads;
  const int64_t me = _playerId;
  const std::string myName = _playerName;
  enqueue(
      [=, this] {
        LeaderboardPage page{boardId};
        LeaderboardStatus status = LeaderboardStatus::AuthenticationError;
        if (!on) {
          status = LeaderboardStatus::TimeoutError;
        } else if (!validBoardId(boardId)) {
          status = LeaderboardStatus::BadInputError;
        } else if (signedIn) {
          // The request asks for 1 to 100 rows: 250 becomes 100, and 0 becomes 1. That single row
          // is removed again below, so a caller asking for 0 still gets entryCount and its own
          // entry.
          const int top = std::clamp(maxEntries, 1, 100);
          Reply r = call("GET", "/v1/boards/" + HttpClient::escapePathSegment(boardId) + "?top=" + std::to_string(top));
          if (r.timedOut()) status = LeaderboardStatus::TimeoutError;
          else if (!r.transportOk()) status = LeaderboardStatus::InternalError;
          else if (r.status != 200) status = boardStatusOf(r.status);
          else status = readPage(r.body, me, page) ? LeaderboardStatus::Success : LeaderboardStatus::InternalError;
          if (status == LeaderboardStatus::Success) {
            if (maxEntries <= 0) page.top.clear();
            if (page.localPlayer && page.localPlayer->playerName.empty()) page.localPlayer->playerName = myName;
          }
        }
        // readPage() may have filled part of the page before it failed; callers get just the board
        // id.
        if (status != LeaderboardStatus::Success) page = LeaderboardPage{boardId};
        return std::tuple(status, std::move(page));
      },
      std::move(done));
}

void HttpGameServices::loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) {
  const bool on = online();
  // Unlike loadLeaderboard(), this does not honor anonymousBoardReads.
  const bool signedIn = _signedIn;
  const int64_t me = _playerId;
  const std::string myName = _playerName;
  enqueue(
      [=, this] {
        std::vector<LeaderboardPage> pages;
        LeaderboardStatus status = on ? LeaderboardStatus::AuthenticationError : LeaderboardStatus::TimeoutError;
        if (on && signedIn) {
          Reply r = call("GET", "/v1/boards");
          if (r.timedOut()) status = LeaderboardStatus::TimeoutError;
          else if (!r.transportOk()) status = LeaderboardStatus::InternalError;
          else if (r.status != 200) status = boardStatusOf(r.status);
          else if (!r.body.is_object() || !r.body.contains("boards") || !r.body["boards"].is_array())
            status = LeaderboardStatus::InternalError;
          else {
            status = LeaderboardStatus::Success;
            for (const json& b : r.body["boards"]) {
              LeaderboardPage page;
              // All or nothing: one unreadable board ends the loop, and the pages read before it
              // are cleared below.
              if (!b.contains("boardId") || !b["boardId"].is_string() || !readPage(b, me, page)) {
                status = LeaderboardStatus::InternalError;
                break;
              }
              page.boardId = b["boardId"].get<std::string>();
              if (page.localPlayer && page.localPlayer->playerName.empty()) page.localPlayer->playerName = myName;
              pages.push_back(std::move(page));
            }
          }
        }
        if (status != LeaderboardStatus::Success) pages.clear();
        return std::tuple(status, std::move(pages));
      },
      std::move(done));
}

// Has no sign-in check of its own: a token is sent if there is one, and a 401 or 403 from the
// server becomes AuthenticationError.
void HttpGameServices::loadEntryReplay(const std::string& boardId, int64_t playerId,
                                       std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) {
  const bool on = online();
  enqueue(
      [=, this] {
        std::vector<uint8_t> bytes;
        // Stands for the offline case; each online path below replaces it.
        LeaderboardStatus status = LeaderboardStatus::TimeoutError;
        if (on && (!validBoardId(boardId) || playerId <= 0)) {
          status = LeaderboardStatus::BadInputError;
        } else if (on) {
          Reply r = call("GET", "/v1/boards/" + HttpClient::escapePathSegment(boardId) + "/entries/" +
                                    std::to_string(playerId) + "/replay");
          if (r.timedOut()) status = LeaderboardStatus::TimeoutError;
          else if (!r.transportOk()) status = LeaderboardStatus::InternalError;
          else if (r.status != 200) status = boardStatusOf(r.status);
          else if (r.raw.empty() || r.raw.size() > kMaxReplayBytes) status = LeaderboardStatus::InternalError;
          else {
            status = LeaderboardStatus::Success;
            // Uses raw because a replay comes as plain bytes, not as base64 inside JSON.
            bytes.assign(r.raw.begin(), r.raw.end());
          }
        }
        return std::tuple(status, std::move(bytes));
      },
      std::move(done));
}

// ---- snapshots ----

namespace {

// Differs from the board version in 413, a body too large for the server. openSnapshot() and
// readSnapshot() handle 404 themselves, so here it matters for commits.
SnapshotStatus snapshotStatusOf(long status) {
  if (status == 401 || status == 403) return SnapshotStatus::AuthenticationError;
  if (status == 400 || status == 404 || status == 413) return SnapshotStatus::BadInputError;
  if (status == 429) return SnapshotStatus::TimeoutError;
  return SnapshotStatus::InternalError;
}

// {"name","revision","playedTimeMs","description","modifiedUtc"} -> handle; false when not that shape.
bool readHandle(const json& b, const std::string& name, int64_t owner, SnapshotHandle& h) {
  auto revision = integer(b, "revision"), played = integer(b, "playedTimeMs");
  if (!revision || !played || !b.contains("description") || !b["description"].is_string() ||
      !b.contains("modifiedUtc") || !b["modifiedUtc"].is_string())
    return false;
  // h is written only after every check, so a false return leaves it as it was. Name and owner
  // come from the caller, not the body, and an unreadable time gives minValue() without failing
  // the handle.
  h = SnapshotHandle{name,    b["description"].get<std::string>(),
                     true,    parseUtc(b["modifiedUtc"].get<std::string>()),
                     *played, *revision,
                     owner};
  return true;
}

}  // namespace

// Looks at _workerToken inside the job instead of _signedIn now, so an open queued right behind a
// sign-in can use the token that sign-in has just read.
void HttpGameServices::openSnapshot(const std::string& name, std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  const bool on = online();
  enqueue(
      [=, this] {
        SnapshotHandle handle{name};
        SnapshotStatus status = SnapshotStatus::AuthenticationError;
        if (!on) {
          status = SnapshotStatus::TimeoutError;
        } else if (!validSnapshotName(name)) {
          status = SnapshotStatus::BadInputError;
        } else if (_workerToken) {
          Reply r = call("GET", "/v1/snapshots/" + HttpClient::escapePathSegment(name));
          // Recorded in the handle so that readSnapshot() and commitSnapshot() refuse it once
          // another player has signed in.
          const int64_t owner = _workerToken->playerId;
          if (r.timedOut()) status = SnapshotStatus::TimeoutError;
          else if (!r.transportOk()) status = SnapshotStatus::InternalError;
          else if (r.status == 404) {  // never committed: a valid handle of revision 0
            status = SnapshotStatus::Success;
            handle = SnapshotHandle{name, "", true, DateTime::minValue(), 0, 0, owner};
          } else if (r.status != 200) status = snapshotStatusOf(r.status);
          else
            status = readHandle(r.body, name, owner, handle) ? SnapshotStatus::Success : SnapshotStatus::InternalError;
          if (status != SnapshotStatus::Success) handle = SnapshotHandle{name};
        }
        return std::tuple(status, std::move(handle));
      },
      std::move(done));
}

void HttpGameServices::readSnapshot(const SnapshotHandle& h,
                                    std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) {
  const bool on = online();
  enqueue(
      [=, this] {
        std::vector<uint8_t> bytes;
        SnapshotStatus status = SnapshotStatus::AuthenticationError;
        if (!on) {
          status = SnapshotStatus::TimeoutError;
        } else if (!h.valid || !validSnapshotName(h.name)) {
          status = SnapshotStatus::BadInputError;
        } else if (_workerToken && h.ownerId == _workerToken->playerId) {  // never another player's copy
          // h.revision is neither sent nor compared: the bytes are those of the server's current
          // version, which may be newer than the handle.
          Reply r = call("GET", "/v1/snapshots/" + HttpClient::escapePathSegment(h.name));
          if (r.timedOut()) status = SnapshotStatus::TimeoutError;
          else if (!r.transportOk()) status = SnapshotStatus::InternalError;
          else if (r.status == 404) status = SnapshotStatus::Success;  // never committed: no bytes
          else if (r.status != 200) status = snapshotStatusOf(r.status);
          else if (!r.body.is_object() || !r.body.contains("data") || !r.body["data"].is_string())
            status = SnapshotStatus::InternalError;
          else if (auto data = Base64::decode(r.body["data"].get<std::string>(), kMaxSnapshotBytes)) {
            status = SnapshotStatus::Success;
            bytes = std::move(*data);
          } else {
            // Reached when the base64 is malformed or decodes to more than kMaxSnapshotBytes.
            status = SnapshotStatus::InternalError;
          }
        }
        return std::tuple(status, std::move(bytes));
      },
      std::move(done));
}

void HttpGameServices::commitSnapshot(const SnapshotHandle& h, const std::string& description,
                                      std::vector<uint8_t> bytes,
                                      std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  const bool on = online();
  enqueue(
      [=, this, bytes = std::move(bytes)] {
        // Most failures hand the caller's own handle back unchanged.
        SnapshotHandle result = h;
        SnapshotStatus status = SnapshotStatus::AuthenticationError;
        if (!on) {
          status = SnapshotStatus::TimeoutError;
        } else if (!h.valid || !validSnapshotName(h.name) || description.size() > kMaxDescriptionBytes ||
                   bytes.size() > kMaxSnapshotBytes) {
          status = SnapshotStatus::BadInputError;
        } else if (_workerToken && h.ownerId == _workerToken->playerId) {
          // The revision is the one the handle was opened with, 0 for a name never committed. The
          // returned handle carries the new one, so the next commit should use that and not h.
          const json body{{"revision", h.revision},
                          {"playedTimeMs", h.playedTimeMs},
                          {"description", description},
                          {"data", Base64::encode(bytes)}};
          Reply r = call("PUT", "/v1/snapshots/" + HttpClient::escapePathSegment(h.name), body.dump());
          if (r.timedOut()) status = SnapshotStatus::TimeoutError;
          else if (!r.transportOk()) status = SnapshotStatus::InternalError;
          else if (r.status != 200) status = snapshotStatusOf(r.status);
          else if (!readHandle(r.body, h.name, h.ownerId, result)) status = SnapshotStatus::InternalError;
          else if (result.playedTimeMs > h.playedTimeMs) {
            // The server kept a version with a longer play time committed meanwhile: not stored.
            log::warning("snapshot " + h.name +
                         ": a version with a longer play time was committed meanwhile and is kept");
            // result already describes the version the server kept: after sending 600000 ms and
            // reading back 900000, the caller gets an error together with the handle of the longer
            // game. Equal times count as stored.
            status = SnapshotStatus::InternalError;
          } else {
            status = SnapshotStatus::Success;
          }
        }
        return std::tuple(status, std::move(result));
      },
      std::move(done));
}

}  // namespace cr
