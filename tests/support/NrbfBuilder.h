/*
 * Builds a stream by appending to one byte vector. Small writers put down numbers and strings,
 * record writers put a record code from the nrbf constants in front of them, and nearly all return
 * the builder so that calls chain in stream order. Ids, counts and order are not checked: the
 * caller must keep them consistent, or break them on purpose. playerDataStream wraps given member
 * values in a complete stream.
 */
#pragma once
// Builds MS-NRBF streams byte by byte for reader tests: records the save writer never emits,
// in orders it never uses, and broken ones.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/NrbfStream.h"

namespace cr::testutil {

// `bin` decides which of the later fields classInfo writes; the others are ignored.
struct MemberSpec {
  std::string name;
  uint8_t bin = nrbf::kBinObject;
  uint8_t prim = 0;            // Primitive and PrimitiveArray members
  std::string className = {};  // SystemClass and Class members
  int32_t libraryId = 0;       // Class members
};

inline MemberSpec prim(std::string name, uint8_t p) { return {std::move(name), nrbf::kBinPrimitive, p}; }
inline MemberSpec primArray(std::string name, uint8_t p) { return {std::move(name), nrbf::kBinPrimitiveArray, p}; }
inline MemberSpec object(std::string name) { return {std::move(name), nrbf::kBinObject}; }

class Nrbf {
 public:
  // Public, so a test can cut or alter the finished stream.
  std::vector<uint8_t> bytes;

