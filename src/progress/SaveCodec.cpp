#include "progress/SaveCodec.h"

#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "progress/NrbfStream.h"
#include "progress/PlayerDataMembers.h"

namespace cr {
namespace {

using playerdata::forEachMember;
using playerdata::IsRefArray;
using playerdata::kMemberCount;
using playerdata::kMemberNames;

using namespace nrbf;

template <class T>
constexpr uint8_t primitiveOf() {
  if constexpr (std::is_same_v<T, bool>) return kPrimBoolean;
  else if constexpr (std::is_same_v<T, int32_t>) return kPrimInt32;
  else return kPrimSingle;
}

// ---------------------------------------------------------------- writer

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : _out(out) {}
  void u8(uint8_t v) { _out.push_back(v); }
  void i32(int32_t v) {
    const uint32_t u = uint32_t(v);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    raw(b, 4);
  }
  // Length as a 7-bit variable-length integer, then the UTF-8 bytes.
  void lps(std::string_view s) {
    std::size_t n = s.size();
    do {
      uint8_t b = uint8_t(n & 0x7f);
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    raw(s.data(), s.size());
  }
  void raw(const void* p, std::size_t n) {
    const std::size_t at = _out.size();
    _out.resize(at + n);
    if (n) std::memcpy(_out.data() + at, p, n);
  }
  template <class T>
  void elements(const std::vector<T>& v) {
    if constexpr (std::is_same_v<T, bool>) {
      const std::size_t at = _out.size();
      _out.resize(at + v.size());
      for (std::size_t i = 0; i < v.size(); ++i) _out[at + i] = v[i] ? 1 : 0;
    } else if constexpr (std::endian::native == std::endian::little) {
      raw(v.data(), v.size() * sizeof(T));
    } else {
      for (T x : v) i32(std::bit_cast<int32_t>(x));
    }
  }

 private:
  std::vector<uint8_t>& _out;
};

}  // namespace

std::vector<uint8_t> encodePlayerData(const PlayerData& data, std::string_view libraryName) {
  constexpr int32_t kRecordId = 1;
  constexpr int32_t kLibraryId = 2;
  std::vector<uint8_t> out;
  std::size_t estimate = 700 + libraryName.size();
  forEachMember(data, [&](int, const auto& m) {
    if constexpr (IsRefArray<std::decay_t<decltype(m)>>::value) estimate += 14 + m.size() * 4;
  });
  out.reserve(estimate);
  ByteWriter w(out);

  w.u8(kRecHeader);
  w.i32(kRecordId);  // root
  w.i32(-1);         // header id
  w.i32(1);          // major version
  w.i32(0);          // minor version

  w.u8(kRecLibrary);
  w.i32(kLibraryId);
  w.lps(libraryName);

  w.u8(kRecClassWithMembersAndTypes);
  w.i32(kRecordId);
  w.lps("PlayerData");
  w.i32(kMemberCount);
  for (std::string_view name : kMemberNames) w.lps(name);
  forEachMember(data, [&](int, const auto& m) {
    w.u8(IsRefArray<std::decay_t<decltype(m)>>::value ? kBinPrimitiveArray : kBinPrimitive);
  });
  forEachMember(data, [&](int, const auto& m) {
    using M = std::decay_t<decltype(m)>;
    if constexpr (IsRefArray<M>::value) w.u8(primitiveOf<typename IsRefArray<M>::Element>());
    else w.u8(primitiveOf<M>());
  });
  w.i32(kLibraryId);

  // Member values. An array object already written for an earlier member is referenced again
  // under its first id, as the object graph has one array there, not two.
  std::array<int32_t, kMemberCount> idOf{};
  std::array<bool, kMemberCount> firstAppearance{};
  std::array<const void*, kMemberCount> identity{};
  int32_t nextId = kLibraryId + 1;
  forEachMember(data, [&](int k, const auto& m) {
    using M = std::decay_t<decltype(m)>;
    if constexpr (IsRefArray<M>::value) {
      if (m.isNull()) {
        w.u8(kRecObjectNull);
        return;
      }
      identity[std::size_t(k)] = m.vec();
      int32_t id = 0;
      for (int j = 0; j < k && !id; ++j)
        if (identity[std::size_t(j)] == m.vec()) id = idOf[std::size_t(j)];
      if (!id) {
        id = nextId++;
        firstAppearance[std::size_t(k)] = true;
      }
      idOf[std::size_t(k)] = id;
      w.u8(kRecMemberReference);
      w.i32(id);
    } else if constexpr (std::is_same_v<M, bool>) {
      w.u8(m ? 1 : 0);
    } else {
      w.i32(m);
    }
  });

  forEachMember(data, [&](int k, const auto& m) {
    using M = std::decay_t<decltype(m)>;
    if constexpr (IsRefArray<M>::value) {
      if (!firstAppearance[std::size_t(k)]) return;
      w.u8(kRecArraySinglePrimitive);
      w.i32(idOf[std::size_t(k)]);
      w.i32(int32_t(m.size()));
      w.u8(primitiveOf<typename IsRefArray<M>::Element>());
      w.elements(*m.vec());
    }
  });

  w.u8(kRecMessageEnd);
  return out;
}

// ---------------------------------------------------------------- reader

namespace {

// Materialises a primitive array of the member's element type from the stream bytes.
template <class T>
RefArray<T> arrayFrom(const PrimitiveArray& a) {
  std::vector<T> elements(a.length);
  if constexpr (std::is_same_v<T, bool>) {
    auto bit = elements.begin();  // the iterator walks the packed bits; indexing would recompute each
    for (uint32_t i = 0; i < a.length; ++i, ++bit) *bit = a.data[i] != 0;  // any non-zero byte is true
  } else if constexpr (std::endian::native == std::endian::little) {
    if (a.length) std::memcpy(elements.data(), a.data, std::size_t(a.length) * sizeof(T));
  } else {
    for (uint32_t i = 0; i < a.length; ++i) {
      const uint8_t* b = a.data + 4 * std::size_t(i);
      elements[i] =
          std::bit_cast<T>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
  }
  return RefArray<T>::of(std::move(elements));
}

}  // namespace

std::optional<PlayerData> decodePlayerData(std::span<const uint8_t> bytes) {
  const std::optional<Stream> stream = readStream(bytes);
  if (!stream || !stream->rootIsClass || stream->rootClass != "PlayerData") return std::nullopt;

  // Root members by PlayerData member; a member named twice is ambiguous and refused. A save of
  // ours has them in PlayerData's order, so the name at the same position is tried first.
  std::array<const Member*, kMemberCount> found{};
  for (std::size_t i = 0; i < stream->rootMembers.size(); ++i) {
    const Member& m = stream->rootMembers[i];
    const int k = i < kMemberNames.size() && kMemberNames[i] == m.name ? int(i) : playerdata::memberIndex(m.name);
    if (k < 0) continue;  // not ours: skipped
    if (found[std::size_t(k)]) return std::nullopt;
    found[std::size_t(k)] = &m;
  }

  // Every known member must carry PlayerData's type: the declared member type (when the class
  // record has types) is that type or Object, and the value is of that type.
  PlayerData d;
  bool ok = true;
  std::array<const void*, kMemberCount> built{};
  forEachMember(d, [&](int k, auto& member) {
    using M = std::decay_t<decltype(member)>;
    const Member* m = found[std::size_t(k)];
    if (!m || !ok) return;  // not in the stream: absent / zero
    const Value& v = m->value;
    if constexpr (IsRefArray<M>::value) {
      using T = typename IsRefArray<M>::Element;
      constexpr uint8_t expected = primitiveOf<T>();
      if (m->typed && m->bin != kBinObject && !(m->bin == kBinPrimitiveArray && m->prim == expected)) ok = false;
      if (!ok || v.tag == Value::Null) return;
      if (v.tag != Value::Reference || !m->refersToPrimitiveArray || m->array.prim != expected) {
        ok = false;
        return;
      }
      for (int j = 0; j < k; ++j) {  // the same array object as an earlier member's stays one object
        const Member* other = found[std::size_t(j)];
        if (built[std::size_t(j)] && other->value.ref == v.ref) {
          member = *static_cast<const M*>(built[std::size_t(j)]);
          built[std::size_t(k)] = &member;
          return;
        }
      }
      member = arrayFrom<T>(m->array);
      built[std::size_t(k)] = &member;
    } else {
      constexpr uint8_t expected = primitiveOf<M>();
      if (m->typed && m->bin != kBinObject && !(m->bin == kBinPrimitive && m->prim == expected)) ok = false;
      if (!ok || v.tag != Value::Primitive || v.prim != expected) {
        ok = false;
        return;
      }
      if constexpr (std::is_same_v<M, bool>) member = v.bits != 0;
      else member = int32_t(uint32_t(v.bits));
    }
  });
  if (!ok) return std::nullopt;
  return d;
}

}  // namespace cr
