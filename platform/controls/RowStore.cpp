/*
 * Hands out raw memory for rows. Small requests are rounded up to a size class and served from
 * that class's free list, or else cut from a block; requests above kLargest get their own
 * allocation. Free must be given the same byte count as Allocate, because the count picks the path
 * and the list. Regions go back only when the store is destroyed.
 */
#include "platform/controls/RowStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own calls (its interface header declares them).
extern "C" void __asan_poison_memory_region(void const volatile* addr, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, std::size_t size);
#define DV_POISON(p, n) __asan_poison_memory_region(p, n)
#define DV_UNPOISON(p, n) __asan_unpoison_memory_region(p, n)
#else
#define DV_POISON(p, n) ((void)(p), (void)(n))
#define DV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace dv {

// Under the address sanitizer, memory not handed out stays poisoned (but for
// a free piece's link), so a row used after it went is still caught.
RowStore::~RowStore() {
  // Region sizes are not recorded, so this repeats NewBlock's doubling up to the cap; the two must
  // stay in step.
  std::size_t size = 2 * kBlock;
  for (const auto& region : regions_) {
    DV_UNPOISON(region.get(), size);
    size = std::min(2 * size, kLargestRegion);
  }
}

char* RowStore::NewBlock() {
  if (region_left_ < kBlock) {
    const std::size_t size = region_size_;
    regions_.push_back(std::make_unique_for_overwrite<char[]>(size));
    char* region = regions_.back().get();
    // Skips to the next multiple of kBlock; the outer remainder makes the skip 0 when the region
    // is already aligned.
    const std::size_t skip = (kBlock - reinterpret_cast<std::uintptr_t>(region) % kBlock) % kBlock;
    next_block_ = region + skip;
    region_left_ = size - skip;
    DV_POISON(region, size);
    region_size_ = std::min(2 * region_size_, kLargestRegion);
  }
  char* block = next_block_;
  next_block_ += kBlock;
  region_left_ -= kBlock;
  RowStore* self = this;
  DV_UNPOISON(block, kHeader);
  // Since blocks are aligned, rounding a small piece's address down to kBlock finds this pointer
  // to its store.
  std::memcpy(block, &self, sizeof self);
  return block;
}

char* RowStore::Allocate(std::size_t bytes) {
  if (bytes > kLargest) {
    auto piece = std::make_unique_for_overwrite<char[]>(bytes);
    char* at = piece.get();
    large_.emplace(at, std::move(piece));
    return at;
  }
  const std::size_t c = Class(bytes);
  const std::size_t size = c * kGrain;
  if (char* piece = free_[c]; piece != nullptr) {
    // The first bytes of a free piece hold the link to the next one, which becomes the new head.
    std::memcpy(&free_[c], piece, sizeof(char*));
    DV_UNPOISON(piece, size);
    return piece;
  }
  // What is left of the old block is abandoned.
  if (block_used_ + size > kBlock) {
    block_ = NewBlock();
    block_used_ = kHeader;
  }
  char* piece = block_ + block_used_;
  block_used_ += size;
  DV_UNPOISON(piece, size);
  return piece;
}

void RowStore::Free(char* piece, std::size_t bytes) noexcept {
  if (piece == nullptr) return;
  if (bytes > kLargest) {
    large_.erase(piece);
    return;
  }
  const std::size_t c = Class(bytes);
  std::memcpy(piece, &free_[c], sizeof(char*));
  DV_POISON(piece + sizeof(char*), c * kGrain - sizeof(char*));
  free_[c] = piece;
}

}  // namespace dv