  // Keeps only the low eight bits of the value.
  Nrbf& u8(int v) {
    bytes.push_back(uint8_t(v));
    return *this;
  }
  // Lowest byte first: 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
  Nrbf& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) u8(int(uint32_t(v) >> (8 * i)) & 0xff);
    return *this;
  }
  Nrbf& i64(int64_t v) {
    for (int i = 0; i < 8; ++i) u8(int(uint64_t(v) >> (8 * i)) & 0xff);
    return *this;
  }
  // Writes the float's bit pattern unchanged: 1.0 is 0x3F800000, so 00 00 80 3F.
  Nrbf& f32(float v) { return i32(std::bit_cast<int32_t>(v)); }
  // The length in bytes goes first, seven bits at a time from the low end, with the high bit set
  // while more follow: 300 becomes AC 02. The loop runs at least once, so an empty string still
  // writes its 0.
  Nrbf& lps(std::string_view s) {
    std::size_t n = s.size();
    do {
      u8(int((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
      n >>= 7;
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // Copies the bytes as they are; ids inside are not renumbered.
  Nrbf& append(const Nrbf& o) {
    bytes.insert(bytes.end(), o.bytes.begin(), o.bytes.end());
    return *this;
  }

  // rootId names the object the reader should return as the root. The fixed -1 and 0 are the
  // header id and the minor version.
  Nrbf& header(int32_t rootId = 1, int32_t major = 1) {
    return u8(nrbf::kRecHeader).i32(rootId).i32(-1).i32(major).i32(0);
  }
  // Class records refer to this id in their trailing library id.
  Nrbf& library(int32_t id, std::string_view name = "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null") {
    return u8(nrbf::kRecLibrary).i32(id).lps(name);
  }
  Nrbf& ref(int32_t id) { return u8(nrbf::kRecMemberReference).i32(id); }
  Nrbf& null() { return u8(nrbf::kRecObjectNull); }
  // The count has a single byte here, so 256 would be written as 0; nulls() has four.
  Nrbf& nulls256(int n) { return u8(nrbf::kRecNullMultiple256).u8(n); }
  Nrbf& nulls(int32_t n) { return u8(nrbf::kRecNullMultiple).i32(n); }
  Nrbf& end() { return u8(nrbf::kRecMessageEnd); }
  Nrbf& string(int32_t id, std::string_view s) { return u8(nrbf::kRecObjectString).i32(id).lps(s); }
  // The value carries its own type code, as needed where the member is declared as a plain object.
  Nrbf& typedInt(int32_t v) { return u8(nrbf::kRecMemberPrimitiveTyped).u8(nrbf::kPrimInt32).i32(v); }
  Nrbf& typedBool(bool v) { return u8(nrbf::kRecMemberPrimitiveTyped).u8(nrbf::kPrimBoolean).u8(v); }

  // The element type is given once, after the count, so the values follow bare.
  Nrbf& intArray(int32_t id, const std::vector<int32_t>& v) {
    u8(nrbf::kRecArraySinglePrimitive).i32(id).i32(int32_t(v.size())).u8(nrbf::kPrimInt32);
    for (int32_t x : v) i32(x);
    return *this;
  }
  Nrbf& boolArray(int32_t id, const std::vector<bool>& v) {
    u8(nrbf::kRecArraySinglePrimitive).i32(id).i32(int32_t(v.size())).u8(nrbf::kPrimBoolean);
    for (bool x : v) u8(x);
    return *this;
  }
  Nrbf& floatArray(int32_t id, const std::vector<float>& v) {
    u8(nrbf::kRecArraySinglePrimitive).i32(id).i32(int32_t(v.size())).u8(nrbf::kPrimSingle);
    for (float x : v) f32(x);
    return *this;
  }

  // ClassInfo and, with types, MemberTypeInfo; the caller appends the library id where the
  // record kind has one (classTyped / classUntyped do).
  Nrbf& classInfo(int32_t id, std::string_view name, const std::vector<MemberSpec>& members, bool typed) {
    i32(id).lps(name).i32(int32_t(members.size()));
    // Names, type codes and extra type details are three separate runs in the format, so the
    // members are walked three times rather than written one by one.
    for (const MemberSpec& m : members) lps(m.name);
    if (!typed) return *this;
    for (const MemberSpec& m : members) u8(m.bin);
    // Kinds outside these tests, such as object members, add nothing, so this run can be shorter
    // than the member list.
    for (const MemberSpec& m : members) {
      if (m.bin == nrbf::kBinPrimitive || m.bin == nrbf::kBinPrimitiveArray) u8(m.prim);
      if (m.bin == nrbf::kBinSystemClass) lps(m.className);
      if (m.bin == nrbf::kBinClass) lps(m.className).i32(m.libraryId);
    }
    return *this;
  }
  // The member values come next and must be appended in the order of `members`.
  Nrbf& classTyped(int32_t id, std::string_view name, const std::vector<MemberSpec>& members, int32_t libraryId) {
    u8(nrbf::kRecClassWithMembersAndTypes);
    return classInfo(id, name, members, true).i32(libraryId);
  }
  // Only the names reach the stream; without type codes a reader has to know the member types
  // itself.
  Nrbf& classUntyped(int32_t id, std::string_view name, const std::vector<std::string>& names, int32_t libraryId) {
    std::vector<MemberSpec> members;
    for (const std::string& n : names) members.push_back(object(n));
    u8(nrbf::kRecClassWithMembers);
    return classInfo(id, name, members, false).i32(libraryId);
  }
  // System classes belong to no library record, so no library id follows.
  Nrbf& systemClassTyped(int32_t id, std::string_view name, const std::vector<MemberSpec>& members) {
    u8(nrbf::kRecSystemClassWithMembersAndTypes);
    return classInfo(id, name, members, true);
  }
  // Reuses the member layout of the earlier record metadataId, so the values follow directly.
  Nrbf& classWithId(int32_t id, int32_t metadataId) { return u8(nrbf::kRecClassWithId).i32(id).i32(metadataId); }
};

// Header, library 2, a typed class record 1 named PlayerData with `members`, then `values` and
// `after` as given, then the message end.
inline std::vector<uint8_t> playerDataStream(const std::vector<MemberSpec>& members, const Nrbf& values,
                                             const Nrbf& after = {}) {
  // Class id 1 matches the header's root and library id 2 the library record, so each pair has to
  // change together.
  Nrbf s;
  s.header(1).library(2).classTyped(1, "PlayerData", members, 2).append(values).append(after).end();
  return s.bytes;
}

}  // namespace cr::testutil
