#include "app/StartupHeap.h"

#include <cstddef>  // also the C library's own macros (__GLIBC__) tested below
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace cr {

#if defined(__linux__) && defined(__GLIBC__)
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator: no program break to shape
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

constexpr std::size_t kReserve = 12u << 20;     // a menu start uses about 5 MB of heap
constexpr std::uintptr_t kHugePage = 2u << 20;  // x86-64 and arm64 with 4 KB pages
constexpr int kLargeBlock = 4 << 20;            // content files are at most 4 MB
constexpr int kMaxMmapThreshold = 32 << 20;     // the C library's limit on 64-bit systems
constexpr int kKeepFree = 64 << 20;             // free heap kept before it goes back

}  // namespace
#endif

void reserveStartupHeap() {
#if defined(__linux__) && defined(__GLIBC__)
  if (kOwnAllocator) return;
  // Freed heap stays with the program up to kKeepFree, so the reserved block is not handed back
  // the moment it is freed below; the block itself must come from the heap, not a mapping.
  mallopt(M_TRIM_THRESHOLD, kKeepFree);
  mallopt(M_MMAP_THRESHOLD, kMaxMmapThreshold);
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* block = std::malloc(kReserve);
  if (!block) return;
  *static_cast<volatile char*>(block) = 0;  // used, so that the allocation is really made
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // The whole 2 MB pages inside the new part of the heap; the kernel fills them on first touch.
  const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = after & ~(kHugePage - 1);
  if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // best effort
  std::free(block);
  // The heap below the first whole huge page would be filled 4 KB page by 4 KB page: it is taken
  // by a block that is never used nor freed, so allocations start in the huge pages. Untouched, it
  // costs address space only, never memory.
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  if (from < to && from > start + kHugePage / 64) {
    void* below = std::malloc(from - start - 2 * sizeof(std::size_t));
    (void)below;  // held for the whole run
  }
  // From now on blocks up to a content file's size come from the heap (and so from its huge
  // pages), larger ones from mappings of their own.
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace cr
