#pragma once
// The one bounded whole-file read every module uses (content, scripts, saves). It lives in core so
// that the asset loaders can read content; services/Files.h offers it with the other file calls.
#include <cstddef>
#include <optional>
#include <string>

namespace cr {

// Reads a whole regular file of at most maxBytes bytes. Missing, unreadable, not a regular file
// (a folder or a FIFO never blocks the caller) or larger than maxBytes: nullopt, with the reason in
// `error` when given.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string* error = nullptr);

}  // namespace cr
