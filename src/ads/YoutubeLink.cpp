/*
 * Hands the configured address to the platform's device service, or logs an error when there is
 * none.
 */
#include "ads/YoutubeLink.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"

namespace cr {

void YoutubeLink::OpenURL() {
  if (Device* d = world().services().device) d->openUrl(_url);
  else log::error("YoutubeLink: no device to open the video link");
}

}  // namespace cr
