#include "progress/NrbfStream.h"

#include <array>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "progress/IdIndex.h"

namespace cr::nrbf {
namespace {

// BinaryArrayTypeEnumeration values the reader takes: one dimension, optionally with (zero) bounds.
enum : uint8_t { kArrSingle = 0, kArrJagged = 1, kArrSingleOffset = 3, kArrJaggedOffset = 4 };

struct Malformed {};
[[noreturn]] void malformed() { throw Malformed{}; }

constexpr int kMaxDepth = 64;  // nested inline objects; a save has none
// Records, members and variable-size elements the reader will look at before it gives up. A save
// takes about a hundred; this bounds the time and memory hostile input can cost.
constexpr uint64_t kMaxWork = uint64_t(1) << 20;

bool isPrimitive(uint8_t p) { return p >= kPrimBoolean && p <= kPrimUInt64 && p != 4; }

// Size in bytes of a fixed-size primitive, 0 for the variable-size ones (Char, Decimal).
std::size_t fixedSize(uint8_t p) {
  switch (p) {
    case kPrimBoolean:
    case kPrimByte:
    case kPrimSByte: return 1;
    case kPrimInt16:
    case kPrimUInt16: return 2;
    case kPrimInt32:
    case kPrimUInt32:
    case kPrimSingle: return 4;
    case kPrimDouble:
    case kPrimInt64:
    case kPrimUInt64:
    case kPrimTimeSpan:
    case kPrimDateTime: return 8;
    default: return 0;
  }
}

struct MemberInfo {
  std::string_view name;
  uint8_t bin = kBinObject;  // untyped classes: every member is a record
  uint8_t prim = 0;
};

// A class's metadata; its members are memberCount entries of the reader's member table from
// firstMember on (one table for all classes, so a class costs no allocation of its own).
struct ClassMeta {
  std::string_view name;
  bool typed = false;
  uint32_t firstMember = 0;
  uint32_t memberCount = 0;
};

enum class Kind : uint8_t { Class, PrimitiveArray, ObjectArray, String };

struct Object {
  int32_t id = 0;
  Kind kind = Kind::Class;
  uint8_t prim = 0;               // primitive arrays: element type
  uint32_t length = 0;            // arrays: element count
  const uint8_t* data = nullptr;  // primitive arrays: first element in the input
  uint32_t meta = 0;              // classes: index into the metadata table
};

// One record read where a value may stand: a member value, an element, or a top-level object.
struct Item {
  enum Tag : uint8_t { Null, Primitive, Reference, End } tag = Null;
  uint8_t prim = 0;
  int32_t ref = 0;
  uint32_t nulls = 0;  // Null: how many consecutive nulls the record stands for
  uint64_t bits = 0;   // Primitive: the value's bytes, little-endian (fixed-size types only)
};

// The reader's tables. One set per thread is kept between reads, so reading a save allocates
// only what it hands back; a set grown by a large stream is freed rather than kept (after a
// failed read at once, else at the next read, as the returned members point into it).
struct Scratch {
  std::vector<ClassMeta> metas;
  std::vector<MemberInfo> memberInfos;
  std::vector<Object> objects;
  IdIndex index;                                    // object id -> objects
  IdIndex libraries;                                // library ids seen
  std::vector<std::pair<uint32_t, int32_t>> edges;  // holder (objects index or kNoParent), referenced id
  std::vector<uint32_t> start, target, fill;        // the graph check's adjacency lists
  std::vector<uint8_t> state;
  std::vector<std::pair<uint32_t, uint32_t>> path;
  std::vector<Member> rootMembers;  // what the last stream's Stream::rootMembers shows

