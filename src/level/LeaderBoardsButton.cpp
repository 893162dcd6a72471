/*
 * Connects the button to the board of the level it sits in. The scene's difficulty name and number
 * select a Difficulty entry, which decides whether a board exists and supplies its id. Both start
 * and the press handler look the entry up anew, so neither depends on the other.
 */
#include "level/LeaderBoardsButton.h"

#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/GameServices.h"
#include "progress/Difficulty.h"

namespace cr {

namespace {

// The difficulty of the level the button sits in, or nullptr (no scene identity, no such name).
const Difficulty* levelDifficulty(const ActualScene* scene) {
  return scene ? findDifficulty(scene->LevelDifficulty) : nullptr;
}

}  // namespace

void LeaderBoardsButton::awake() {
  GameObject* o = world().find(names::SceneManager);
  _actualScene = o ? o->getComponent<ActualScene>() : nullptr;
}

void LeaderBoardsButton::start() {
  const Difficulty* d = levelDifficulty(_actualScene);
  if (!d) return log::error("Something goes wrong with LeaderBoardsButton - LeaderBoardsManager");
  // hasBoard is asked only once the difficulty is known; a failed lookup leaves the button
  // visible.
  if (!d->hasBoard(_actualScene->SceneNumber)) gameObject().setActive(false);
}

void LeaderBoardsButton::ShowLeaderboardUI() {
  const Difficulty* d = levelDifficulty(_actualScene);
  if (!d) return log::error("Ups something goes Wrong with ShowLeaderboardsID");
  GameServices* gs = world().services().gameServices;
  if (!gs) return log::error("LeaderBoardsButton: no game-services platform to show the board");
  const int level = _actualScene->SceneNumber;
  if (d->hasBoard(level)) return gs->showLeaderboard(d->boardId(level));
  // Without a board the button hides on "Easy" only, but the screen of all boards opens either
  // way.
  if (d->name == "Easy") gameObject().setActive(false);
  gs->showAllLeaderboards();
}

}  // namespace cr
