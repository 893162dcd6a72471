/*
 * Ranks a lap by counting the faster ones: whole blocks through the Fenwick tree, then the part of
 * the lap's own block below it. The player map, the block counts and the tree change together
 * under the exclusive lock, and readers hold the shared lock across a whole query, so they see the
 * three in agreement.
 */
#include "server/RankIndex.h"

#include <mutex>

namespace cr::server {

RankIndex::RankIndex(int maxLapMs) : _maxLapMs(maxLapMs) {
  // For 3600000 ms this is 878 + 1 = 879 blocks; the last one is partly used.
  std::size_t blocks = std::size_t(maxLapMs >> kBlockBits) + 1;
  _blocks.resize(blocks);
  _fenwick.assign(blocks + 1, 0);
}

void RankIndex::add(int lapMs, int delta) {
  std::size_t b = std::size_t(lapMs >> kBlockBits);
  if (!_blocks[b]) _blocks[b] = std::make_unique<Block>(Block{});
  (*_blocks[b])[std::size_t(lapMs & (kBlockSize - 1))] += uint32_t(delta);
  // Adds the lowest set bit at each step: block 4 updates nodes 5, 6, 8, 16 and so on.
  for (std::size_t i = b + 1; i < _fenwick.size(); i += i & (~i + 1)) _fenwick[i] += delta;
}

bool RankIndex::improve(int64_t playerId, int lapMs) {
  if (lapMs < 0 || lapMs > _maxLapMs) return false;
  std::unique_lock lock(_m);
  auto [it, fresh] = _best.try_emplace(playerId, lapMs);
  if (!fresh) {
    // An equal lap changes nothing, so the version stays and cached tops remain current.
    if (it->second <= lapMs) return false;
    add(it->second, -1);
    it->second = lapMs;
  }
  add(lapMs, +1);
  _version.fetch_add(1, std::memory_order_release);
  return true;
}

int64_t RankIndex::countFasterLocked(int lapMs) const {
  if (lapMs <= 0) return 0;
  // The clamped value may fall in a block past the last one, hence the bounds test below.
  if (lapMs > _maxLapMs) lapMs = _maxLapMs + 1;
  std::size_t b = std::size_t(lapMs >> kBlockBits);
  int64_t n = 0;
  for (std::size_t i = b; i > 0; i -= i & (~i + 1)) n += _fenwick[i];  // blocks before b
  if (b < _blocks.size() && _blocks[b]) {
    const Block& blk = *_blocks[b];
    std::size_t end = std::size_t(lapMs & (kBlockSize - 1));
    uint64_t inBlock = 0;
    for (std::size_t k = 0; k < end; ++k) inBlock += blk[k];
    n += int64_t(inBlock);
  }
  return n;
}

int64_t RankIndex::countFaster(int lapMs) const {
  std::shared_lock lock(_m);
  return countFasterLocked(lapMs);
}

int64_t RankIndex::size() const {
  std::shared_lock lock(_m);
  return int64_t(_best.size());
}

std::optional<int> RankIndex::lapOf(int64_t playerId) const {
  std::shared_lock lock(_m);
  auto it = _best.find(playerId);
  if (it == _best.end()) return std::nullopt;
  return it->second;
}

std::optional<RankIndex::Standing> RankIndex::standingOf(int64_t playerId) const {
  std::shared_lock lock(_m);
  auto it = _best.find(playerId);
  if (it == _best.end()) return std::nullopt;
  // Uses the Locked variant because the shared lock is already held and must not be taken twice by
  // one thread.
  return Standing{countFasterLocked(it->second) + 1, it->second};
}

}  // namespace cr::server
