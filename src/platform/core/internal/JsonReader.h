#pragma once
// A fast reader for the content's JSON (scenes, templates, materials): the same values
// nlohmann::json::parse gives, at several times its speed on large pretty-printed files (the
// library's lexer handles one character at a time through its input adapter, with line tracking
// and a token copy). It takes strict JSON only: anything it does not take (a syntax error, a
// byte-order mark, malformed UTF-8, a lone surrogate, a number beyond a double) makes it return
// false, and the caller parses the text with the library, which gives its own result or error
// there. So on every text the two agree, value for value, and errors read as before.
#include <nlohmann/json.hpp>
#include <string_view>

namespace cr {

// True with `out` set when `text` is one JSON value (with surrounding whitespace) that the
// library would read the same and whose arrays and objects nest at most maxNesting deep; false
// (out unspecified) otherwise.
bool readJsonFast(std::string_view text, nlohmann::json& out, int maxNesting = 512);

}  // namespace cr
