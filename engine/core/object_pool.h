#pragma once
// Memory for scene objects and components: blocks of one size class sit together in large
// slabs, so the frame loops walk memory that is close (few cache lines, few pages) however many
// components there are, and creating or freeing one never searches the general heap. Freed
// blocks are reused by the next object of that size; slabs are kept for the process's life.
// Main thread only, as everything that makes or frees scene objects. Builds with the address
// sanitizer use the general heap, so it still sees every use after free.

#include <cstddef>

namespace engine::object_pool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);

}  // namespace engine::object_pool
