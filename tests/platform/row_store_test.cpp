// RowStore: pieces of every size class are aligned, apart and writable, each
// finds its own store (and so its list) from its address across many
// blocks and next to another store's pieces, a freed piece serves the next
// of its size class only, and large pieces come and go one by one.
#include "platform/controls/RowStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/controls/ListView.h"

namespace dv {
namespace {

class RowStoreTest : public testing::Test {
 protected:
  TCustomListView list{nullptr};
  TCustomListView other_list{nullptr};
  RowStore store{list.Items()};
  RowStore other{other_list.Items()};
};

TEST_F(RowStoreTest, PiecesAreAlignedApartAndEachKnowsItsStore) {
  struct Piece {
    char* at;
    std::size_t bytes;
    unsigned char fill;
  };
  std::vector<Piece> pieces;
  // Every size up to the largest kept piece, several times over: many
  // blocks of both stores, interleaved.
  for (int round = 0; round < 40; ++round) {
    for (std::size_t bytes = 1; bytes <= RowStore::kLargest; bytes += 7) {
      RowStore& s = (bytes + static_cast<std::size_t>(round)) % 3 == 0 ? other : store;
      char* at = s.Allocate(bytes);
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(void*), 0u) << bytes;
      const auto fill = static_cast<unsigned char>(pieces.size() * 31 + 1);
      std::memset(at, fill, bytes);
      pieces.push_back({at, bytes, fill});
      EXPECT_EQ(&RowStore::Of(at), &s) << bytes;
    }
  }
  // Nothing written later overlapped an earlier piece.
  for (const Piece& p : pieces)
    for (std::size_t i = 0; i < p.bytes; ++i)
      ASSERT_EQ(static_cast<unsigned char>(p.at[i]), p.fill) << p.bytes;
  EXPECT_EQ(&RowStore::Of(pieces.front().at).Owner(), &list.Items());
  EXPECT_EQ(&other.Owner(), &other_list.Items());
}

TEST_F(RowStoreTest, AFreedPieceServesTheNextOfItsSizeClassOnly) {
  char* a = store.Allocate(24);
  char* b = store.Allocate(40);
  store.Free(a, 24);
  // Another class does not take it; its own class does, sizes rounded alike.
  char* c = store.Allocate(40);
  EXPECT_NE(c, a);
  EXPECT_EQ(store.Allocate(17), a);  // 17 to 24 bytes share a class
  // The freed pieces of a class are taken last freed first.
  store.Free(b, 40);
  store.Free(c, 40);
  EXPECT_EQ(store.Allocate(40), c);
  EXPECT_EQ(store.Allocate(33), b);
}

TEST_F(RowStoreTest, LargePiecesComeAndGoOneByOne) {
  std::vector<std::pair<char*, std::size_t>> large;
  for (std::size_t bytes : {RowStore::kLargest + 1, std::size_t{4096}, std::size_t{1} << 20}) {
    char* at = store.Allocate(bytes);
    ASSERT_NE(at, nullptr);
    std::memset(at, 0x5A, bytes);
    large.emplace_back(at, bytes);
  }
  // Kept pieces go on beside them.
  char* small = store.Allocate(8);
  EXPECT_EQ(&RowStore::Of(small), &store);
  for (const auto& [at, bytes] : large) {
    EXPECT_EQ(std::count(at, at + bytes, 0x5A), static_cast<std::ptrdiff_t>(bytes));
    store.Free(at, bytes);
  }
}

}  // namespace
}  // namespace dv
