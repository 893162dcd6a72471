#pragma once
// The game-services provider a game runs on:
//   - a services server (HttpGameServices) when one is chosen: --services URL, else the first line
//     of the data folder's "services-url" file (kServicesUrlFile); its sign-in token is kept in the
//     data folder's services-token.json (0600);
//   - else the local provider on the data folder's database;
//   - for tests that keep everything in memory, the RecordingGameServices double.
// Either real provider asks for the player's name with the game's own PlayerNamePrompt and shows
// boards on the game's own board screens.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace cr {

class Clock;
class GameServices;
class LocalGameServices;
class Network;
class World;
struct GameOptions;

inline constexpr const char* kServicesUrlFile = "services-url";

// clock and network must outlive the provider; the world must outlive its name prompts' answers
// (the game destroys the provider before the world). A server URL the game refuses to talk to
// (plain http to another computer, not a URL) is logged and the local provider is used.
std::unique_ptr<GameServices> createGameServices(const GameOptions& options, World& world,
                                                 const std::string& dataFolder, const Clock& clock, Network* network);

// The server the player chose: `commandLine` when given, else the data folder's setting; empty
// for none.
std::string chosenServicesUrl(const std::string& commandLine, const std::string& dataFolder);

// Waits (at most a few seconds) until the provider has carried out the requests made so far, so
// the next poll() delivers their answers; nothing to wait for with the in-memory double.
void settleGameServices(GameServices& services);

// At the program's end: a server's requests still under way (a lap just reported, a save) get up
// to `limit` to be answered, and their answers are delivered (their log lines written). Nothing to
// do for the other providers, whose destructors carry out what was asked.
void finishGameServices(GameServices& services, std::chrono::milliseconds limit);

// A run started in a level (--scene) skips the main menu, where a run signs in: with a services
// server it signs in silently here instead, so its laps reach the server.
void signInForLevelStart(GameServices& services);

// The provider asks for the player's name with the world's PlayerNamePrompt.
void installPlayerNamePrompt(LocalGameServices& services, World& world);

}  // namespace cr
