#pragma once
// The menu's video link: OpenURL() opens the game's videos in the browser.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class YoutubeLink : public Component {
 public:
  std::string _url = "https://www.youtube.com/results?search_query=Carpet+Rally";  // scene value

  void OpenURL();
};

}  // namespace cr
