// Registration of the online components: sign-in and cloud save, the leaderboards and the game's
// own screens for the game services.
#include "online/GPGSManager.h"
#include "online/LeaderBoardsManager.h"
#include "online/LeaderboardScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "progress/MainLevelManager.h"

namespace cr {

void registerOnlineComponents(ComponentRegistry& r) {
  r.add<GPGSManager>("GPGSManager")
      .field("_waitingPanel", &GPGSManager::_waitingPanel)
      .field("_successPanel", &GPGSManager::_successPanel)
      .field("_failurePanel", &GPGSManager::_failurePanel)
      .field("_amountOfAuthetincationManualy", &GPGSManager::_amountOfAuthetincationManualy)
      .field("_mainLevelManager", &GPGSManager::_mainLevelManager)
      .field("isSaving", &GPGSManager::isSaving)
      .method("LoginBtnClicked", &GPGSManager::LoginBtnClicked)
      .method("OpenSave", &GPGSManager::OpenSave)
      .method("GetSaveString", &GPGSManager::GetSaveString);
  r.add<LeaderBoardsManager>("LeaderBoardsManager")
      .field("_mainLevelManager", &LeaderBoardsManager::_mainLevelManager)
      .field("_plsWaitInfo", &LeaderBoardsManager::_plsWaitInfo)
      .field("_upsInfo", &LeaderBoardsManager::_upsInfo)
      .method("ShowLeaderBoardsUI", &LeaderBoardsManager::ShowLeaderBoardsUI)
      .method("LeaderBoardsManualUpdate", &LeaderBoardsManager::LeaderBoardsManualUpdate);
  r.add<LeaderboardScreen>("LeaderboardScreen")
      .method("ShowAllBoards", &LeaderboardScreen::ShowAllBoards)
      .method("Close", &LeaderboardScreen::Close);
}

}  // namespace cr
