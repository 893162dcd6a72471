#pragma once
// The game's own leaderboard screens, drawn over whatever scene is open: one board (the top ten
// lap times, the player's own rank and time highlighted, also below the top ten) or all boards
// (a row per board that has a time: the level, the leader's time, the player's time and rank; a
// tap on a row opens that board). "Loading..." shows while the platform answers; a failed load
// says why. Close (or Escape / the gamepad's B) removes the screen.
//
// The screen lives on its own object "LeaderboardScreen" that survives scene loads, with a canvas
// above the game's; it is built in code when show() is first called and destroyed on close.
//
// Racing an entry: where the provider keeps the entries' runs (a services server) and the game
// installed a race handler, each row of one board has a "Race" button. It fetches that entry's
// replay and hands it to the handler (which starts the level with it as the ghost), then closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/GameServices.h"

namespace cr {

class Button;
class GameObject;
class RectTransform;
class Text;

class LeaderboardScreen : public Component {
 public:
  static constexpr int kTopEntries = 10;
  static constexpr int kSortingOrder = 90;  // above the game's canvases

  // Opens the screen of board `boardId`, or of all boards for "" (the platform's board-screen hook).
  static void show(World& world, const std::string& boardId);
  // The open screen, or nullptr.
  static LeaderboardScreen* current(World& world);
  // Starts boardId's level racing the replay file `replay`; false (it logged why) when it cannot.
  using RaceHandler = std::function<bool(World&, const std::string& boardId, const std::vector<uint8_t>& replay)>;
  static void setRaceHandler(RaceHandler handler);

  void ShowBoard(const std::string& boardId);
  void ShowAllBoards() { ShowBoard(""); }
  void Close();
  // The "Race" button of the entry of player `playerId` on the board shown.
  void RaceEntry(int64_t playerId);

  void update() override;

  const std::string& boardId() const { return _boardId; }
  bool loading() const { return _loading; }

 private:
  void build();
  void clearRows();
  void showMessage(const std::string& text);
  void boardLoaded(LeaderboardStatus status, const LeaderboardPage& page);
  void allLoaded(LeaderboardStatus status, std::vector<LeaderboardPage> pages);
  void failed(LeaderboardStatus status);
  GameObject* boardRow(const LeaderboardEntry& e, int index, GameObject* parent);
  void boardListRow(const LeaderboardPage& page, int index);
  void setContentHeight(float height);

  std::string _boardId;
  int _request = 0;  // answers to an earlier request (the view changed since) are dropped
  bool _loading = false;
  GameObject* _panel = nullptr;
  Text* _title = nullptr;
  Text* _subtitle = nullptr;
  Text* _message = nullptr;
  GameObject* _boardHeader = nullptr;  // column captions of one board
  GameObject* _listHeader = nullptr;   // column captions of all boards
  GameObject* _view = nullptr;         // the scroll view of the rows
  RectTransform* _viewRect = nullptr;
  RectTransform* _content = nullptr;
  GameObject* _ownRow = nullptr;  // the player's row below the top ten
  Button* _allBoardsButton = nullptr;
  std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace cr
