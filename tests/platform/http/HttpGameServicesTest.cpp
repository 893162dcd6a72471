/*
 * Runs the game-services client against small servers on the loopback address and checks what its
 * callbacks report and what reaches the server. A test opens a client, queues calls with
 * callbacks, and then polls until nothing is pending; the answers arrive during that polling, not
 * inside the calls. FakeServicesServer plays a working or delayed server, while BrokenServer fails
 * at the level of the socket. The token file lies in the fixture's folder, so clients opened one
 * after another in a test share the stored sign-in.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpGameServices.h"
#include "platform/services/Device.h"
#include "support/FakeServicesServer.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::FakeServicesServer;
using testutil::TempFolder;
using Clock = std::chrono::steady_clock;

// A loopback port whose listener never answers: `mode` Silent takes connections and reads
// nothing back; Hangup reads the request and closes; Half answers a header and half a body.
class BrokenServer {
 public:
  enum class Mode { Silent, Hangup, Half };
  explicit BrokenServer(Mode mode) : _mode(mode) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which makes the system pick a free one, so test
    // runs side by side do not collide. getsockname then reads back which port it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(_fd, 16);
    socklen_t n = sizeof a;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    // Silent needs no thread: the system completes connections into the listen queue by itself, so
    // a client connects and then waits until its own timeout. The thread starts last, when the
    // socket and port are ready.
    if (_mode != Mode::Silent) _thread = std::thread([this] { serve(); });
  }
  ~BrokenServer() {
    // The flag is set before the socket is shut down, so the loop sees it once it wakes. The
    // shutdown makes a blocked accept return, without which the join would wait forever; a
    // std::thread destroyed while still joinable ends the program.
    _stop = true;
    ::shutdown(_fd, SHUT_RDWR);
    ::close(_fd);
    if (_thread.joinable()) _thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
  int port = 0;

 private:
  void serve() {
    while (!_stop) {
      int c = ::accept(_fd, nullptr, nullptr);
      // This is the normal way out, taken when the destructor has shut the listener down.
      if (c < 0) return;
      char buf[65536];
      (void)::recv(c, buf, sizeof buf, 0);
      // Half promises 400 bytes of body, sends only the first few and closes, so the client sees
      // an answer cut short. Hangup skips this and closes without a word. MSG_NOSIGNAL turns a
      // send to a client that has already left into an error instead of a signal that would kill
      // the test run.
      if (_mode == Mode::Half) {
        const std::string part =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n{\"boardId\":";
        (void)::send(c, part.data(), part.size(), MSG_NOSIGNAL);
      }
      ::close(c);
    }
  }
  Mode _mode;
  int _fd = -1;
  // Atomic because the destructor writes it on the test's thread while serve reads it on its own.
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

constexpr const char* kBoard = "CarpetRally_Easy_03";

// GoogleTest builds a new fixture for each test, so token files, prompt counts and the network
// state do not leak from one test to the next.
class HttpGameServicesTest : public ::testing::Test {
 protected:
  // Returns null when create refuses the URL, so the prompt is installed only on a real client.
  // The client is given a pointer to the fixture's network, and the prompt captures the fixture,
  // so a client must not outlive the test. One timeout sets the connect, request and lap limits
  // alike, which lets a test shorten them all together.
  std::unique_ptr<HttpGameServices> open(const std::string& url,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    HttpGameServices::Options o;
    o.url = url;
    o.tokenFile = folder / ServicesToken::kFileName;
    o.limits.connectTimeout = timeout;
    o.limits.requestTimeout = timeout;
    o.lapTimeout = timeout;
    o.shutdownGrace = std::chrono::milliseconds(200);
    auto gs = HttpGameServices::create(o, &network);
    if (gs)
      gs->setNamePrompt([this](const std::string&, std::function<void(std::optional<std::string>)> answer) {
        // The prompt answers at once, from inside its own call, with whatever promptAnswer holds
        // at that moment.
        ++prompts;
        answer(promptAnswer);
      });
    return gs;
  }
  // Polls until nothing is pending (at most ~20 s).
  static void settle(HttpGameServices& gs) {
    // Poll comes before the wait because it is a poll that hands queued requests to the worker.
    // The round limit makes a stuck client fail a test's checks instead of hanging the run.
    for (int i = 0; i < 400 && gs.pendingRequests() > 0; ++i) {
      gs.poll();
      gs.waitUntilIdle(std::chrono::milliseconds(50));
    }
    gs.poll();
  }
  SignInStatus signIn(HttpGameServices& gs, bool silent) {
    // The callback writes to this local variable, so the requests have to be settled before the
    // method returns. If no answer came, the check records it and Canceled is returned, so the
    // test goes on without reading an empty optional.
    std::optional<SignInStatus> got;
    gs.authenticate(silent, [&](SignInStatus s) { got = s; });
    settle(gs);
    EXPECT_TRUE(got.has_value());
    return got.value_or(SignInStatus::Canceled);
  }

  TempFolder folder;
  FakeNetwork network;
  int prompts = 0;
  // A test resets this to play a player who closes the prompt without giving a name.
  std::optional<std::string> promptAnswer = std::string("Ann");
};

TEST(HttpClientTest, TalksPlainHttpOnlyToThisComputer) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The table sits at the edges of the rule: the whole 127 block counts as this computer, its
  // neighbour 128 does not, and neither does a private network address. One refused entry begins
  // like a loopback address but goes on as a domain name, so comparing only the start of the host
  // would let it through.
  for (const Case& c : std::vector<Case>{{"https://rally.example.org", true},
                                         {"https://rally.example.org:8443/base", true},
                                         {"http://127.0.0.1:8787", true},
                                         {"http://127.8.9.10", true},
                                         {"http://localhost:1", true},
                                         {"http://[::1]:8787", true},
                                         {"http://rally.example.org", false},
                                         {"http://10.0.0.7:8787", false},
                                         {"http://127.0.0.1.example.org", false},
                                         {"http://128.0.0.1", false},
                                         {"ftp://127.0.0.1", false},
                                         {"file:///etc/passwd", false},
                                         {"not a url", false},
                                         {"", false}}) {
    std::string why;
    EXPECT_EQ(HttpClient::allowedServerUrl(c.url, &why), c.allowed) << c.url;
    // A reason is filled in exactly when the URL is refused.
    EXPECT_EQ(why.empty(), c.allowed) << c.url;
  }
}

TEST(HttpClientTest, EscapesNamesIntoOnePathSegment) {
  EXPECT_EQ(HttpClient::escapePathSegment("MyFileName"), "MyFileName");
  // Dots are legal in a path, but a segment of two dots means the parent folder and could be
  // resolved away, so they are escaped here. A slash would start a new segment, and a question
  // mark or hash would end the path.
  EXPECT_EQ(HttpClient::escapePathSegment(".."), "%2E%2E");
  EXPECT_EQ(HttpClient::escapePathSegment("a/b?c#d e"), "a%2Fb%3Fc%23d%20e");
}

TEST_F(HttpGameServicesTest, RefusesPlainHttpToAnotherComputer) {
  // The capture has to exist before open is called, as the refusal is logged during creation.
  LogCapture log;
  EXPECT_EQ(open("http://rally.example.org"), nullptr);
  EXPECT_EQ(log.count("refused"), 1);
}

TEST_F(HttpGameServicesTest, FirstInteractiveSignInRegistersTheNameAndKeepsTheTokenPrivate) {
  FakeServicesServer server;
  LogCapture log;
  {
    // The block destroys this client at its end, so the later run can know the player only from
    // the token file.
    auto gs = open(server.url());
    EXPECT_EQ(signIn(*gs, true), SignInStatus::InternalError);  // silent: no token, nobody asked
    EXPECT_EQ(server.requests, 0);
    EXPECT_EQ(signIn(*gs, false), SignInStatus::Success);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(gs->isAuthenticated());
    EXPECT_EQ(gs->playerName(), "Ann");
    EXPECT_EQ(gs->playerId(), 1);
  }
  const std::string file = folder / ServicesToken::kFileName;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask keeps just the permission bits; 0600 lets the owner read and write and shuts
  // everybody else out.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string token = server.players[1].token;
  EXPECT_NE(testutil::readText(file).find(token), std::string::npos);
  // The token must be in the file but in no captured log line, whichever step logged it.
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;

  // A later run signs in silently with the token; nobody is asked, nobody registers.
  auto again = open(server.url());
  EXPECT_EQ(signIn(*again, true), SignInStatus::Success);
  EXPECT_EQ(again->playerName(), "Ann");
  EXPECT_EQ(server.lastAuthorization, "Bearer " + token);
  EXPECT_EQ(server.players.size(), 1u);
  EXPECT_EQ(prompts, 1);

  // The token of one server is never sent to another.
  FakeServicesServer other;
  // This client reads the same token file. The token is stored together with its server's URL, so
  // for another URL there is none, and the silent sign-in ends before any request.
  auto elsewhere = open(other.url());
  EXPECT_EQ(signIn(*elsewhere, true), SignInStatus::InternalError);
  EXPECT_EQ(other.requests, 0);
}

TEST_F(HttpGameServicesTest, ATakenNameOrACanceledPromptSignsNobodyIn) {
  FakeServicesServer server;
  // The name is registered before the client signs in, so the prompt's answer "Ann" collides with
  // it.
  server.players[1] = {"Ann", std::string(64, 'b')};
  auto gs = open(server.url());
  EXPECT_EQ(signIn(*gs, false), SignInStatus::InternalError);
  EXPECT_FALSE(gs->isAuthenticated());
  // An empty answer ends as Canceled, which tells a player's choice apart from the failure above.
  promptAnswer.reset();
  EXPECT_EQ(signIn(*gs, false), SignInStatus::Canceled);
  EXPECT_EQ(gs->pendingRequests(), 0u);
}

TEST_F(HttpGameServicesTest, AForgottenTokenIsDroppedAndTheNextSignInRegisters) {
  FakeServicesServer server;
  // Plants a token for a player this server has no record of, as if the server had lost its data.
  ServicesToken(folder / ServicesToken::kFileName).write(server.url(), {5, std::string(64, 'c')});
  auto gs = open(server.url());
  EXPECT_EQ(signIn(*gs, true), SignInStatus::InternalError);
  // The refused token is deleted from the file, not just ignored, and the interactive sign-in that
  // follows registers anew.
  EXPECT_FALSE(ServicesToken(folder / ServicesToken::kFileName).read(server.url()));
  EXPECT_EQ(signIn(*gs, false), SignInStatus::Success);
}

TEST_F(HttpGameServicesTest, LapReportsCarryTheReplayAndSayWhyTheServerRefusedThem) {
  FakeServicesServer server;
  auto gs = open(server.url());
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  std::string replay = "a run";
  std::vector<std::pair<std::string, int64_t>> asked;
  // The source reads the replay string by reference, so each case below changes what the next
  // report carries. An empty string becomes no replay at all.
  gs->setReplaySource([&](const std::string& board, int64_t lapMs) -> std::optional<std::vector<uint8_t>> {
    asked.push_back({board, lapMs});
    if (replay.empty()) return std::nullopt;
    return std::vector<uint8_t>(replay.begin(), replay.end());
  });
  struct Case {
    std::string replay;
    bool ok;
    std::string why;
  };
  // The fake server picks its verdict by the replay's bytes, and the reason arrives as the
  // verdict, a colon and the detail. The last case fails in the client, because the source had
  // nothing to send.
  for (const Case& c : std::vector<Case>{{"a run", true, ""},
                                         {"rejected", false, "rejected: lap differs"},
                                         {"unverifiable", false, "unverifiable: other game version"},
                                         {"", false, "no replay of this lap to send"}}) {
    replay = c.replay;
    // A fresh optional per case, so an answer to an earlier report cannot pass for this one.
    std::optional<std::pair<bool, std::string>> got;
    gs->reportLap(44516, kBoard, [&](bool ok, const std::string& why) { got = {ok, why}; });
    settle(*gs);
    ASSERT_TRUE(got) << c.replay;
    EXPECT_EQ(got->first, c.ok) << c.replay;
    EXPECT_EQ(got->second, c.why) << c.replay;
  }
  EXPECT_EQ(asked.front(), std::make_pair(std::string(kBoard), int64_t(44516)));
  // The accepted run is still on the board after the refused reports that followed it.
  EXPECT_EQ(server.boards[kBoard][1].first, 44516);
  EXPECT_EQ(server.boards[kBoard][1].second, "a run");

  // The board as the game's screens read it, with the ids a "Race" button fetches by.
  std::optional<LeaderboardPage> page;
  gs->loadLeaderboard(kBoard, 10, [&](LeaderboardStatus s, LeaderboardPage p) {
    EXPECT_EQ(s, LeaderboardStatus::Success);
    page = p;
  });
  std::optional<std::vector<uint8_t>> ghost;
  gs->loadEntryReplay(kBoard, 1, [&](LeaderboardStatus s, std::vector<uint8_t> b) {
    EXPECT_EQ(s, LeaderboardStatus::Success);
    ghost = b;
  });
  settle(*gs);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->entryCount, 1);
  ASSERT_EQ(page->top.size(), 1u);
  EXPECT_EQ(page->top[0].playerName, "Ann");
  EXPECT_EQ(page->top[0].playerId, 1);
  EXPECT_TRUE(page->top[0].isLocalPlayer);
  ASSERT_TRUE(page->localPlayer);
  EXPECT_EQ(page->localPlayer->rank, 1);
  EXPECT_EQ(page->localPlayer->score, 44516);
  ASSERT_TRUE(ghost);
  EXPECT_EQ(std::string(ghost->begin(), ghost->end()), "a run");
}

TEST_F(HttpGameServicesTest, SnapshotsRoundTripAndALongerPlayTimeKeptMeanwhileIsNoSave) {
  FakeServicesServer server;
  auto gs = open(server.url());
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  SnapshotHandle h;
  gs->openSnapshot("MyFileName", [&](SnapshotStatus s, SnapshotHandle got) {
    EXPECT_EQ(s, SnapshotStatus::Success);
    h = got;
  });
  settle(*gs);
  EXPECT_TRUE(h.valid);
  // Revision 0 means that nothing has been saved under this name yet.
  EXPECT_EQ(h.revision, 0);
  h.playedTimeMs = 1000;
  std::optional<SnapshotStatus> committed;
  // The new handle with revision 1 is only checked, not stored, so h stays at revision 0. The
  // conflict further down depends on that old handle.
  gs->commitSnapshot(h, "Game Updated at: now", {'1', '|', '2'}, [&](SnapshotStatus s, SnapshotHandle got) {
    committed = s;
    EXPECT_EQ(got.revision, 1);
  });
  std::vector<uint8_t> read;
  // Queued right behind the commit without waiting. It relies on requests being carried out in
  // order, so that it reads the bytes just committed.
  gs->readSnapshot(h, [&](SnapshotStatus s, std::vector<uint8_t> bytes) {
    EXPECT_EQ(s, SnapshotStatus::Success);
    read = bytes;
  });
  settle(*gs);
  EXPECT_EQ(committed, SnapshotStatus::Success);
  EXPECT_EQ(read, (std::vector<uint8_t>{'1', '|', '2'}));

  // Another device committed a longer play time after this handle (revision 0) was opened.
  server.snapshots[{1, "MyFileName"}].playedTimeMs = 9000;
  LogCapture log;
  // The handle still carries 1000 ms of play time against the 9000 ms now on the server, so the
  // commit fails and the stored bytes stay as they were.
  gs->commitSnapshot(h, "older", {'x'}, [&](SnapshotStatus s, SnapshotHandle) { committed = s; });
  settle(*gs);
  EXPECT_EQ(committed, SnapshotStatus::InternalError);
  EXPECT_EQ(log.count("longer play time"), 1);
  // The extra parentheses keep the comma inside the braces from being taken as a separator of
  // macro arguments.
  EXPECT_EQ((server.snapshots[{1, "MyFileName"}].data), Base64::encode({'1', '|', '2'}));
}

TEST_F(HttpGameServicesTest, AnswersComeInOrderExactlyOnceAndNeverFromInsideTheCall) {
  FakeServicesServer server;
  auto gs = open(server.url());
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  std::vector<int> order;
  gs->loadLeaderboard(kBoard, 10, [&](LeaderboardStatus, LeaderboardPage) { order.push_back(1); });
  gs->reportScore(50000, kBoard, [&](bool) { order.push_back(2); });
  gs->loadAllLeaderboards([&](LeaderboardStatus, std::vector<LeaderboardPage>) { order.push_back(3); });
  gs->openSnapshot("MyFileName", [&](SnapshotStatus, SnapshotHandle) { order.push_back(4); });
  gs->showLeaderboard(kBoard);
  // No callback has run yet, although five calls were made; a callback run inside its call would
  // already have left its number here.
  EXPECT_TRUE(order.empty());
  settle(*gs);
  // Further polls would show a callback that is delivered twice.
  for (int i = 0; i < 5; ++i) gs->poll();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(gs->pendingRequests(), 0u);
}

TEST_F(HttpGameServicesTest, OfflineAnswersTheFailuresAndSendsNothing) {
  FakeServicesServer server;
  // A stored token makes sure that being offline is what fails the sign-in, not the lack of a
  // token.
  ServicesToken(folder / ServicesToken::kFileName).write(server.url(), {1, std::string(64, 'd')});
  network.online = false;
  auto gs = open(server.url());
  EXPECT_EQ(signIn(*gs, false), SignInStatus::InternalError);
  std::optional<bool> reported;
  std::optional<LeaderboardStatus> board;
  std::optional<SnapshotStatus> snapshot;
  gs->reportScore(1000, kBoard, [&](bool ok) { reported = ok; });
  gs->loadLeaderboard(kBoard, 10, [&](LeaderboardStatus s, LeaderboardPage) { board = s; });
  gs->openSnapshot("MyFileName", [&](SnapshotStatus s, SnapshotHandle) { snapshot = s; });
  settle(*gs);
  // An empty optional does not equal false, so this also fails when the callback never came.
  EXPECT_EQ(reported, false);
  EXPECT_EQ(board, LeaderboardStatus::TimeoutError);
  EXPECT_EQ(snapshot, SnapshotStatus::TimeoutError);
  EXPECT_EQ(server.requests, 0);
}

// A server that is slow, silent, hangs up or breaks off mid-answer: the failures, in bounded
// time, never a hang or a crash.
TEST_F(HttpGameServicesTest, BrokenServersGiveTheFailuresWithinTheTimeout) {
  const auto timeout = std::chrono::milliseconds(400);
  FakeServicesServer slow;
  slow.delayMs = 1500;
  BrokenServer silent(BrokenServer::Mode::Silent), hangup(BrokenServer::Mode::Hangup), half(BrokenServer::Mode::Half);
  for (const std::string& url : {slow.url(), silent.url(), hangup.url(), half.url()}) {
    // With a token stored for this URL, the sign-in really goes out to the server; without one it
    // would fail before any connection.
    ServicesToken(folder / ServicesToken::kFileName).write(url, {1, std::string(64, 'e')});
    auto gs = open(url, timeout);
    const auto start = Clock::now();
    std::optional<SignInStatus> signedIn;
    std::optional<LeaderboardStatus> board;
    std::optional<SnapshotStatus> snapshot;
    gs->authenticate(true, [&](SignInStatus s) { signedIn = s; });
    // Queued before the sign-in has an answer. Requests run in order, so by its turn the sign-in
    // has failed and the board reports the missing player instead of a timeout.
    gs->loadLeaderboard(kBoard, 10, [&](LeaderboardStatus s, LeaderboardPage) { board = s; });
    settle(*gs);
    EXPECT_EQ(signedIn, SignInStatus::InternalError) << url;
    EXPECT_EQ(board, LeaderboardStatus::AuthenticationError) << url;  // nobody signed in
    EXPECT_FALSE(gs->isAuthenticated());
    gs->openSnapshot("MyFileName", [&](SnapshotStatus s, SnapshotHandle) { snapshot = s; });
    settle(*gs);
    ASSERT_TRUE(snapshot) << url;
    // The kind of failure may differ between the servers, so only success is ruled out.
    EXPECT_NE(snapshot, SnapshotStatus::Success) << url;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << url;
  }
}

TEST_F(HttpGameServicesTest, ASignedInPlayerSeesTimeoutsFromASilentServer) {
  FakeServicesServer server;
  auto gs = open(server.url(), std::chrono::milliseconds(300));
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  // The delay starts only after the sign-in, which would otherwise run into the 300 ms limit
  // itself.
  server.delayMs = 1200;
  std::optional<bool> reported;
  std::optional<std::string> why;
  std::optional<LeaderboardStatus> board;
  // Without a replay the report would fail in the client and never meet the slow server.
  gs->setReplaySource([](const std::string&, int64_t) { return std::vector<uint8_t>{'r'}; });
  gs->reportLap(1000, kBoard, [&](bool ok, const std::string& w) {
    reported = ok;
    why = w;
  });
  gs->loadLeaderboard(kBoard, 10, [&](LeaderboardStatus s, LeaderboardPage) { board = s; });
  settle(*gs);
  EXPECT_EQ(reported, false);
  EXPECT_EQ(why, "timed out");
  EXPECT_EQ(board, LeaderboardStatus::TimeoutError);
}

TEST_F(HttpGameServicesTest, DestroyedWithRequestsPendingSendsNoneOfTheirCallbacks) {
  BrokenServer silent(BrokenServer::Mode::Silent);
  ServicesToken(folder / ServicesToken::kFileName).write(silent.url(), {1, std::string(64, 'f')});
  int called = 0;
  {
    // The limit of 30 s is far above the 3 s allowed below, so a quick end can only come from the
    // shutdown and not from the request timing out.
    auto gs = open(silent.url(), std::chrono::seconds(30));
    gs->authenticate(true, [&](SignInStatus) { ++called; });
    gs->poll();  // handed to the worker: under way against a server that never answers
    gs->loadLeaderboard(kBoard, 10, [&](LeaderboardStatus, LeaderboardPage) { ++called; });  // not yet handed over
    // Gives the worker time to get into the request, so the client is destroyed in the middle of
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    gs.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));  // the grace, then cut off
  }
  // Neither the request under way nor the one still queued may call back, since what their
  // callbacks capture may be gone by then.
  EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace cr