  void clear() {
    rootMembers.clear();
    metas.clear();
    memberInfos.clear();
    objects.clear();
    index.clear();
    libraries.clear();
    edges.clear();
  }
  // More than a save of ours ever needs (it has about 25 objects).
  bool oversized() const {
    constexpr std::size_t kLimit = 4096;
    for (std::size_t c : {metas.capacity(), memberInfos.capacity(), objects.capacity(), edges.capacity(),
                          start.capacity(), target.capacity(), fill.capacity(), state.capacity(), path.capacity(),
                          rootMembers.capacity(), index.capacity() / 2, libraries.capacity() / 2})
      if (c > kLimit) return true;
    return false;
  }
};

enum class Context : uint8_t { TopLevel, Member, ObjectElement, StringElement };

class NrbfReader {
 public:
  NrbfReader(std::span<const uint8_t> in, Scratch& scratch)
      : _p(in.data()),
        _end(in.data() + in.size()),
        _metas(scratch.metas),
        _memberInfos(scratch.memberInfos),
        _objects(scratch.objects),
        _index(scratch.index),
        _libraries(scratch.libraries),
        _edges(scratch.edges),
        _scratch(scratch),
        _rootMembers(scratch.rootMembers) {}

  std::optional<Stream> read() {
    if (u8() != kRecHeader) malformed();
    _rootId = i32();
    i32();  // header id: not used by a plain serialisation stream
    const int32_t major = i32(), minor = i32();
    if (major != 1 || minor != 0) malformed();
    while (readRecord(0, kNoParent, Context::TopLevel).tag != Item::End) {
    }
    checkGraph();
    const uint32_t* root = _index.find(_rootId);
    if (!root) malformed();
    const Object& r = _objects[*root];
    Stream s;
    if (r.kind != Kind::Class) return s;
    s.rootIsClass = true;
    s.rootClass = _metas[r.meta].name;
    for (Member& m : _rootMembers) {
      if (m.value.tag != Value::Reference) continue;
      const Object& o = _objects[*_index.find(m.value.ref)];  // resolved: checkGraph saw to it
      if (o.kind != Kind::PrimitiveArray) continue;
      m.refersToPrimitiveArray = true;
      m.array = PrimitiveArray{o.prim, o.length, o.data};
    }
    s.rootMembers = _rootMembers;
    return s;
  }

 private:
  static constexpr uint32_t kNoParent = UINT32_MAX;

