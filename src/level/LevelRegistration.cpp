// Registration of the level-flow components: fields under the names scenes use, and the
// operations the level's and the menu's buttons call.
#include "level/ActualScene.h"
#include "level/ConituneGameManagerUi.h"
#include "level/ContinueGameManager.h"
#include "level/EndOfGame.h"
#include "level/FinishLine.h"
#include "level/RestartScene.h"
#include "platform/core/Registry.h"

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
  r.add<FinishLine>("FinishLine").field("IsFinished", &FinishLine::IsFinished);
}

}  // namespace cr
