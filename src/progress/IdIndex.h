#pragma once
// A map from object ids of a stream to small values (table indices), for the save file reader:
// open addressing with linear probing in one flat table, at most half full, so a look-up is a
// probe or two and clearing keeps the table for the next stream. Ids are mixed with a seed drawn
// once per thread, so a hostile file cannot line its ids up on one probe chain. Id 0 marks a free
// slot: the stream format gives no object id 0, and callers refuse it before inserting.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace cr::nrbf {

class IdIndex {
 public:
  void clear() {
    std::fill(_slots.begin(), _slots.end(), Slot{});
    _size = 0;
  }
  // False when the id is already in, or is 0.
  bool insert(int32_t id, uint32_t value) {
    if (id == 0) return false;
    if (2 * (_size + 1) > _slots.size()) grow();
    Slot& s = _slots[probe(id)];
    if (s.id == id) return false;
    s = Slot{id, value};
    ++_size;
    return true;
  }
  // The value of id, or nullptr (always for id 0, which no entry has).
  const uint32_t* find(int32_t id) const {
    if (id == 0 || _slots.empty()) return nullptr;
    const Slot& s = _slots[probe(id)];
    return s.id == id ? &s.value : nullptr;
  }
  bool contains(int32_t id) const { return find(id) != nullptr; }
  std::size_t capacity() const { return _slots.size(); }

 private:
  struct Slot {
    int32_t id = 0;
    uint32_t value = 0;
  };
  static uint32_t seed() {
    static thread_local const uint32_t s = std::random_device{}();
    return s;
  }
  // The slot holding id, or the free slot where it would go.
  std::size_t probe(int32_t id) const {
    uint32_t h = uint32_t(id) ^ seed();  // murmur3's finaliser: every input bit moves every output bit
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask)
      if (_slots[i].id == id || _slots[i].id == 0) return i;
  }
  void grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.id != 0) _slots[probe(s.id)] = s;
  }

  std::vector<Slot> _slots;
  std::size_t _size = 0;
};

}  // namespace cr::nrbf
