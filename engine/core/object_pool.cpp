/*
 * Serves small blocks from one free list per size class. Allocate takes a freed block first, then
 * cuts the next one from the class's newest slab, and gets a new slab when that is used up. Free
 * pushes the block back on its list.
 */
#include "engine/core/object_pool.h"

#include <array>
#include <new>

namespace engine::object_pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // bigger objects are rare: the general heap has them
constexpr std::size_t kSlabBytes = 64 * 1024;

// The link is stored inside the freed block itself, so the list needs no memory of its own.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // bump pointer into the newest slab
  char* end = nullptr;
};

std::array<SizeClass, kLargest / kGrain>& Classes() {
  static auto* classes = new std::array<SizeClass, kLargest / kGrain>();  // outlives statics
  return *classes;
}

// Sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives 63. Zero would wrap around, so callers
// exclude it first.
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  SizeClass& c = Classes()[ClassOf(size)];
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    return b;
  }
  const std::size_t block = (ClassOf(size) + 1) * kGrain;
  if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < block) {
    c.next = static_cast<char*>(::operator new(kSlabBytes));
    // Rounds down to whole blocks: for 48 bytes, 1365 blocks fill 65520 of the 65536.
    c.end = c.next + kSlabBytes / block * block;
  }
  void* p = c.next;
  c.next += block;
  return p;
}

// The size must fall in the same class as the one given to Allocate, because it alone selects the
// list.
void Free(void* p, std::size_t size) {
  if (!p) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = Classes()[ClassOf(size)];
  auto* b = static_cast<FreeBlock*>(p);
  b->next = c.free;
  c.free = b;
}

}  // namespace engine::object_pool
