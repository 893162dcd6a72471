#pragma once
// The names a header needs to declare reflection (a struct's reflect(), a field codec) without the
// JSON library or the registry itself: the .cpp that defines them includes Registry.h.
#include <nlohmann/json_fwd.hpp>

namespace cr {

using Json = nlohmann::json;

struct LoadContext;
struct SaveContext;

// Codec of one field type: JSON <-> value. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

template <class S>
class StructFields;

}  // namespace cr
