#pragma once
// The memory of a list's rows and their texts. A million rows are a million
// small objects and as many small texts: carved from large blocks by size
// class, they cost no allocator header and no rounding past 8 bytes, and the
// whole store goes at once when the list is cleared. A freed piece is kept
// for the next piece of its size class.
//
// The store owns all it hands out; the rows hold plain pointers into it. The
// blocks are aligned to their size and begin with their store's address, so
// that a row finds its store (and so its list) from its own address. They
// are cut from larger regions, which the allocator need not align.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dv {

class TListItems;

class RowStore {
 public:
  explicit RowStore(TListItems& owner) : owner_(&owner) {}
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // The list whose rows live here.
  TListItems& Owner() const { return *owner_; }

  // bytes (> 0) of memory aligned for any row, until Free with the same size
  // or the end of the store.
  char* Allocate(std::size_t bytes);
  void Free(char* piece, std::size_t bytes) noexcept;

  // Larger pieces come from the allocator one by one.
  static constexpr std::size_t kLargest = 512;
  // The store of a piece of at most kLargest bytes.
  static RowStore& Of(const void* piece) {
    const auto block = reinterpret_cast<std::uintptr_t>(piece) & ~(kBlock - 1);
    return **reinterpret_cast<RowStore* const*>(block);
  }

 private:
  static constexpr std::size_t kGrain = 8;
  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr std::size_t kHeader = kGrain;  // the store's address
  // The first region holds one block at least; later ones grow to this.
  static constexpr std::size_t kLargestRegion = 128 * kBlock;
  static constexpr std::size_t Class(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }
  // A fresh block, its header written.
  char* NewBlock();

  TListItems* owner_;
  // Per size class, the freed pieces, each holding the next one's address.
  std::array<char*, kLargest / kGrain + 1> free_{};
  std::vector<std::unique_ptr<char[]>> regions_;
  std::size_t region_size_ = 2 * kBlock;  // of the next region
  std::size_t region_left_ = 0;           // bytes from next_block_ to the last region's end
  char* next_block_ = nullptr;
  char* block_ = nullptr;  // the block pieces are cut from
  std::size_t block_used_ = kBlock;
  std::unordered_map<const char*, std::unique_ptr<char[]>> large_;
};

}  // namespace dv
