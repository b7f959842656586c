#include "platform/text/RowSort.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <numeric>

#include "platform/text/Locale.h"

namespace dv {
namespace {

// The order of texts as ranks: equal ranks for texts that compare equal, a
// higher rank for a later text.
struct TextRanks {
  std::vector<std::uint32_t> rank;  // per text; empty when the texts are too varied
  std::uint32_t top = 0;            // the highest rank
  bool ascending = false;           // the texts stand in ascending order already
  bool descending = false;          // ... in descending order
};

// Texts already in order (as the rows stand right after a listing, or after a
// sort by the same column): the rank of each one's run of equal texts.
TextRanks PresortedRanks(const std::vector<std::string_view>& texts) {
  TextRanks r;
  r.ascending = r.descending = true;
  r.rank.assign(texts.size(), 0);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    const int c = CompareStr(texts[i - 1], texts[i]);
    if (c < 0) r.descending = false;
    if (c > 0) r.ascending = false;
    if (!r.ascending && !r.descending) return {};
    r.rank[i] = r.rank[i - 1] + (c != 0 ? 1 : 0);
  }
  r.top = r.rank.empty() ? 0 : r.rank.back();
  if (r.descending && !r.ascending)
    for (std::uint32_t& rank : r.rank) rank = r.top - rank;
  return r;
}

std::uint64_t HashText(std::string_view s) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = s.size() * kMul;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  }
  if (i < s.size()) {
    std::uint64_t w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ w) * kMul;
  }
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  return h ^ (h >> 32);
}

// Ids for different texts by their bytes (open addressing, at most half full).
class TextIds {
 public:
  // The id of the same bytes seen before, else the next new id.
  std::uint32_t Of(std::string_view text) {
    std::size_t s = HashText(text) & mask_;
    for (; slots_[s] != 0; s = (s + 1) & mask_)
      if (texts_[slots_[s] - 1] == text) return slots_[s] - 1;
    const auto id = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(text);
    slots_[s] = id + 1;
    if (texts_.size() * 2 > slots_.size()) Grow();
    return id;
  }
  const std::vector<std::string_view>& Texts() const { return texts_; }

 private:
  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    mask_ = slots_.size() - 1;
    for (std::uint32_t id = 0; id < texts_.size(); ++id) {
      std::size_t s = HashText(texts_[id]) & mask_;
      while (slots_[s] != 0) s = (s + 1) & mask_;
      slots_[s] = id + 1;
    }
  }

  std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(64, 0);  // id + 1; 0: free
  std::size_t mask_ = 63;
  std::vector<std::string_view> texts_;
};

// Texts with few different ones (sizes, types, dates, attributes): one sort
// key per different text ranks all that show it. Gives up early on texts that
// hardly repeat (names), which are cheaper keyed one by one.
TextRanks DistinctTextRanks(const std::vector<std::string_view>& texts) {
  const std::size_t limit = texts.size() / 4 + 16;
  TextIds ids;
  TextRanks r;
  r.rank.resize(texts.size());
  std::uint32_t id = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Runs of one text are common (the rows of one folder, one date).
    if (i == 0 || texts[i] != texts[i - 1]) {
      id = ids.Of(texts[i]);
      if (id >= limit || id >= i / 2 + 64) return {};
    }
    r.rank[i] = id;
  }
  const std::vector<std::string_view>& distinct = ids.Texts();
  std::vector<std::string> keys(distinct.size());
  for (std::size_t k = 0; k < distinct.size(); ++k) keys[k] = SortKey(distinct[k]);
  std::vector<std::uint32_t> by_key(keys.size());
  std::iota(by_key.begin(), by_key.end(), 0u);
  std::sort(by_key.begin(), by_key.end(),
            [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  // Texts that compare equal have equal sort keys, and so one rank.
  std::vector<std::uint32_t> rank_of(keys.size());
  for (std::size_t k = 0; k < by_key.size(); ++k) {
    if (k > 0 && keys[by_key[k]] != keys[by_key[k - 1]]) ++r.top;
    rank_of[by_key[k]] = r.top;
  }
  for (std::uint32_t& rank : r.rank) rank = rank_of[rank];
  return r;
}

// A stable counting sort by rank.
std::vector<std::uint32_t> OrderByRanks(const TextRanks& r, bool descending) {
  const auto place = [&](std::uint32_t rank) { return descending ? r.top - rank : rank; };
  std::vector<std::uint32_t> next(static_cast<std::size_t>(r.top) + 2, 0);
  for (const std::uint32_t rank : r.rank) ++next[place(rank) + 1];
  std::partial_sum(next.begin(), next.end(), next.begin());
  std::vector<std::uint32_t> order(r.rank.size());
  for (std::size_t i = 0; i < r.rank.size(); ++i)
    order[next[place(r.rank[i])]++] = static_cast<std::uint32_t>(i);
  return order;
}

// Keys made or merged between two pauses.
constexpr std::size_t kPauseKeys = 4096;

void PutNumber(std::string& out, std::size_t n) {
  for (; n >= 0x80; n >>= 7) out.push_back(static_cast<char>((n & 0x7F) | 0x80));
  out.push_back(static_cast<char>(n));
}

std::size_t GetNumber(const std::string& in, std::size_t& pos) {
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<unsigned char>(in[pos++]);
    n |= static_cast<std::size_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return n;
  }
}

