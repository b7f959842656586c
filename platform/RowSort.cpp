#include "platform/RowSort.h"

#include <cstring>

namespace dv {

void SortKeyTable::Add(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    head <<= 8;
    if (i < key.size()) head |= static_cast<unsigned char>(key[i]);
  }
  const char* stored = nullptr;
  if (key.size() > 8) {  // the head holds shorter keys whole
    if (key.size() > kBlock) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(key.size()));
      std::memcpy(blocks_.back().get(), key.data(), key.size());
      stored = blocks_.back().get();
      // Keep filling the block before it.
      if (blocks_.size() > 1) std::swap(blocks_[blocks_.size() - 1], blocks_[blocks_.size() - 2]);
    } else {
      if (block_used_ + key.size() > kBlock) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
        block_used_ = 0;
      }
      char* at = blocks_.back().get() + block_used_;
      std::memcpy(at, key.data(), key.size());
      block_used_ += key.size();
      stored = at;
    }
  }
  refs_.push_back({head, stored, static_cast<std::uint32_t>(key.size()),
                   static_cast<std::uint32_t>(refs_.size())});
}

std::vector<std::uint32_t> SortKeyTable::StableOrder(bool descending) {
  // <0, 0, >0 by bytes, then length (a proper prefix first).
  auto compare = [](const Ref& a, const Ref& b) -> int {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    // Equal heads: when either key is 8 bytes or shorter it is a prefix of
    // the other (the padding of the head stands for its missing bytes).
    if (a.length > 8 && b.length > 8) {
      const std::size_t n = std::min(a.length, b.length) - 8;
      const int c = std::memcmp(a.bytes + 8, b.bytes + 8, n);
      if (c != 0) return c;
    }
    return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
  };
  // The position breaks ties, so the order is stable whatever the sort; the
  // merge sort keeps long runs of equal keys (many files of one size) cheap.
  if (descending)
    std::stable_sort(refs_.begin(), refs_.end(), [&](const Ref& a, const Ref& b) {
      const int c = compare(a, b);
      return c != 0 ? c > 0 : a.position < b.position;
    });
  else
    std::stable_sort(refs_.begin(), refs_.end(), [&](const Ref& a, const Ref& b) {
      const int c = compare(a, b);
      return c != 0 ? c < 0 : a.position < b.position;
    });
  std::vector<std::uint32_t> order(refs_.size());
  for (std::size_t i = 0; i < refs_.size(); ++i) order[i] = refs_[i].position;
  std::vector<Ref>().swap(refs_);
  blocks_.clear();
  block_used_ = kBlock;
  return order;
}

}  // namespace dv
