// How the checker's heap treats the large blocks of a large text.
#pragma once
#include <cstddef>

namespace kx {

// For a text of `bytes` bytes: from a few megabytes up, every large block
// comes straight from the system and goes back to it when freed. Without
// this, glibc raises its threshold for that to the size of each large block
// freed, and the blocks of the same size after it stay in its heap, where
// what is freed is kept for later: a large check would hold the stages'
// passing tables long after they are done. Small texts keep the default,
// which reuses freed blocks and is faster. Elsewhere, nothing to do: the
// Windows heap gives large blocks back by itself.
void KeepLargeBlocksApart(std::size_t bytes);

}  // namespace kx
