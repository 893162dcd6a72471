// The two writers behind Culture::formatFloat(v, pattern): the general one, for every pattern,
// and a short one for plain patterns that labels use every frame ("00.000", "0", "0.0"). Both
// write the same text; formatFloat picks the short one when it applies.
#pragma once
#include <string>
#include <string_view>

#include "platform/services/Culture.h"

namespace cr::culture_detail {

// Any custom pattern: sections, grouping and scaling commas, '%', literals and escapes.
std::string formatFloatGeneral(float v, std::string_view pattern, const CultureData& c);

// Only patterns of '0'/'#' placeholders with at most one '.' between or after them, all
// integer placeholders before it ("00.000", "#0.##", "0."); false, and `out` untouched, for
// any other pattern. No heap allocation beyond the returned text.
bool formatFloatPlain(float v, std::string_view pattern, const CultureData& c, std::string& out);

}  // namespace cr::culture_detail