// Sorted keys packed one after another, each as the lengths of the start and
// of the end it shares with the key before it (a folder's names often differ
// in a few characters in their middle), then the bytes between.
void PackKey(std::string& packed, std::string_view before, std::string_view key) {
  std::size_t start = 0;
  const std::size_t most = std::min(before.size(), key.size());
  while (start < most && before[start] == key[start]) ++start;
  std::size_t end = 0;
  while (end < most - start && before[before.size() - 1 - end] == key[key.size() - 1 - end]) ++end;
  PutNumber(packed, start);
  PutNumber(packed, end);
  PutNumber(packed, key.size() - start - end);
  packed.append(key.substr(start, key.size() - start - end));
}

// Reads packed keys one after another.
class PackedKeys {
 public:
  explicit PackedKeys(const std::string& packed) : packed_(&packed) {}
  // The key read last.
  const std::string& Key() const { return key_; }
  void Next() {
    const std::size_t start = GetNumber(*packed_, pos_);
    const std::size_t end = GetNumber(*packed_, pos_);
    const std::size_t middle = GetNumber(*packed_, pos_);
    next_.assign(key_, 0, start);
    next_.append(*packed_, pos_, middle);
    next_.append(key_, key_.size() - end, end);
    pos_ += middle;
    key_.swap(next_);
  }

 private:
  const std::string* packed_;
  std::size_t pos_ = 0;
  std::string key_, next_;
};

// The sorted runs (of run_size items each, the last one maybe shorter, with
// their keys packed) merged by their first keys; an earlier run goes first on
// equal keys, which keeps the order stable. runs, when given, holds each
// run's items in order; else the items stand in their runs' order.
std::vector<std::uint32_t> MergeRuns(std::size_t count, std::size_t run_size,
                                     std::vector<std::string>& packed,
                                     const std::vector<std::uint32_t>* runs, bool descending,
                                     const std::function<void()>& pause) {
  struct Head {
    PackedKeys keys;
    std::size_t at, end;
  };
  std::vector<Head> heads;
  for (std::size_t r = 0; r < packed.size(); ++r) {
    heads.push_back({PackedKeys(packed[r]), r * run_size, std::min(count, (r + 1) * run_size)});
    heads.back().keys.Next();
  }
  const auto later = [&heads, descending](std::size_t a, std::size_t b) {
    const int c = heads[a].keys.Key().compare(heads[b].keys.Key());
    if (c != 0) return descending ? c < 0 : c > 0;
    return a > b;
  };
  std::vector<std::size_t> heap(heads.size());
  std::iota(heap.begin(), heap.end(), std::size_t{0});
  std::make_heap(heap.begin(), heap.end(), later);
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::pop_heap(heap.begin(), heap.end(), later);
    Head& head = heads[heap.back()];
    order[i] = runs == nullptr ? static_cast<std::uint32_t>(head.at) : (*runs)[head.at];
    if (++head.at < head.end) {
      head.keys.Next();
      std::push_heap(heap.begin(), heap.end(), later);
    } else {
      std::string().swap(packed[heap.back()]);
      heap.pop_back();
    }
    if (pause && i % kPauseKeys == kPauseKeys - 1) pause();
  }
  return order;
}

}  // namespace