  // --- primitive reads
  std::size_t remaining() const { return std::size_t(_end - _p); }
  const uint8_t* take(std::size_t n) {
    if (n > remaining()) malformed();
    const uint8_t* at = _p;
    _p += n;
    return at;
  }
  uint8_t u8() { return *take(1); }
  uint64_t little(std::size_t n) {
    const uint8_t* b = take(n);
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= uint64_t(b[i]) << (8 * i);
    return v;
  }
  int32_t i32() { return int32_t(uint32_t(little(4))); }
  std::string_view lps() {
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = u8();
      if (shift == 28 && b > 0x07) malformed();  // 31 bits at most
      n |= uint32_t(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    const uint8_t* s = take(n);
    return {reinterpret_cast<const char*>(s), n};
  }
  void utf8Char() {
    const uint8_t lead = u8();
    std::size_t more = lead < 0x80             ? 0
                       : (lead & 0xe0) == 0xc0 ? 1
                       : (lead & 0xf0) == 0xe0 ? 2
                       : (lead & 0xf8) == 0xf0 ? 3
                                               : 9;
    if (more == 9) malformed();
    for (const uint8_t* b = take(more); more; --more, ++b)
      if ((*b & 0xc0) != 0x80) malformed();
  }
  uint64_t primitiveValue(uint8_t p) {
    if (p == kPrimChar) {
      utf8Char();
      return 0;
    }
    if (p == kPrimDecimal) {  // decimals travel as text
      lps();
      return 0;
    }
    const std::size_t n = fixedSize(p);
    if (!n) malformed();
    return little(n);
  }
  void work(uint64_t n) {
    _work += n;
    if (_work > kMaxWork) malformed();
  }

  // --- records
  Item readRecord(int depth, uint32_t parent, Context ctx) {
    for (;;) {
      work(1);
      const uint8_t type = u8();
      Item v;
      switch (type) {
        case kRecLibrary: {
          const int32_t id = i32();
          lps();
          if (id <= 0 || !_libraries.insert(id, 0)) malformed();
          continue;
        }
        case kRecMessageEnd:
          if (ctx != Context::TopLevel) malformed();
          v.tag = Item::End;
          return v;
        case kRecMemberPrimitiveTyped:
          if (ctx == Context::TopLevel || ctx == Context::StringElement) malformed();
          v.tag = Item::Primitive;
          v.prim = u8();
          if (!isPrimitive(v.prim)) malformed();
          v.bits = primitiveValue(v.prim);
          return v;
        case kRecMemberReference:
          if (ctx == Context::TopLevel) malformed();
          v.tag = Item::Reference;
          v.ref = i32();
          if (v.ref <= 0) malformed();  // only positive ids may be referenced
          _edges.emplace_back(parent, v.ref);
          return v;
        case kRecObjectNull:
        case kRecNullMultiple256:
        case kRecNullMultiple:
          if (ctx == Context::TopLevel) malformed();
          v.tag = Item::Null;
          if (type == kRecObjectNull) {
            v.nulls = 1;
          } else if (type == kRecNullMultiple256) {
            v.nulls = u8();
            if (!v.nulls) continue;  // stands for no element at all
          } else {
            const int32_t n = i32();
            if (n <= 0) malformed();
            v.nulls = uint32_t(n);
          }
          return v;
        case kRecClassWithId:
        case kRecSystemClassWithMembers:
        case kRecClassWithMembers:
        case kRecSystemClassWithMembersAndTypes:
        case kRecClassWithMembersAndTypes:
        case kRecObjectString:
        case kRecBinaryArray:
        case kRecArraySinglePrimitive:
        case kRecArraySingleObject:
        case kRecArraySingleString:
          if (ctx == Context::StringElement && type != kRecObjectString) malformed();
          v.tag = Item::Reference;
          v.ref = readObject(type, depth);
          if (parent != kNoParent) _edges.emplace_back(parent, v.ref);
          return v;
        default: malformed();
      }
    }
  }

  uint32_t addObject(const Object& o) {
    if (o.id == 0) malformed();
    const uint32_t at = uint32_t(_objects.size());
    if (!_index.insert(o.id, at)) malformed();  // duplicate id
    _objects.push_back(o);
    return at;
  }

  int32_t readObject(uint8_t type, int depth) {
    if (depth >= kMaxDepth) malformed();
    Object o;
    o.id = i32();
    switch (type) {
      case kRecObjectString:
        lps();
        o.kind = Kind::String;
        addObject(o);
        break;
      case kRecArraySinglePrimitive: {
        const int32_t length = i32();
        const uint8_t prim = u8();
        readPrimitiveArray(o, length, prim);
        break;
      }
      case kRecArraySingleObject:
      case kRecArraySingleString: {
        const int32_t length = i32();
        if (length < 0) malformed();
        o.kind = Kind::ObjectArray;
        o.length = uint32_t(length);
        readElements(addObject(o), o.length,
                     type == kRecArraySingleString ? Context::StringElement : Context::ObjectElement, depth);
        break;
      }
      case kRecBinaryArray: readBinaryArray(o, depth); break;
      case kRecClassWithId: {
        const uint32_t* meta = _index.find(i32());  // metadata comes from an earlier class record
        if (!meta || _objects[*meta].kind != Kind::Class) malformed();
        o.meta = _objects[*meta].meta;
        readMembers(addObject(o), depth);
        break;
      }
      default: {
        const bool typed = type == kRecClassWithMembersAndTypes || type == kRecSystemClassWithMembersAndTypes;
        const bool system = type == kRecSystemClassWithMembers || type == kRecSystemClassWithMembersAndTypes;
        o.meta = readClassMeta(typed, system);
        readMembers(addObject(o), depth);
        break;
      }
    }
    return o.id;
  }

  void readPrimitiveArray(Object& o, int32_t length, uint8_t prim) {
    if (length < 0 || !isPrimitive(prim)) malformed();
    o.kind = Kind::PrimitiveArray;
    o.prim = prim;
    o.length = uint32_t(length);
    o.data = _p;
    if (const std::size_t size = fixedSize(prim)) {
      if (o.length > remaining() / size) malformed();  // promises more elements than bytes remain
      take(o.length * size);
    } else {
      if (o.length > remaining()) malformed();
      work(o.length);
      for (uint32_t i = 0; i < o.length; ++i) primitiveValue(prim);
    }
    addObject(o);
  }

  void readBinaryArray(Object& o, int depth) {
    const uint8_t arrayType = u8();
    if (arrayType != kArrSingle && arrayType != kArrJagged && arrayType != kArrSingleOffset &&
        arrayType != kArrJaggedOffset)
      malformed();                // rectangular arrays are not taken
    if (i32() != 1) malformed();  // rank
    const int32_t length = i32();
    if (length < 0) malformed();
    if ((arrayType == kArrSingleOffset || arrayType == kArrJaggedOffset) && i32() != 0) malformed();  // lower bound
    const uint8_t bin = u8();
    const uint8_t info = additionalInfo(bin);
    if (bin == kBinPrimitive) {
      readPrimitiveArray(o, length, info);
      return;
    }
    o.kind = Kind::ObjectArray;
    o.length = uint32_t(length);
    readElements(addObject(o), o.length, bin == kBinString ? Context::StringElement : Context::ObjectElement, depth);
  }

  void readElements(uint32_t array, uint32_t length, Context ctx, int depth) {
    for (uint32_t i = 0; i < length;) {
      const Item v = readRecord(depth + 1, array, ctx);
      if (v.tag == Item::Null) {
        if (v.nulls > length - i) malformed();
        i += v.nulls;
      } else {
        ++i;
      }
    }
  }

  // Reads the additional type information a member or element type carries; returns the
  // primitive type for Primitive and PrimitiveArray, else 0.
  uint8_t additionalInfo(uint8_t bin) {
    switch (bin) {
      case kBinPrimitive:
      case kBinPrimitiveArray: {
        const uint8_t prim = u8();
        if (!isPrimitive(prim)) malformed();
        return prim;
      }
      case kBinSystemClass: lps(); return 0;
      case kBinClass:
        lps();
        if (!_libraries.contains(i32())) malformed();  // its library must have come first
        return 0;
      case kBinString:
      case kBinObject:
      case kBinObjectArray:
      case kBinStringArray: return 0;
      default: malformed();
    }
  }

  uint32_t readClassMeta(bool typed, bool system) {
    ClassMeta meta;
    meta.typed = typed;
    meta.name = lps();
    const int32_t count = i32();
    // Every member costs at least one byte of name and one of value.
    if (count < 0 || uint32_t(count) > remaining()) malformed();
    work(uint32_t(count));
    meta.firstMember = uint32_t(_memberInfos.size());
    meta.memberCount = uint32_t(count);
    _memberInfos.resize(_memberInfos.size() + meta.memberCount);
    const auto members = [&] {
      return std::span<MemberInfo>(_memberInfos.data() + meta.firstMember, meta.memberCount);
    };
    for (MemberInfo& m : members()) m.name = lps();
    if (typed) {
      for (MemberInfo& m : members()) {
        m.bin = u8();
        if (m.bin > kBinPrimitiveArray) malformed();
      }
      for (MemberInfo& m : members()) m.prim = additionalInfo(m.bin);
    }
    if (!system && !_libraries.contains(i32())) malformed();
    _metas.push_back(meta);
    return uint32_t(_metas.size() - 1);
  }

  void readMembers(uint32_t object, int depth) {
    const ClassMeta meta = _metas[_objects[object].meta];  // a copy: nested records may grow _metas
    const bool isRoot = _objects[object].id == _rootId;
    if (isRoot) _rootMembers.reserve(_rootMembers.size() + meta.memberCount);
    uint32_t pendingNulls = 0;
    for (uint32_t i = 0; i < meta.memberCount; ++i) {
      const MemberInfo m = _memberInfos[meta.firstMember + i];  // a copy, for the same reason
      Item v;
      if (meta.typed && m.bin == kBinPrimitive) {
        if (pendingNulls) malformed();  // a run of nulls cannot cover a primitive member
        v.tag = Item::Primitive;
        v.prim = m.prim;
        v.bits = primitiveValue(m.prim);
      } else if (pendingNulls) {
        --pendingNulls;
        v.tag = Item::Null;
      } else {
        v = readRecord(depth + 1, object, Context::Member);
        if (v.tag == Item::Null) pendingNulls = v.nulls - 1;
      }
      if (isRoot) {
        Member out{m.name, meta.typed, m.bin, m.prim, {}, false, {}};
        out.value.tag = v.tag == Item::Null        ? Value::Null
                        : v.tag == Item::Primitive ? Value::Primitive
                                                   : Value::Reference;
        out.value.prim = v.prim;
        out.value.bits = v.bits;
        out.value.ref = v.ref;
        _rootMembers.push_back(out);
      }
    }
    if (pendingNulls) malformed();
  }

  // Every reference resolves, and the object graph has no cycle.
  void checkGraph() {
    const std::size_t n = _objects.size();
    std::vector<uint32_t>& start = _scratch.start;
    std::vector<uint32_t>& target = _scratch.target;
    std::vector<uint32_t>& fill = _scratch.fill;
    start.assign(n + 1, 0);
    target.resize(_edges.size());
    for (const auto& e : _edges) {
      if (!_index.contains(e.second)) malformed();
      if (e.first != kNoParent) ++start[e.first + 1];
    }
    for (std::size_t i = 0; i < n; ++i) start[i + 1] += start[i];
    fill.assign(start.begin(), start.end() - 1);
    for (const auto& e : _edges)
      if (e.first != kNoParent) target[fill[e.first]++] = *_index.find(e.second);

    enum : uint8_t { kNew, kOnPath, kDone };
    std::vector<uint8_t>& state = _scratch.state;
    state.assign(n, kNew);
    std::vector<std::pair<uint32_t, uint32_t>>& path = _scratch.path;  // node, next edge to follow
    path.clear();
    for (uint32_t s = 0; s < n; ++s) {
      if (state[s] != kNew) continue;
      state[s] = kOnPath;
      path.emplace_back(s, start[s]);
      while (!path.empty()) {
        auto& [node, next] = path.back();
        if (next == start[node + 1]) {
          state[node] = kDone;
          path.pop_back();
          continue;
        }
        const uint32_t to = target[next++];
        if (state[to] == kOnPath) malformed();
        if (state[to] == kNew) {
          state[to] = kOnPath;
          path.emplace_back(to, start[to]);
        }
      }
    }
  }

  const uint8_t* _p;
  const uint8_t* _end;
  int32_t _rootId = 0;
  uint64_t _work = 0;
  std::vector<ClassMeta>& _metas;
  std::vector<MemberInfo>& _memberInfos;
  std::vector<Object>& _objects;
  IdIndex& _index;                                    // object id -> _objects
  IdIndex& _libraries;                                // ids of the libraries read so far
  std::vector<std::pair<uint32_t, int32_t>>& _edges;  // holder (_objects index or kNoParent), referenced id
  Scratch& _scratch;
  std::vector<Member>& _rootMembers;
};

}  // namespace

std::optional<Stream> readStream(std::span<const uint8_t> bytes) {
  static thread_local Scratch scratch;
  // Tables grown by a large stream are let go of once nothing shows into them any more.
  if (scratch.oversized()) scratch = Scratch{};
  scratch.clear();
  try {
    return NrbfReader(bytes, scratch).read();
  } catch (const Malformed&) {
  } catch (const std::bad_alloc&) {  // memory is bounded by the input, but a short system is no error of ours
  }
  if (scratch.oversized()) scratch = Scratch{};  // a failed read: nothing points into the tables
  return std::nullopt;
}

}  // namespace cr::nrbf
