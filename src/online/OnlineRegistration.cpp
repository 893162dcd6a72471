// Registration of the online components: sign-in and cloud save, the leaderboards and the game's
// own screens for the game services.
#include "online/GPGSManager.h"
#include "online/LeaderBoardsManager.h"
#include "online/LeaderboardScreen.h"
#include "online/PlayerNamePrompt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

// Ties text names to member pointers. The strings are independent of the C++ names, so renaming a
// member does not change what it is registered as.
void registerOnlineComponents(ComponentRegistry& r) {
  // PlayerNamePrompt never assigns these two fields itself; they are filled from outside and
  // tested for null before use.
  r.add<PlayerNamePrompt>("PlayerNamePrompt")
      .field("_panel", &PlayerNamePrompt::_panel)
      .field("_nameText", &PlayerNamePrompt::_nameText)
      .method("Ok", &PlayerNamePrompt::Ok)
      .method("Cancel", &PlayerNamePrompt::Cancel);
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
  // _mainLevelManager can be set from outside, but start() replaces the value with its own lookup.
  // The two notices are not looked up and may stay null.
  r.add<LeaderBoardsManager>("LeaderBoardsManager")
      .field("_mainLevelManager", &LeaderBoardsManager::_mainLevelManager)
      .field("_plsWaitInfo", &LeaderBoardsManager::_plsWaitInfo)
      .field("_upsInfo", &LeaderBoardsManager::_upsInfo)
      .method("ShowLeaderBoardsUI", &LeaderBoardsManager::ShowLeaderBoardsUI)
      .method("LeaderBoardsManualUpdate", &LeaderBoardsManager::LeaderBoardsManualUpdate);
  // Has no fields, since build() creates the widgets in code. show() needs a world and a board id
  // and is called directly.
  r.add<LeaderboardScreen>("LeaderboardScreen")
      .method("ShowAllBoards", &LeaderboardScreen::ShowAllBoards)
      .method("Close", &LeaderboardScreen::Close);
}

}  // namespace cr