std::vector<std::uint32_t> StableKeyOrder(std::size_t count,
                                          const std::function<std::string(std::size_t)>& key,
                                          bool descending, const std::function<void()>& pause,
                                          const RunPlacer& place) {
  const bool merged = count > kKeyRun;
  // Each run sorted on its own: runs[s..e) holds its items in order, unless
  // the caller placed them.
  std::vector<std::uint32_t> runs(place ? 0 : count);
  std::vector<std::string> packed;
  for (std::size_t s = 0; s < count; s += kKeyRun) {
    const std::size_t e = std::min(count, s + kKeyRun);
    SortKeyTable keys;
    keys.Reserve(e - s);
    for (std::size_t i = s; i < e; ++i) {
      keys.Add(key(i));
      if (pause && i % kPauseKeys == kPauseKeys - 1) pause();
    }
    const std::vector<std::uint32_t> run =
        keys.StableOrder(descending, pause, merged ? &packed.emplace_back() : nullptr);
    if (place)
      place(s, run);
    else
      for (std::size_t j = 0; j < run.size(); ++j)
        runs[s + j] = static_cast<std::uint32_t>(s + run[j]);
  }
  if (!merged) {
    if (!place) return runs;
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    return order;
  }

  return MergeRuns(count, kKeyRun, packed, place ? nullptr : &runs, descending, pause);
}

std::vector<std::uint32_t> StableTextKeyOrder(
    std::size_t count, const std::function<std::string_view(std::size_t)>& text,
    std::string (*make)(std::string_view), SortJobs& jobs, bool descending,
    const std::function<void()>& pause, const RunPlacer& place) {
  // A run for each job that may run at once, small enough that the runs
  // keyed at the same time take a few megabytes, and large enough to be
  // worth a job; fewer items are keyed here.
  constexpr std::size_t kFewestPerJob = 4096, kMostPerJob = 16 * 1024;
  const std::size_t width = std::max(1u, jobs.Width());
  if (width == 1 || count < 2 * kFewestPerJob)
    return StableKeyOrder(
        count, [&](std::size_t i) { return make(text(i)); }, descending, pause, place);
  const std::size_t run_size = std::clamp((count + width - 1) / width, kFewestPerJob, kMostPerJob);

  // Each run's texts copied for its job, which hands back the run's order
  // and its keys packed; the job's slot is its own.
  struct Run {
    std::string bytes;
    std::vector<std::uint32_t> ends;  // of each text in bytes
    std::vector<std::uint32_t> order;
    std::string packed;
    std::exception_ptr failed;
    std::atomic<bool> done{false};  // the job has ended: the rest is the caller's
  };
  const std::size_t run_count = (count + run_size - 1) / run_size;
  const auto runs = std::make_shared<std::vector<Run>>(run_count);
  std::vector<std::uint32_t> in_runs(place ? 0 : count);
  std::vector<std::string> packed(run_count);
  // The runs whose jobs have ended are placed as soon as the caller sees
  // them, in turn.
  std::size_t taken = 0;
  const auto take_ended = [&] {
    for (; taken < run_count && (*runs)[taken].done.load(std::memory_order_acquire); ++taken) {
      Run& run = (*runs)[taken];
      if (run.failed) std::rethrow_exception(run.failed);
      const std::size_t s = taken * run_size;
      if (place)
        place(s, run.order);
      else
        for (std::size_t j = 0; j < run.order.size(); ++j)
          in_runs[s + j] = static_cast<std::uint32_t>(s + run.order[j]);
      std::vector<std::uint32_t>().swap(run.order);
      packed[taken].swap(run.packed);
    }
  };
  for (std::size_t r = 0; r < run_count; ++r) {
    const std::size_t s = r * run_size, e = std::min(count, s + run_size);
    // Only a few runs' texts and keys are held at once.
    jobs.WaitBelow(static_cast<unsigned>(width));
    take_ended();
    Run& run = (*runs)[r];
    run.ends.reserve(e - s);
    for (std::size_t i = s; i < e; ++i) {
      run.bytes.append(text(i));
      run.ends.push_back(static_cast<std::uint32_t>(run.bytes.size()));
      if (pause && i % kPauseKeys == kPauseKeys - 1) pause();
    }
    jobs.Post([runs, r, make, descending] {
      Run& own = (*runs)[r];
      try {
        SortKeyTable keys;
        keys.Reserve(own.ends.size());
        std::uint32_t begin = 0;
        for (const std::uint32_t end : own.ends) {
          keys.Add(make(std::string_view(own.bytes).substr(begin, end - begin)));
          begin = end;
        }
        std::string().swap(own.bytes);
        std::vector<std::uint32_t>().swap(own.ends);
        own.order = keys.StableOrder(descending, {}, &own.packed);
      } catch (...) {
        own.failed = std::current_exception();
      }
      own.done.store(true, std::memory_order_release);
    });
  }
  jobs.Finish();
  take_ended();
  return MergeRuns(count, run_size, packed, place ? nullptr : &in_runs, descending, pause);
}

