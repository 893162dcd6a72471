#pragma once
// The game a replay ran in, rebuilt: a temporary data folder holding the save the run started
// from (removed with the session), the replay's preferences in memory, its seed, ad mode and
// network, the level as start scene, the world clock as the run found it, and a ReplayPlayer
// feeding the recorded inputs. Used by the verifier and by `--replay` (headless or in a window).
#include <memory>
#include <string>

#include "app/Game.h"

namespace cr {

struct Replay;
class ReplayPlayer;

class ReplaySession {
 public:
  ReplaySession(const Replay& replay, const std::string& contentDir, bool headless);
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  bool ok() const { return _error.empty(); }
  const std::string& error() const { return _error; }
  Game& game() { return *_game; }
  ReplayPlayer& player() { return *_player; }
  // Loads the level with the replay's clock; false when it does not load.
  bool start();
  // Starts the replay over in the running game (the viewer's restart): the save file, the
  // preferences and the clock as the replay began, the progress store made afresh, the level
  // loaded again and the player rewound.
  bool restart();

 private:
  void applyState();
  const Replay& _replay;
  std::string _folder;
  std::string _error;
  std::unique_ptr<Game> _game;
  ReplayPlayer* _player = nullptr;
};

}  // namespace cr
