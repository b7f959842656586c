#include "platform/RowSort.h"

#include <cstring>

namespace dv {

void SortKeyTable::Reserve(std::size_t keys, std::size_t bytes) {
  refs_.reserve(keys);
  bytes_.reserve(bytes);
}

void SortKeyTable::Add(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    head <<= 8;
    if (i < key.size()) head |= static_cast<unsigned char>(key[i]);
  }
  refs_.push_back({head, static_cast<std::uint32_t>(bytes_.size()),
                   static_cast<std::uint32_t>(key.size()),
                   static_cast<std::uint32_t>(refs_.size())});
  bytes_.append(key);
}

std::vector<std::uint32_t> SortKeyTable::StableOrder(bool descending) const {
  const char* base = bytes_.data();
  // <0, 0, >0 by bytes, then length (a proper prefix first).
  auto compare = [base](const Ref& a, const Ref& b) -> int {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    // Equal heads: when either key is 8 bytes or shorter it is a prefix of
    // the other (the padding of the head stands for its missing bytes).
    if (a.length > 8 && b.length > 8) {
      const std::size_t n = std::min(a.length, b.length) - 8;
      const int c = std::memcmp(base + a.offset + 8, base + b.offset + 8, n);
      if (c != 0) return c;
    }
    return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
  };
  std::vector<Ref> refs(refs_);
  // The position breaks ties, so the plain sort is stable.
  if (descending)
    std::sort(refs.begin(), refs.end(), [&](const Ref& a, const Ref& b) {
      const int c = compare(a, b);
      return c != 0 ? c > 0 : a.position < b.position;
    });
  else
    std::sort(refs.begin(), refs.end(), [&](const Ref& a, const Ref& b) {
      const int c = compare(a, b);
      return c != 0 ? c < 0 : a.position < b.position;
    });
  std::vector<std::uint32_t> order(refs.size());
  for (std::size_t i = 0; i < refs.size(); ++i) order[i] = refs[i].position;
  return order;
}

}  // namespace dv
