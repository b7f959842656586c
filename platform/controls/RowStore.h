#pragma once
// The memory of a list's rows and their texts. A million rows are a million
// small objects and as many small texts: carved from large blocks by size
// class, they cost no allocator header and no rounding past 8 bytes, and the
// whole store goes at once when the list is cleared. A freed piece is kept
// for the next piece of its size class.
//
// The store owns all it hands out; the rows hold plain pointers into it.

#include <array>
#include <cstddef>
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

 private:
  static constexpr std::size_t kGrain = 8;
  // Larger pieces come from the allocator one by one.
  static constexpr std::size_t kLargest = 512;
  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr std::size_t Class(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

  TListItems* owner_;
  // Per size class, the freed pieces, each holding the next one's address.
  std::array<char*, kLargest / kGrain + 1> free_{};
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_used_ = kBlock;
  std::unordered_map<const char*, std::unique_ptr<char[]>> large_;
};

}  // namespace dv
