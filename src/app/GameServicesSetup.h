#pragma once
// The game-services provider a game runs on: the local provider on the data folder's database
// (its sign-in asks for the player's name with the game's own PlayerNamePrompt), or for tests that
// keep everything in memory the RecordingGameServices double.
#include <memory>
#include <string>

namespace cr {

class Clock;
class GameServices;
class LocalGameServices;
class Network;
class World;
struct GameOptions;

// clock and network must outlive the provider; the world must outlive its name prompts' answers
// (the game destroys the provider before the world).
std::unique_ptr<GameServices> createGameServices(const GameOptions& options, World& world,
                                                 const std::string& dataFolder, const Clock& clock,
                                                 Network* network);

// Waits (at most a few seconds) until the provider has carried out the requests made so far, so
// the next poll() delivers their answers; nothing to wait for with the in-memory double.
void settleGameServices(GameServices& services);

// The provider asks for the player's name with the world's PlayerNamePrompt.
void installPlayerNamePrompt(LocalGameServices& services, World& world);

}  // namespace cr
