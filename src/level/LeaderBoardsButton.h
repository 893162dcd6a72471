#pragma once
// The level's leaderboard button (finish and pause panels): shows the board of the current level.
// On a level without a board it hides itself before its first frame; pressed anyway, it shows
// the screen of all boards.
#include "platform/core/Component.h"

namespace cr {

class ActualScene;

class LeaderBoardsButton : public Component {
 public:
  ActualScene* _actualScene = nullptr;  // the level's identity, looked up on creation ("SceneManager")

  void awake() override;
  void start() override;
  void ShowLeaderboardUI();
};

}  // namespace cr