std::vector<std::uint32_t> StableTextOrder(const std::vector<std::string_view>& texts,
                                           bool descending) {
  if (texts.empty()) return {};
  TextRanks r = PresortedRanks(texts);
  if (r.rank.empty()) r = DistinctTextRanks(texts);
  if (r.rank.empty())
    return StableKeyOrder(
        texts.size(), [&texts](std::size_t i) { return SortKey(texts[i]); }, descending);
  if (descending ? r.descending : r.ascending) {
    std::vector<std::uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    return order;
  }
  return OrderByRanks(r, descending);
}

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

std::vector<std::uint32_t> SortKeyTable::StableOrder(bool descending,
                                                     const std::function<void()>& pause,
                                                     std::string* packed) {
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
  auto before = [&](const Ref& a, const Ref& b) {
    const int c = compare(a, b);
    return c != 0 ? (descending ? c > 0 : c < 0) : a.position < b.position;
  };
  if (!pause || refs_.size() < kPausedSort) {
    std::stable_sort(refs_.begin(), refs_.end(), before);
  } else {
    // Runs sorted one at a time, then merged pass by pass: a pause fits
    // between any two steps.
    const std::size_t n = refs_.size();
    auto at = [](std::vector<Ref>& v, std::size_t i) {
      return v.begin() + static_cast<std::ptrdiff_t>(i);
    };
    for (std::size_t i = 0; i < n; i += kPauseRun) {
      std::stable_sort(at(refs_, i), at(refs_, std::min(n, i + kPauseRun)), before);
      pause();
    }
    // A merge pauses after every kPauseRun keys it places, so the last
    // passes (two halves of the whole table) are no longer stretches.
    std::vector<Ref> merged(n);
    for (std::size_t width = kPauseRun; width < n; width *= 2) {
      for (std::size_t i = 0; i < n; i += 2 * width) {
        const std::size_t mid = std::min(n, i + width), end = std::min(n, i + 2 * width);
        std::size_t left = i, right = mid, out = i;
        while (left < mid && right < end) {
          const std::size_t stop = std::min(end, out + kPauseRun);
          for (; out < stop && left < mid && right < end; ++out)
            merged[out] = before(refs_[right], refs_[left]) ? refs_[right++] : refs_[left++];
          pause();
        }
        std::copy(at(refs_, left), at(refs_, mid), at(merged, out));
        std::copy(at(refs_, right), at(refs_, end), at(merged, out + (mid - left)));
      }
      refs_.swap(merged);
    }
  }
  std::vector<std::uint32_t> order(refs_.size());
  for (std::size_t i = 0; i < refs_.size(); ++i) order[i] = refs_[i].position;
  if (packed != nullptr) {
    std::string before, key;
    for (const Ref& ref : refs_) {
      key.clear();
      if (ref.length > 8) {
        key.assign(ref.bytes, ref.length);
      } else {
        for (std::uint32_t b = 0; b < ref.length; ++b)
          key.push_back(static_cast<char>(ref.head >> (56 - 8 * b)));
      }
      PackKey(*packed, before, key);
      before.swap(key);
    }
    packed->shrink_to_fit();
  }
  std::vector<Ref>().swap(refs_);
  blocks_.clear();
  block_used_ = kBlock;
  return order;
}

}  // namespace dv
