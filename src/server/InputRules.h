#pragma once
// What the server accepts from outside: player and snapshot names, board ids (only the game's 70),
// lap times and strict JSON bodies (their payloads are base64, platform/core/Base64). Each check
// answers a short reason a client may be shown; none echoes the input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace cr::server {

inline constexpr std::size_t kMaxPlayerNameBytes = 32;
inline constexpr std::size_t kMaxSnapshotNameBytes = 100;
inline constexpr std::size_t kMaxDescriptionBytes = 1024;
inline constexpr std::size_t kMaxSnapshotBytes = 3u << 20;  // as the local provider
inline constexpr std::size_t kMaxReplayBytes = 2u << 20;    // as the replay reader
// Bodies carry base64 (4/3 of the bytes) plus a few keys.
inline constexpr std::size_t kMaxBodyBytes = (kMaxSnapshotBytes / 3 + 1) * 4 + 4096;
inline constexpr int kMinLapMs = 1000;     // no course is driven in under a second
inline constexpr int kMaxLapMs = 3600000;  // an hour: the replay's own limit

// Whole UTF-8 characters (no overlongs, surrogates or values past U+10FFFF) and no control
// characters (C0, DEL, C1).
bool validText(std::string_view s);
// nullopt when fine, else the reason.
std::optional<std::string> checkPlayerName(std::string_view name);
std::optional<std::string> checkSnapshotName(std::string_view name);

// The level scene a board id belongs to ("CarpetRally_Easy_01" -> "LevelEasy1"); nullopt for an
// id that is not one of the game's 70 boards.
std::optional<std::string> levelOfBoard(std::string_view boardId);
// The 70 board ids in the game's order.
const std::vector<std::string>& allBoardIds();

// Parses a body that must be one JSON object whose keys are all among `allowed` and none twice;
// `required` lists those that must be there. nullopt with the reason in `why` otherwise.
std::optional<nlohmann::json> parseStrictObject(std::string_view body, const std::vector<std::string>& allowed,
                                                const std::vector<std::string>& required, std::string& why);
// An integer member in [lo, hi] (not a float, not a bool); nullopt otherwise.
std::optional<int64_t> integerMember(const nlohmann::json& o, const char* key, int64_t lo, int64_t hi);

}  // namespace cr::server
