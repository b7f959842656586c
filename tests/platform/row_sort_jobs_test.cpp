// The sort that keys its runs on other threads: the same stable order as the
// one keyed on the calling thread, whatever the number of threads and runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/RowSortJobs.h"
#include "platform/text/Locale.h"
#include "platform/text/RowSort.h"

namespace dv::test {
namespace {

// Names that tie often (a few letters, case and marks that weigh last,
// accented letters) so that stability shows.
std::vector<std::string> TyingNames(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  const std::vector<std::string> parts = {"a", "A", "b", "-", "'", "\xC3\xA9", "e", "E", "1", " "};
  std::uniform_int_distribution<std::size_t> len(0, 4), pick(0, parts.size() - 1);
  std::vector<std::string> names(n);
  for (auto& s : names)
    for (std::size_t i = len(gen); i > 0; --i) s += parts[pick(gen)];
  return names;
}

// Jobs run at once on the calling thread, as wide as asked.
class InlineJobs final : public SortJobs {
 public:
  explicit InlineJobs(unsigned width) : width_(width) {}
  void Post(std::function<void()> job) override {
    ++posted;
    job();
  }
  void Finish() override {}
  void WaitBelow(unsigned) override {}
  unsigned Width() const override { return width_; }
  int posted = 0;

 private:
  unsigned width_;
};

std::vector<std::uint32_t> KeyedHere(const std::vector<std::string>& names, bool descending) {
  return StableKeyOrder(
      names.size(), [&](std::size_t i) { return SortKey(names[i]); }, descending);
}

struct Shape {
  std::size_t count;
  unsigned width;
  bool descending;
};
void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.count << " on " << s.width << (s.descending ? " descending" : " ascending");
}
class RowSortJobsShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(RowSortJobsShapes, GiveTheOrderKeyedOnTheCallingThread) {
  const auto [count, width, descending] = GetParam();
  const std::vector<std::string> names = TyingNames(count, static_cast<unsigned>(count));
  const auto text = [&](std::size_t i) { return std::string_view(names[i]); };
  const SortKeyMaker make = SortKeyElsewhere();
  ASSERT_NE(make, nullptr);
  const std::vector<std::uint32_t> expected = KeyedHere(names, descending);

  InlineJobs here(width);
  EXPECT_EQ(StableTextKeyOrder(count, text, make, here, descending), expected);
  RowSortJobs threads;
  EXPECT_EQ(StableTextKeyOrder(count, text, make, threads, descending), expected);

  // Each run placed as it is told, then the result counts where they stand.
  std::vector<std::uint32_t> items(count);
  std::iota(items.begin(), items.end(), 0u);
  int pauses = 0;
  const std::vector<std::uint32_t> after = StableTextKeyOrder(
      count, text, make, threads, descending, [&] { ++pauses; },
      [&](std::size_t first, const std::vector<std::uint32_t>& run) {
        std::vector<std::uint32_t> placed(run.size());
        for (std::size_t j = 0; j < run.size(); ++j) placed[j] = items[first + run[j]];
        std::copy(placed.begin(), placed.end(), items.begin() + static_cast<std::ptrdiff_t>(first));
      });
  std::vector<std::uint32_t> result(count);
  for (std::size_t i = 0; i < count; ++i) result[i] = items[after[i]];
  EXPECT_EQ(result, expected);
  if (count >= 100'000) {
    EXPECT_GT(pauses, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RowSortJobsShapes,
    ::testing::Values(Shape{0, 8, false}, Shape{5, 8, false}, Shape{8191, 8, false},
                      // Runs of the fewest items a job takes, the last one short.
                      Shape{8192, 8, true}, Shape{20'001, 3, false}, Shape{20'001, 64, true},
                      // Runs of the most, more runs than threads.
                      Shape{300'007, 8, false}, Shape{300'007, 2, true}));

TEST(RowSortJobs, TheFewItemsAreKeyedWithoutJobs) {
  const std::vector<std::string> names = TyingNames(1000, 3);
  InlineJobs here(8);
  StableTextKeyOrder(
      names.size(), [&](std::size_t i) { return std::string_view(names[i]); }, SortKeyElsewhere(),
      here, false);
  EXPECT_EQ(here.posted, 0);
}

// The key maker the failing one stands on, read on the test's thread.
SortKeyMaker built_in_key = nullptr;

TEST(RowSortJobs, AKeyThatFailsOnAThreadFailsTheSortOnTheCaller) {
  const std::vector<std::string> names = TyingNames(50'000, 5);
  built_in_key = SortKeyElsewhere();
  const SortKeyMaker failing = [](std::string_view s) -> std::string {
    if (s == "bb") throw std::runtime_error("no key");
    return built_in_key(s);
  };
  RowSortJobs threads;
  EXPECT_THROW(StableTextKeyOrder(
                   names.size(), [&](std::size_t i) { return std::string_view(names[i]); }, failing,
                   threads, false),
               std::runtime_error);
}

}  // namespace
}  // namespace dv::test
