#pragma once
// The heap the program starts on. A start builds its menu out of tens of thousands of small
// allocations (the parsed templates, the objects and their components), and on Linux every fresh
// 4 KB page of them was a page fault of its own: more than a thousand, about a fifth of a headless
// start. reserveStartupHeap grows the heap once by a block marked for transparent huge pages, so
// that the start fills a few 2 MB pages instead. It changes only where memory comes from, never
// what the program computes; where the C library or the kernel offers none of this (another libc,
// huge pages disabled, a sanitizer's allocator) it does nothing.

namespace cr {

// Call first thing in main, before anything sizeable is allocated.
void reserveStartupHeap();

}  // namespace cr
