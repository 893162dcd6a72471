// Registration of the level-flow components: fields under the names scenes use, and the
// operations the level's and the menu's buttons call.
#include "level/ActualScene.h"
#include "level/CheckPoint1.h"
#include "level/CheckpointHolder.h"
#include "level/CheckpointManager.h"
#include "level/CheckpointReset.h"
#include "level/ConituneGameManagerUi.h"
#include "level/ContinueGameManager.h"
#include "level/EndOfGame.h"
#include "level/FinishLine.h"
#include "level/RacingLine.h"
#include "level/PauseCheckpointButton.h"
#include "level/RestartScene.h"
#include "platform/core/Registry.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

void registerLevelComponents(ComponentRegistry& r) {
  r.add<ActualScene>("ActualScene")
      .method("GoToMainMenu", &ActualScene::GoToMainMenu)
      .method("Continue", &ActualScene::Continue)
      .method("RestartLevel", &ActualScene::RestartLevel);
  r.add<RestartScene>("RestartScene").method("RestartLevel", &RestartScene::RestartLevel);
  r.add<EndOfGame>("EndOfGame").field("_engine", &EndOfGame::_engine);
  r.add<ContinueGameManager>("ContinueGameManager")
      .field("_firstSceneToLoad", &ContinueGameManager::_firstSceneToLoad)
      .field("_sceneToContinue", &ContinueGameManager::_sceneToContinue)
      .method("ContinueButton", &ContinueGameManager::ContinueButton);
  r.add<ConituneGameManagerUi>("ConituneGameManagerUi")
      .field("_firstSceneToLoad", &ConituneGameManagerUi::_firstSceneToLoad)
      .field("_sceneToContinue", &ConituneGameManagerUi::_sceneToContinue)
      .method("ContinueButton", &ConituneGameManagerUi::ContinueButton);
  r.add<CheckPoint1>("CheckPoint1")
      .field("CheckpointReached", &CheckPoint1::CheckpointReached)
      .field("_checkpointRenderer", &CheckPoint1::_checkpointRenderer);
  r.add<CheckpointManager>("CheckpointManager")
      .field("CheckpointReached", &CheckpointManager::CheckpointReached)
      .field("_noInternetConection", &CheckpointManager::_noInternetConection)
      .field("_noAdAvailable", &CheckpointManager::_noAdAvailable)
      .method("CheckpointButton", &CheckpointManager::CheckpointButton)
      .method("PlayerRestartPos", &CheckpointManager::PlayerRestartPos)
      .method("CloseNotices", &CheckpointManager::CloseNotices);
  r.add<CheckpointReset>("CheckpointReset");
  r.add<CheckpointHolder>("CheckpointHolder")
      .field("_checkpointButton", &CheckpointHolder::_checkpointButton)
      .field("_textHolderTmp", &CheckpointHolder::_textHolderTmp);
  r.add<PauseCheckpointButton>("PauseCheckpointButton")
      .field("_checkpointButton", &PauseCheckpointButton::_checkpointButton);
  r.add<RacingLine>("RacingLine").field("Points", &RacingLine::Points);
  r.add<FinishLine>("FinishLine").field("IsFinished", &FinishLine::IsFinished);
}

}  // namespace cr
