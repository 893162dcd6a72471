#pragma once
// A reader for MS-NRBF streams (the .NET binary serialisation format) that checks the whole
// stream and hands back the root object's members, for the save file reader to map onto its
// record. Hostile input is expected (players edit and share saves): every length is checked
// against the bytes that remain, every reference must resolve, ids are unique, the object graph
// has no cycle, nesting and total work are bounded. Any breach makes the whole stream unreadable.
//
// Taken: the serialisation header (version 1.0), libraries anywhere a record may stand, all six
// class record kinds (with and without member types, system classes, metadata reuse by id),
// strings, one-dimensional arrays with lower bound 0 (ArraySinglePrimitive, ArraySingleObject,
// ArraySingleString, BinaryArray), boxed primitives, member references (forward ones too), null
// records including the multiple-null runs, and the message end. Not taken: rectangular or
// multi-dimensional arrays, non-zero lower bounds, method call / return messages.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cr::nrbf {

// Record kinds (RecordTypeEnumeration).
enum RecordType : uint8_t {
  kRecHeader = 0,
  kRecClassWithId = 1,
  kRecSystemClassWithMembers = 2,
  kRecClassWithMembers = 3,
  kRecSystemClassWithMembersAndTypes = 4,
  kRecClassWithMembersAndTypes = 5,
  kRecObjectString = 6,
  kRecBinaryArray = 7,
  kRecMemberPrimitiveTyped = 8,
  kRecMemberReference = 9,
  kRecObjectNull = 10,
  kRecMessageEnd = 11,
  kRecLibrary = 12,
  kRecNullMultiple256 = 13,
  kRecNullMultiple = 14,
  kRecArraySinglePrimitive = 15,
  kRecArraySingleObject = 16,
  kRecArraySingleString = 17,
};

// Member and element types (BinaryTypeEnumeration).
enum BinaryType : uint8_t {
  kBinPrimitive = 0,
  kBinString = 1,
  kBinObject = 2,
  kBinSystemClass = 3,
  kBinClass = 4,
  kBinObjectArray = 5,
  kBinStringArray = 6,
  kBinPrimitiveArray = 7,
};

// Primitive types (PrimitiveTypeEnumeration); 4 is unused by the format.
enum PrimitiveType : uint8_t {
  kPrimBoolean = 1,
  kPrimByte = 2,
  kPrimChar = 3,
  kPrimDecimal = 5,
  kPrimDouble = 6,
  kPrimInt16 = 7,
  kPrimInt32 = 8,
  kPrimInt64 = 9,
  kPrimSByte = 10,
  kPrimSingle = 11,
  kPrimTimeSpan = 12,
  kPrimDateTime = 13,
  kPrimUInt16 = 14,
  kPrimUInt32 = 15,
  kPrimUInt64 = 16,
};

// A member's value as the stream gives it.
struct Value {
  enum Tag : uint8_t { Null, Primitive, Reference } tag = Null;
  uint8_t prim = 0;   // Primitive: its PrimitiveType
  uint64_t bits = 0;  // Primitive: its bytes as a little-endian number (0 for Char and Decimal)
  int32_t ref = 0;    // Reference: the object's id (inline objects too)
};

// Elements stay in the input: `length` elements of `prim` from `data` (fixed-size types only).
struct PrimitiveArray {
  uint8_t prim = 0;
  uint32_t length = 0;
  const uint8_t* data = nullptr;
};

struct Member {
  std::string_view name;
  bool typed = false;        // the class record declared member types
  uint8_t bin = kBinObject;  // declared BinaryType (typed only)
  uint8_t prim = 0;          // declared PrimitiveType for Primitive and PrimitiveArray members
  Value value;
  // A Reference to a primitive array: the array, resolved (other objects are not described).
  bool refersToPrimitiveArray = false;
  PrimitiveArray array;
};

// What a well-formed stream holds at its root. Views point into the input bytes, which must
// outlive this; rootMembers points into the reader's tables of the calling thread, which the next
// readStream on that thread reuses (read the members before reading another stream).
struct Stream {
  bool rootIsClass = false;
  std::string_view rootClass;           // the class name as written, namespace included
  std::span<const Member> rootMembers;  // in stream order
};

// The stream's root, or nullopt when the bytes are not one well-formed stream (trailing bytes
// after the message end are not looked at).
std::optional<Stream> readStream(std::span<const uint8_t> bytes);

}  // namespace cr::nrbf
