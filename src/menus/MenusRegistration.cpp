// Registration of the menu components: the pause and game-over panels and their helpers, and the
// level skip. Fields under the names scenes use, and the operations the panels' buttons call.
#include "menus/DisableAfterTime.h"
#include "menus/DisableOnPause.h"
#include "menus/ItemDisable.h"
#include "menus/PausePanel.h"
#include "menus/PauseScale.h"
#include "menus/SkipContiune.h"
#include "menus/SkipManager.h"
#include "menus/SkipText.h"
#include "menus/UIGameOverPanelSkipManager.h"
#include "menus/UIPanelManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "vehicle/CameraSaveManager.h"

namespace cr {

void registerMenusComponents(ComponentRegistry& r) {
  r.add<PausePanel>("PausePanel")
      .field("_uIObjects", &PausePanel::_uIObjects)
      .field("_timeScaleOnShow", &PausePanel::_timeScaleOnShow)
      .field("_timeScaleOnHide", &PausePanel::_timeScaleOnHide)
      .field("_bestLapTimeUi", &PausePanel::_bestLapTimeUi)
      .field("_cameraSaveManager", &PausePanel::_cameraSaveManager)
      .method("HideUi", &PausePanel::HideUi)
      .method("SkipLevel", &PausePanel::SkipLevel);
  r.add<UIPanelManager>("UIPanelManager")
      .field("_uIGameOverPanel", &UIPanelManager::_uIGameOverPanel)
      .field("_uIPausePanel", &UIPanelManager::_uIPausePanel)
      .field("_cameraRotatorActivator", &UIPanelManager::_cameraRotatorActivator)
      .method("UIPausePanelActivator", &UIPanelManager::UIPausePanelActivator)
      .method("UIPausePanelDisactivator", &UIPanelManager::UIPausePanelDisactivator)
      .method("UIGameOverPanelActivator", &UIPanelManager::UIGameOverPanelActivator)
      .method("UIGameOverPanelDisactivator", &UIPanelManager::UIGameOverPanelDisactivator)
      .method("ExitGame", &UIPanelManager::ExitGame);
  r.add<PauseScale>("PauseScale");
  r.add<DisableOnPause>("DisableOnPause");
  r.add<DisableAfterTime>("DisableAfterTime")
      .field("_disableTime", &DisableAfterTime::_disableTime)
      .field("_failurePanel", &DisableAfterTime::_failurePanel);
  r.add<ItemDisable>("ItemDisable").field("_uIItemDisplay", &ItemDisable::_uIItemDisplay);
  r.add<SkipText>("SkipText");
  r.add<SkipContiune>("SkipContiune").method("Continue", &SkipContiune::Continue);
  r.add<UIGameOverPanelSkipManager>("UIGameOverPanelSkipManager")
      .field("_skipButton", &UIGameOverPanelSkipManager::_skipButton)
      .field("_buttonsHolder", &UIGameOverPanelSkipManager::_buttonsHolder)
      .field("_checkpointButton", &UIGameOverPanelSkipManager::_checkpointButton);
  r.add<SkipManager>("SkipManager").field("_skipAmountLevels", &SkipManager::_skipAmountLevels);
}

}  // namespace cr
