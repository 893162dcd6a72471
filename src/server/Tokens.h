#pragma once
// Player tokens: 256 bits from the operating system's random source, shown to the player once as
// 64 lowercase hex characters. The database keeps only their SHA-256, so a copy of the database
// signs no one in. Tokens are never logged.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cr::server {

using TokenHash = std::array<uint8_t, 32>;

// A fresh token (getrandom); throws std::runtime_error when the OS has no randomness to give.
std::string newToken();
// The SHA-256 of a well-formed token; nullopt for anything that is not 64 lowercase hex digits.
std::optional<TokenHash> hashToken(std::string_view token);
// The token of an "Authorization: Bearer <token>" header value; nullopt when it has another form.
std::optional<std::string_view> bearerToken(std::string_view header);

}  // namespace cr::server
