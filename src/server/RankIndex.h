#pragma once
// One board's order statistics in memory: each player's best lap and, for any lap time, how many
// entries are faster. Rank = 1 + the entries strictly faster (equal laps share a rank).
//
// Counts are kept per millisecond in blocks of 4096 ms allocated when first used, with a
// Fenwick tree over the block totals: a rank reads one Fenwick prefix (log2 of ~900 blocks) and
// at most one block's counts, whatever the board's size (about a microsecond at a million entries).
// Memory: 16 KiB per block in use plus the player map.
//
// Merging is monotone: improve() only ever lowers a player's lap, so applying the same change
// twice, late or out of order (notifications from another server, a reload from the database)
// ends in the same state. Thread-safe: readers share a lock, writers take it alone.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace cr::server {

class RankIndex {
 public:
  explicit RankIndex(int maxLapMs);
  // Records lapMs as the player's best if it is faster than the one held; true when it was.
  bool improve(int64_t playerId, int lapMs);
  // Entries strictly faster than lapMs.
  int64_t countFaster(int lapMs) const;
  int64_t size() const;
  std::optional<int> lapOf(int64_t playerId) const;
  // The player's rank and lap, nullopt without an entry.
  struct Standing {
    int64_t rank;
    int lapMs;
  };
  std::optional<Standing> standingOf(int64_t playerId) const;
  // Goes up with every change: a copy of the board's top read at version v is current while
  // version() is still v (read the version before reading the top).
  uint64_t version() const { return _version.load(std::memory_order_acquire); }

 private:
  static constexpr int kBlockBits = 12;
  static constexpr int kBlockSize = 1 << kBlockBits;
  using Block = std::array<uint32_t, kBlockSize>;
  void add(int lapMs, int delta);
  int64_t countFasterLocked(int lapMs) const;

  mutable std::shared_mutex _m;
  std::atomic<uint64_t> _version{0};
  int _maxLapMs;
  std::unordered_map<int64_t, int> _best;
  std::vector<std::unique_ptr<Block>> _blocks;
  std::vector<int64_t> _fenwick;  // 1-based over block totals
};

}  // namespace cr::server
