#pragma once
// Stable sorts for the rows of a list: one by texts in CompareStr order and one
// by ready byte keys (the fast paths for many rows), and guarded ones for any
// compare routine.
//
// The guarded routines stay in bounds and keep every element whatever the
// routine answers, even when it is no consistent order. They take an int
// routine (< 0: first goes first, > 0: second goes first) and never move an
// element past an equal one. A routine that throws leaves the vector with
// elements lost or doubled, so they are run on a scratch copy.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

// Byte keys, stored in large blocks (no copy as the table grows); StableOrder
// gives the permutation that sorts them.
class SortKeyTable {
 public:
  void Reserve(std::size_t keys) { refs_.reserve(keys); }
  void Add(std::string_view key);
  std::size_t Size() const { return refs_.size(); }
  // order[i] = the position (in Add order) of the key that goes to place i:
  // plain byte order (shorter first), descending when asked; equal keys keep
  // their Add order either way. Uses the table up (it is empty afterwards).
  // pause, when given, is called now and then while a long sort runs; packed,
  // when given, gets the keys in that order, each as the lengths of the start
  // and of the end it shares with the key before it and the bytes between
  // (the three lengths as base-128 numbers, then the bytes).
  std::vector<std::uint32_t> StableOrder(bool descending, const std::function<void()>& pause = {},
                                         std::string* packed = nullptr);

 private:
  struct Ref {
    std::uint64_t head;  // the first 8 bytes, big-endian, zero-padded
    const char* bytes;
    std::uint32_t length;
    std::uint32_t position;
  };
  static constexpr std::size_t kBlock = 64 * 1024;
  // Keys sorted between two pauses, and the fewest keys sorted with pauses
  // (fewer take less than a turn's worth of time).
  static constexpr std::size_t kPauseRun = 64 * 1024;
  static constexpr std::size_t kPausedSort = 4 * kPauseRun;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_used_ = kBlock;  // bytes used in the last block
  std::vector<Ref> refs_;
};

// Items keyed and sorted a run at a time: a run's keys take a few megabytes.
inline constexpr std::size_t kKeyRun = 128 * 1024;

// The permutation that sorts count items stably by their keys (key(i): the
// key of item i, such as SortKey of a text; plain byte order decides, shorter
// first), descending when asked: order[i] = the index of the item that goes
// to place i. Keyed a run of kKeyRun items at a time, so that a million keys
// need not fit in memory beside what they belong to: only one run's keys are
// held whole, the sorted runs' packed (each key as what it shares with the
// one before and the rest) until the runs are merged.
// place, when given, is told each run's order as soon as it is known
// (run[j] = the item, counted from first, that goes to place first + j) and
// puts the run's items in that order itself; the result then counts the
// items where they stand afterwards. pause as in SortKeyTable::StableOrder.
using RunPlacer = std::function<void(std::size_t first, const std::vector<std::uint32_t>& run)>;
std::vector<std::uint32_t> StableKeyOrder(std::size_t count,
                                          const std::function<std::string(std::size_t)>& key,
                                          bool descending, const std::function<void()>& pause = {},
                                          const RunPlacer& place = {});

// Where a sort's independent jobs run: Post may start a job on another
// thread (a job touches only what it owns); Finish returns once every job
// posted has ended.
class SortJobs {
 public:
  virtual ~SortJobs() = default;
  virtual void Post(std::function<void()> job) = 0;
  virtual void Finish() = 0;
  // Returns once fewer than most jobs posted are still to end.
  virtual void WaitBelow(unsigned most) = 0;
  // How many jobs may run at once.
  virtual unsigned Width() const = 0;
};

// StableKeyOrder with the keys made by make (a function of immutable data,
// such as SortKeyElsewhere gives) from text(i), the text of item i, and each
// run keyed and sorted as a job of jobs: text is read, and place and pause
// are called, on the calling thread only, which copies each run's texts for
// its job. The same result as StableKeyOrder with key(i) = make(text(i)).
std::vector<std::uint32_t> StableTextKeyOrder(
    std::size_t count, const std::function<std::string_view(std::size_t)>& text,
    std::string (*make)(std::string_view), SortJobs& jobs, bool descending,
    const std::function<void()>& pause = {}, const RunPlacer& place = {});

// The permutation that sorts texts stably by CompareStr: order[i] = the index
// of the text that goes to place i; texts that compare equal keep their order,
// descending as well as ascending. Texts that repeat (sizes, types, dates) get
// one sort key per different text; texts already in order none at all.
std::vector<std::uint32_t> StableTextOrder(const std::vector<std::string_view>& texts,
                                           bool descending);

// First q in [lo, hi) with cmp(x, v[q]) < 0 (hi if none): x goes before v[q].
template <class T, class Cmp>
std::size_t GuardedUpperBound(const std::vector<T>& v, std::size_t lo, std::size_t hi, const T& x,
                              Cmp&& cmp) {
  while (lo < hi) {
    const std::size_t m = lo + (hi - lo) / 2;
    if (cmp(x, v[m]) < 0)
      hi = m;
    else
      lo = m + 1;
  }
  return lo;
}

// First q in [lo, hi) with cmp(v[q], x) >= 0 (hi if none).
template <class T, class Cmp>
std::size_t GuardedLowerBound(const std::vector<T>& v, std::size_t lo, std::size_t hi, const T& x,
                              Cmp&& cmp) {
  while (lo < hi) {
    const std::size_t m = lo + (hi - lo) / 2;
    if (cmp(v[m], x) < 0)
      lo = m + 1;
    else
      hi = m;
  }
  return lo;
}

// Merges the sorted runs [lo, mid) and [mid, hi) of v through buf.
template <class T, class Cmp>
void GuardedMerge(std::vector<T>& v, std::size_t lo, std::size_t mid, std::size_t hi,
                  std::vector<T>& buf, Cmp&& cmp) {
  buf.clear();
  std::size_t i = lo, j = mid;
  while (i < mid && j < hi) buf.push_back(cmp(v[i], v[j]) > 0 ? v[j++] : v[i++]);
  while (i < mid) buf.push_back(v[i++]);
  while (j < hi) buf.push_back(v[j++]);
  std::copy(buf.begin(), buf.end(), v.begin() + static_cast<std::ptrdiff_t>(lo));
}

// Stable merge sort of v[lo, hi): short runs by insertion, then merges.
template <class T, class Cmp>
void GuardedStableSort(std::vector<T>& v, std::size_t lo, std::size_t hi, Cmp&& cmp) {
  if (hi - lo < 2) return;
  constexpr std::size_t kRun = 16;
  for (std::size_t s = lo; s < hi; s += kRun) {
    const std::size_t e = std::min(s + kRun, hi);
    for (std::size_t i = s + 1; i < e; ++i) {
      T x = v[i];
      std::size_t j = i;
      while (j > s && cmp(v[j - 1], x) > 0) {
        v[j] = v[j - 1];
        --j;
      }
      v[j] = x;
    }
  }
  std::vector<T> buf;
  buf.reserve(hi - lo);
  for (std::size_t width = kRun; width < hi - lo; width *= 2) {
    for (std::size_t s = lo; s + width < hi; s += 2 * width)
      GuardedMerge(v, s, s + width, std::min(s + 2 * width, hi), buf, cmp);
  }
}

}  // namespace dv
