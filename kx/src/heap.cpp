#include "heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kx {

namespace {
constexpr std::size_t LargeText = std::size_t{4} << 20;
constexpr int LargeBlock = 128 << 10;  // glibc's own threshold before it starts raising it
}  // namespace

void KeepLargeBlocksApart(std::size_t bytes) {
#if defined(__GLIBC__)
  // Setting the threshold also stops glibc from moving it.
  if (bytes >= LargeText) mallopt(M_MMAP_THRESHOLD, LargeBlock);
#else
  (void)bytes;
  (void)LargeText;
  (void)LargeBlock;
#endif
}

}  // namespace kx
