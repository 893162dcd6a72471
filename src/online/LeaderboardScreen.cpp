/*
 * Draws the leaderboard views in code, one board or the list of all boards, on a single object
 * that is reused while it is open. The widgets are built once; each change of view then clears the
 * rows, takes a new request number and asks the platform. The answer comes back through a callback
 * that fills the rows or puts the reason for a failure in the message label. Callbacks share the
 * request counter and the _alive token, and test both before touching the screen, because the view
 * may have changed or closed in the meantime.
 */
#include "online/LeaderboardScreen.h"

#include <algorithm>
#include <tuple>

#include "game/ObjectNames.h"
#include "online/BoardScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "progress/Difficulty.h"

namespace cr {

using namespace boardui;
using namespace uibuild;

namespace {

// Panel and rows, reference pixels. The body holds ten board rows exactly; the player's own row,
// when below the top ten, sits in a strip under it, so it is always in view.
constexpr float kPanelW = 1160, kPanelH = 980;
constexpr float kBodyTop = 222, kBodyH = 540;
// Ten steps of 54 make 540, exactly kBodyH, so a full top ten needs no scrolling. A change to
// either number has to keep that product.
constexpr float kRowH = 48, kRowStep = 54;
constexpr float kListRowH = 66, kListRowStep = 74;
// 222 + 540 + 16 = 778. The strip ends at 826, which is also where the taller all-boards body ends
// (222 + 604).
constexpr float kOwnRowTop = kBodyTop + kBodyH + 16;
constexpr float kListBodyH = kBodyH + 16 + kRowH;  // all boards: the body takes the strip too
constexpr float kInset = 24;
constexpr std::size_t kMaxShownName = 22;  // characters of a player name that fit its column

// A null difficulty means that no level owns the board; level is then 0 and must not be shown.
struct BoardLevel {
  const Difficulty* difficulty = nullptr;
  int level = 0;
};

// Which level a board belongs to, by the difficulty table's board ids; none for a foreign id.
BoardLevel levelOfBoard(const std::string& boardId) {
  for (const Difficulty& d : difficulties())
    for (int n = 1; n <= d.lastLevelWithBoard; ++n)
      if (d.boardId(n) == boardId) return {&d, n};
  return {};
}

// A foreign id has no room or level to name, so the id itself becomes the heading.
std::string boardHeading(const std::string& boardId) {
  const BoardLevel b = levelOfBoard(boardId);
  if (!b.difficulty) return boardId;
  return std::string(b.difficulty->room) + " - Level " + std::to_string(b.level);
}

// Boards in the order of the rooms and their levels; foreign ids last, by id.
bool boardBefore(const LeaderboardPage& a, const LeaderboardPage& b) {
  // Foreign boards get kDifficultyCount, one past the last difficulty index, and level 0. They
  // therefore sort behind every known board, and only their ids decide among them.
  auto key = [](const LeaderboardPage& p) {
    const BoardLevel l = levelOfBoard(p.boardId);
    return std::make_tuple(l.difficulty ? l.difficulty->index : kDifficultyCount, l.level, p.boardId);
  };
  return key(a) < key(b);
}

// A player's name as typed, cut to its column. Names come from other players: a "<" is followed
// by a zero-width space, so no name is read as a label's inline tag ("<size=300px>").
std::string shownName(const std::string& name) {
  std::string cut = name;
  // The limit is compared with bytes, not letters: 22 two-byte letters take 44 bytes and are cut
  // to 11 plus the dots.
  if (cut.size() > kMaxShownName) {
    // Steps back while the first dropped byte is a continuation byte. With eight three-byte
    // characters (24 bytes), byte 22 lies inside the eighth, so the cut moves to 21 and seven
    // whole characters remain.
    std::size_t at = kMaxShownName;
    while (at > 0 && (static_cast<unsigned char>(cut[at]) & 0xC0) == 0x80) --at;  // UTF-8 boundary
    cut = cut.substr(0, at) + "...";
  }
  // Escaping comes after the cut, so the added bytes neither use up the limit nor get split by it.
  std::string out;
  for (char c : cut) out += c == '<' ? std::string("<\xE2\x80\x8B") : std::string(1, c);
  return out;
}

std::string rankText(int64_t rank) { return "#" + std::to_string(rank); }

// A column of a row: x from the row's left edge, width w, the row's whole height.
Place column(float x, float w) { return {{0, 0}, {0, 1}, {0, 0.5f}, {x, 0}, {w, 0}}; }

// Column captions over the rows.
GameObject* header(World& w, GameObject* panel, const char* name,
                   std::initializer_list<std::tuple<const char*, float, float, TextAnchor>> columns) {
  GameObject* h = node(w, panel, name, topStrip(kBodyTop - 44, 40, kInset));
  for (const auto& [caption, x, width, align] : columns)
    label(w, h, caption, column(x, width), caption, 26, kDim, align);
  return h;
}

// One handler serves the whole program, not one per screen. Being a local static, it is
// constructed on first use, so installing it does not depend on the initialization order of other
// globals.
LeaderboardScreen::RaceHandler& raceHandler() {
  static LeaderboardScreen::RaceHandler handler;
  return handler;
}

}  // namespace

// Rows test the handler when they are built, so a change here shows in the "Race" buttons only
// after the next load.
void LeaderboardScreen::setRaceHandler(RaceHandler handler) { raceHandler() = std::move(handler); }

// Needs a single board on view, since the all-boards view has an empty _boardId. Taking a new
// request number also drops a board load still under way, and clearing the rows removes the other
// "Race" buttons while the replay loads.
void LeaderboardScreen::RaceEntry(int64_t playerId) {
  GameServices* gs = world().services().gameServices;
  if (!gs || !raceHandler() || _boardId.empty()) return log::error("LeaderboardScreen: nothing to race entries with");
  const int request = ++_request;
  const std::string boardId = _boardId;
  clearRows();
  showMessage("Loading the run...");
  _loading = true;
  auto alive = std::weak_ptr<char>(_alive);
  gs->loadEntryReplay(boardId, playerId,
                      [this, alive, request, boardId](LeaderboardStatus s, std::vector<uint8_t> bytes) {
                        // The token has to be tested first: _request is a member and may be read
                        // only while the screen still exists.
                        if (!alive.lock() || request != _request) return;
                        _loading = false;
                        // The handler is looked up again because it may have been replaced since
                        // the request. If it returns false, the screen stays open with the same
                        // message as after a failed load.
                        if (s == LeaderboardStatus::Success && raceHandler() && raceHandler()(world(), boardId, bytes))
                          return Close();
                        // A handler that refuses has logged its own reason, so only a failed load
                        // is logged here.
                        if (s != LeaderboardStatus::Success)
                          log::warning("board " + boardId + ": the run to race could not be loaded");
                        showMessage("Could not load that run.\nPlease try again later.");
                      });
}

void LeaderboardScreen::show(World& world, const std::string& boardId) {
  LeaderboardScreen* screen = current(world);
  // An open screen is reused and merely switched to the other board. A new one must run build()
  // before ShowBoard, which uses the widgets without null checks.
  if (!screen) {
    GameObject* root = world.createObject(std::string(names::LeaderboardScreen));
    world.dontDestroyOnLoad(root);
    root->addComponent<Canvas>()->sortingOrder = kSortingOrder;
    root->addComponent<RectTransform>();
    screen = root->addComponent<LeaderboardScreen>();
    screen->build();
  }
  screen->ShowBoard(boardId);
}

// Finds the screen by its object's name, so the name given in show() and the one looked up here
// must stay the same.
LeaderboardScreen* LeaderboardScreen::current(World& world) {
  GameObject* o = world.find(names::LeaderboardScreen);
  return o ? o->getComponent<LeaderboardScreen>() : nullptr;
}

void LeaderboardScreen::build() {
  World& w = world();
  // Covers the game: no tap reaches what is under the screen.
  paint(node(w, &gameObject(), "Blocker", stretched()), nullptr, {0.02f, 0.03f, 0.06f, 0.62f}, true);
  _panel = node(w, &gameObject(), "Panel", centred({}, {kPanelW, kPanelH}));
  paint(_panel, "rounded", kPanel, true);
  paint(node(w, _panel, "Accent", topStrip(0, 10, 60)), "pill", kAccent);
  _title = label(w, _panel, "Title", topStrip(30, 80, kInset), "", 58, kAccent);
  _subtitle = label(w, _panel, "Subtitle", topStrip(112, 44, kInset), "", 30, kDim);
  // Offsets and widths repeat those of the columns in boardRow; change both together or the
  // captions no longer stand over their values.
  _boardHeader = header(w, _panel, "BoardHeader",
                        {{"Rank", 0, 130, TextAnchor::MiddleCenter},
                         {"Player", 150, 600, TextAnchor::MiddleLeft},
                         {"Lap time", 760, 328, TextAnchor::MiddleRight}});
  // These columns pair with the ones in boardListRow in the same way.
  _listHeader = header(w, _panel, "ListHeader",
                       {{"Level", 24, 470, TextAnchor::MiddleLeft},
                        {"Best", 500, 280, TextAnchor::MiddleRight},
                        {"You", 800, 288, TextAnchor::MiddleRight}});
  _view = node(w, _panel, "Rows", topStrip(kBodyTop, kBodyH, kInset));
  _viewRect = _view->getComponent<RectTransform>();
  paint(_view, nullptr, {0, 0, 0, 0.001f}, true);  // takes the drags between rows
  _content = node(w, _view, "Content", topStrip(0, 0))->getComponent<RectTransform>();
  _view->addComponent<ScrollRect>()->content = _content;
  _message = label(w, _panel, "Message", topStrip(kBodyTop + 160, 160, 60), "", 40, kTextColor);
  _allBoardsButton = button(w, _panel, "AllBoardsButton", "All boards", {{0, 0}, {0, 0}, {0, 0}, {40, 34}, {340, 96}},
                            kRow, kTextColor, [this] { ShowAllBoards(); });
  button(
      w, _panel, "CloseButton", "Close", {{1, 0}, {1, 0}, {1, 0}, {-40, 34}, {300, 96}}, kHighlight, kOnHighlight,
      [this] { Close(); }, true);
}

void LeaderboardScreen::ShowBoard(const std::string& boardId) {
  _boardId = boardId;
  // If request 1 is pending and a row is tapped, the counter becomes 2 and the late answer
  // carrying 1 is ignored.
  const int request = ++_request;
  const bool all = boardId.empty();
  _title->text = all ? "Leaderboards" : boardHeading(boardId);
  _subtitle->text = all ? "Best lap times of every level" : "Best lap times";
  _allBoardsButton->gameObject().setActive(!all);
  _viewRect->sizeDelta.y = all ? kListBodyH : kBodyH;
  clearRows();
  showMessage("Loading...");
  // Set before the platform is asked, because the answer is what clears it.
  _loading = true;
  GameServices* gs = world().services().gameServices;
  if (!gs) {
    log::error("LeaderboardScreen: no game-services platform to load the boards from");
    return failed(LeaderboardStatus::InternalError);
  }
  auto alive = std::weak_ptr<char>(_alive);
  if (all) {
    gs->loadAllLeaderboards([this, alive, request](LeaderboardStatus s, std::vector<LeaderboardPage> pages) {
      if (alive.lock() && request == _request) allLoaded(s, std::move(pages));
    });
  } else {
    gs->loadLeaderboard(boardId, kTopEntries, [this, alive, request](LeaderboardStatus s, LeaderboardPage page) {
      if (alive.lock() && request == _request) boardLoaded(s, page);
    });
  }
}

void LeaderboardScreen::Close() { world().destroy(&gameObject()); }

// A drag may pull the rows past either end; they settle back within the scroll range.
void LeaderboardScreen::update() {
  if (!_content || !_viewRect) return;
  // Twenty boards take 20 * 74 = 1480 in a body of 604, which leaves a range of 876. Rows that fit
  // give 0 and stay at the top.
  const float range = std::max(0.f, _content->rectSize().y - _viewRect->rectSize().y);
  _content->anchoredPosition.y = clampf(_content->anchoredPosition.y, 0, range);
}

void LeaderboardScreen::clearRows() {
  for (GameObject* row : _content->gameObject().children()) world().destroy(row);
  // The own row is a child of the panel, not of _content, so the loop above does not reach it.
  if (_ownRow) world().destroy(_ownRow);
  _ownRow = nullptr;
  _content->anchoredPosition = {};
  setContentHeight(0);
  _boardHeader->setActive(false);
  _listHeader->setActive(false);
}

void LeaderboardScreen::setContentHeight(float height) { _content->sizeDelta.y = height; }

void LeaderboardScreen::showMessage(const std::string& text) {
  _message->text = text;
  _message->gameObject().setActive(!text.empty());
}

// The network is checked before the status, so an offline player reads about the connection even
// when the platform reports a sign-in error.
void LeaderboardScreen::failed(LeaderboardStatus status) {
  _loading = false;
  Network* net = world().services().network;
  if (net && !net->reachable()) return showMessage("Leaderboards need a network connection");
  if (status == LeaderboardStatus::AuthenticationError)
    return showMessage("Sign in to see the leaderboards\n(Cloud > Sign in in the main menu)");
  showMessage("Could not load the leaderboards.\nPlease try again later.");
}

void LeaderboardScreen::boardLoaded(LeaderboardStatus status, const LeaderboardPage& page) {
  if (status != LeaderboardStatus::Success) return failed(status);
  _loading = false;
  if (page.top.empty()) return showMessage("No times yet");
  showMessage("");
  _boardHeader->setActive(true);
  // Caps the rows even if the platform returns more than were asked for, so they cannot outgrow
  // the body.
  const std::size_t shown = std::min(page.top.size(), std::size_t(kTopEntries));
  bool ownShown = false;
  for (std::size_t i = 0; i < shown; ++i) {
    boardRow(page.top[i], int(i), &_content->gameObject());
    ownShown = ownShown || page.top[i].isLocalPlayer;
  }
  setContentHeight(float(shown) * kRowStep);
  // ownShown covers only the rows drawn above, so the player never appears twice.
  if (page.localPlayer && !ownShown) {
    _ownRow = boardRow(*page.localPlayer, 0, _panel);
    RectTransform* rt = _ownRow->getComponent<RectTransform>();
    // boardRow placed the row at the top of its parent at full width. Under the panel it has to
    // move down to the strip and lose 24 on each side, giving 1160 - 48 = 1112 like the other
    // rows.
    rt->anchoredPosition = {0, -kOwnRowTop};
    rt->sizeDelta.x = -2 * kInset;
  }
  // The count is never lower than the entries received: an entryCount of 0 with three entries
  // reads "3 players".
  const int64_t players = std::max<int64_t>(page.entryCount, int64_t(page.top.size()));
  _subtitle->text = "Best lap times - " + std::to_string(players) + (players == 1 ? " player" : " players");
}

GameObject* LeaderboardScreen::boardRow(const LeaderboardEntry& e, int index, GameObject* parent) {
  World& w = world();
  const bool own = e.isLocalPlayer;
  GameObject* row =
      node(w, parent, own ? "OwnRow" : "Row" + std::to_string(index), topStrip(float(index) * kRowStep, kRowH));
  paint(row, "rounded", own ? kHighlight : (index % 2 ? kRowAlt : kRow));
  const Color text = own ? kOnHighlight : kTextColor;
  label(w, row, "Rank", column(0, 130), rankText(e.rank), 32, own ? kOnHighlight : kAccent);
  label(w, row, "Name", column(150, 600), shownName(e.playerName) + (own ? "  (you)" : ""), 32, text,
        TextAnchor::MiddleLeft);
  label(w, row, "Time", column(760, 328), lapTime(e.score), 32, text, TextAnchor::MiddleRight);
  // The button covers 770 to 920, inside the time column that ends at 1088. The right-aligned time
  // has the remaining 168 to itself. The id is copied into the click handler because the entry
  // does not outlive the answer.
  if (e.playerId > 0 && raceHandler())
    button(w, row, "RaceButton", "Race", column(770, 150), own ? kOnHighlight : kHighlight,
           own ? kHighlight : kOnHighlight, [this, id = e.playerId] { RaceEntry(id); });
  return row;
}

void LeaderboardScreen::allLoaded(LeaderboardStatus status, std::vector<LeaderboardPage> pages) {
  if (status != LeaderboardStatus::Success) return failed(status);
  _loading = false;
  if (pages.empty()) return showMessage("No times yet");
  showMessage("");
  _listHeader->setActive(true);
  // Sorting comes before the rows are made, since a row's index fixes its position and stripe
  // colour.
  std::sort(pages.begin(), pages.end(), boardBefore);
  for (std::size_t i = 0; i < pages.size(); ++i) boardListRow(pages[i], int(i));
  setContentHeight(float(pages.size()) * kListRowStep);
  _subtitle->text = "Tap a level to see its board";
}

void LeaderboardScreen::boardListRow(const LeaderboardPage& page, int index) {
  World& w = world();
  GameObject* row = node(w, &_content->gameObject(), "Board" + std::to_string(index),
                         topStrip(float(index) * kListRowStep, kListRowH));
  const Color fillColor = index % 2 ? kRowAlt : kRow;
  auto* b = row->addComponent<Button>();
  b->targetGraphic = paint(row, "rounded", fillColor, true);
  b->colors.normalColor = fillColor;
  b->colors.pressedColor = kRowPressed;
  // The id is captured by value: the pages are gone once allLoaded returns, long before a tap.
  b->onClick.addListener([this, id = page.boardId](const EventArg&) { ShowBoard(id); });
  label(w, row, "Level", column(24, 470), boardHeading(page.boardId), 32, kTextColor, TextAnchor::MiddleLeft);
  // The first entry counts as the leader, so this relies on the platform's order. A board without
  // entries shows "-".
  label(w, row, "Best", column(500, 280), page.top.empty() ? "-" : lapTime(page.top.front().score), 32, kAccent,
        TextAnchor::MiddleRight);
  const std::string you =
      page.localPlayer ? lapTime(page.localPlayer->score) + "  " + rankText(page.localPlayer->rank) : "-";
  label(w, row, "You", column(800, 288), you, 32, kTextColor, TextAnchor::MiddleRight);
}

}  // namespace cr
