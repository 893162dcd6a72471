#include "app/GameServicesSetup.h"

#include "app/Game.h"
#include "online/LeaderboardScreen.h"
#include "online/PlayerNamePrompt.h"
#include "platform/services/GameServices.h"
#include "platform/sqlite/LocalGameServices.h"
#include "progress/Difficulty.h"

namespace cr {

std::unique_ptr<GameServices> createGameServices(const GameOptions& options, World& world,
                                                 const std::string& dataFolder, const Clock& clock,
                                                 Network* network) {
  if (options.memoryServices.value_or(options.memoryPrefs)) return std::make_unique<RecordingGameServices>();
  auto local = createLocalGameServices(dataFolder, clock, network);
  installPlayerNamePrompt(*local, world);
  // The provider has no screens of its own: its board screens are the game's.
  local->setBoardScreen([&world](const std::string& boardId) { LeaderboardScreen::show(world, boardId); });
  // "All boards" are the game's own 70, not every id someone left in the file.
  std::vector<std::string> boards;
  for (const Difficulty& d : difficulties())
    for (int level = 1; level <= d.lastLevelWithBoard; ++level) boards.push_back(d.boardId(level));
  local->setGameBoards(std::move(boards));
  return local;
}

void settleGameServices(GameServices& services) {
  if (auto* local = dynamic_cast<LocalGameServices*>(&services)) local->waitUntilIdle(std::chrono::seconds(5));
}

void installPlayerNamePrompt(LocalGameServices& services, World& world) {
  services.setNamePrompt([&world](const std::string& suggested, std::function<void(std::optional<std::string>)> answer) {
    PlayerNamePrompt::ask(world, suggested, std::move(answer));
  });
}

}  // namespace cr
