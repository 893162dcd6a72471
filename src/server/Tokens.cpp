/*
 * Creates random hex tokens, cuts a token out of a header value and hashes well-formed token text,
 * with no shared state.
 */
#include "server/Tokens.h"

#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace cr::server {

std::string newToken() {
  uint8_t bits[32];
  std::size_t got = 0;
  // getrandom may fill only part of the buffer, so the loop asks for the rest.
  while (got < sizeof bits) {
    ssize_t n = getrandom(bits + got, sizeof bits - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no randomness from the operating system");
    }
    got += std::size_t(n);
  }
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (uint8_t b : bits) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::optional<TokenHash> hashToken(std::string_view token) {
  if (token.size() != 64) return std::nullopt;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  TokenHash h{};
  // The hash covers the 64 hex characters, not the 32 bytes they encode.
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), h.data());
  return h;
}

std::optional<std::string_view> bearerToken(std::string_view header) {
  constexpr std::string_view kPrefix = "Bearer ";
  if (header.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  // The view points into the caller's header; "Bearer " alone gives an empty view, which hashToken
  // rejects.
  return header.substr(kPrefix.size());
}

}  // namespace cr::server
