#pragma once
// The menu's leaderboard buttons: the platform's screen of all boards, and a manual re-report of
// every stored best time above 1 s to its board (the platform keeps the best per board, so a
// re-report never makes a board worse). Without a network the re-report shows _upsInfo instead;
// after starting it, _plsWaitInfo (nothing here hides either notice again).
#include "platform/core/Component.h"

namespace cr {

class GameObject;
class MainLevelManager;

class LeaderBoardsManager : public Component {
 public:
  // Level number past every board of every difficulty: RecordsAutoUpdate then re-reports them all.
  static constexpr int kAllBoardsLevel = 22;

  MainLevelManager* _mainLevelManager = nullptr;  // looked up before the first frame
  GameObject* _plsWaitInfo = nullptr;             // notice: the update is under way
  GameObject* _upsInfo = nullptr;                 // notice: no network

  void start() override;
  void ShowLeaderBoardsUI();
  void LeaderBoardsManualUpdate();
};

}  // namespace cr
