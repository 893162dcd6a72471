#pragma once
// The layout content files are written in (scenes, templates): two-space indent; an array of plain
// values (a vector, a colour, a list of names) on one line, any other array or object on one line
// when that line stays within 100 columns. tools/compact_content.py writes the same layout.
// A plain `json` comes out with its keys sorted; an `ordered_json` keeps the order they were added
// in (the course generator writes "template" and "name" first, as a person would).
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace cr {

std::string toContentText(const nlohmann::json& doc);
std::string toContentText(const nlohmann::ordered_json& doc);

}  // namespace cr
