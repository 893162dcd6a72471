#pragma once
// The one bounded whole-file read every module uses (content, scripts, saves). It lives in core so
// that the asset loaders can read content; services/Files.h offers it with the other file calls.
#include <cstddef>
#include <optional>
#include <string>

namespace cr {

// Why readFile gave nothing: a file that cannot be opened or read (permissions, a symlink loop, an
// I/O error) is not the same as one that was read and is too large, and neither is damaged content.
enum class ReadProblem { None, Missing, CannotOpen, NotRegular, TooLarge };

// Reads a whole regular file of at most maxBytes bytes. Missing, unreadable, not a regular file
// (a folder or a FIFO never blocks the caller) or larger than maxBytes: nullopt, with the reason in
// `error` and its kind in `problem` when given.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string* error = nullptr,
                                    ReadProblem* problem = nullptr);

}  // namespace cr
