/*
 * Sets the button and its label from one reading of the network per enable; a later change shows
 * only at the next enable.
 */
#include "level/CheckpointHolder.h"

#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

void CheckpointHolder::onEnable() {
  Network* net = world().services().network;
  // A missing network service counts as offline.
  const bool online = net && net->reachable();
  if (_checkpointButton) _checkpointButton->setInteractable(online);
  if (_textHolderTmp)
    _textHolderTmp->text = online ? "watch ad restart from last checkpoint" : "Turn Internet Conection ON";
}

}  // namespace cr
