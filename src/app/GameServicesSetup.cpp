/*
 * Chooses the game-services provider for a run and gives it the game's own name prompt and board
 * screen. createGameServices takes the in-memory double first, then a server if chosenServicesUrl
 * finds a URL, and otherwise the local provider. The settle, finish and sign-in helpers accept any
 * provider and find its real type by dynamic_cast, so a provider they don't concern passes through
 * untouched.
 */
#include "app/GameServicesSetup.h"

#include "app/Game.h"
#include "online/LeaderboardScreen.h"
#include "online/PlayerNamePrompt.h"
#include "platform/core/Log.h"
#include "platform/http/HttpGameServices.h"
#include "platform/services/Files.h"
#include "platform/services/GameServices.h"
#include "platform/sqlite/LocalGameServices.h"
#include "progress/Difficulty.h"

namespace cr {

std::string chosenServicesUrl(const std::string& commandLine, const std::string& dataFolder) {
  if (!commandLine.empty()) return commandLine;
  if (dataFolder.empty()) return {};
  auto text = readFile(dataFolder + "/" + kServicesUrlFile, 4096);
  if (!text) return {};
  // Without a newline, find gives npos and substr takes the whole text. Only the first line
  // counts: when it is blank the result is empty, even if a URL stands on the second.
  std::string line = text->substr(0, text->find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : line.substr(first);
}

std::unique_ptr<GameServices> createGameServices(const GameOptions& options, World& world,
                                                 const std::string& dataFolder, const Clock& clock, Network* network) {
  // An explicit memoryServices wins over memoryPrefs, so false keeps a real provider even when
  // preferences stay in memory.
  if (options.memoryServices.value_or(options.memoryPrefs)) return std::make_unique<RecordingGameServices>();
  auto prompt = [&world](const std::string& suggested, std::function<void(std::optional<std::string>)> answer) {
    PlayerNamePrompt::ask(world, suggested, std::move(answer));
  };
  // The provider has no screens of its own: its board screens are the game's.
  auto screen = [&world](const std::string& boardId) { LeaderboardScreen::show(world, boardId); };
  if (const std::string url = chosenServicesUrl(options.servicesUrl, dataFolder); !url.empty()) {
    HttpGameServices::Options o;
    o.url = url;
    o.tokenFile = dataFolder.empty() ? std::string() : dataFolder + "/" + ServicesToken::kFileName;
    // A null result means the URL was refused; control then falls through to the local provider
    // below, so the game still gets one.
    if (auto remote = HttpGameServices::create(std::move(o), network)) {
      log::info("game services: the server at " + remote->url());
      remote->setNamePrompt(prompt);
      remote->setBoardScreen(screen);
      remote->setSuggestedName(LocalGameServices::defaultPlayerName());
      return remote;
    }
    log::warning("game services: the server is not used; this computer's boards and saves are");
  }
  auto local = createLocalGameServices(dataFolder, clock, network);
  local->setNamePrompt(prompt);
  local->setBoardScreen(screen);
  // "All boards" are the game's own 70, not every id someone left in the file.
  std::vector<std::string> boards;
  // The upper bound is inclusive and differs by difficulty: a lastLevelWithBoard of 3 adds the
  // boards of levels 1, 2 and 3.
  for (const Difficulty& d : difficulties())
    for (int level = 1; level <= d.lastLevelWithBoard; ++level) boards.push_back(d.boardId(level));
  local->setGameBoards(std::move(boards));
  return local;
}

void settleGameServices(GameServices& services) {
  if (auto* local = dynamic_cast<LocalGameServices*>(&services)) local->waitUntilIdle(std::chrono::seconds(5));
  // A server's answers are waited for up to its own request timeouts (a lap's verification).
  if (auto* remote = dynamic_cast<HttpGameServices*>(&services)) remote->waitUntilIdle(std::chrono::seconds(35));
}

void finishGameServices(GameServices& services, std::chrono::milliseconds limit) {
  auto* remote = dynamic_cast<HttpGameServices*>(&services);
  if (!remote) return;
  const auto until = std::chrono::steady_clock::now() + limit;
  // Waiting in slices of 50 ms lets each round deliver the answers that have come in and check the
  // limit again, so a wait overruns it by about one slice at most.
  while (remote->pendingRequests() > 0 && std::chrono::steady_clock::now() < until) {
    remote->poll();
    remote->waitUntilIdle(std::chrono::milliseconds(50));
  }
  // Delivers answers that arrived during the last wait, after which the loop may have ended
  // without another poll.
  remote->poll();
}

void signInForLevelStart(GameServices& services) {
  if (auto* remote = dynamic_cast<HttpGameServices*>(&services)) remote->authenticate(true, nullptr);
}

void installPlayerNamePrompt(LocalGameServices& services, World& world) {
  services.setNamePrompt(
      [&world](const std::string& suggested, std::function<void(std::optional<std::string>)> answer) {
        PlayerNamePrompt::ask(world, suggested, std::move(answer));
      });
}

}  // namespace cr
