#pragma once
// How far a listing has got and whether it goes on: the window is kept alive
// while a listing runs, and once it runs longer than a moment the list's
// note tells the entries read so far; a person's request to stop ends it
// early (the rows read stay, and the note says it was cut short), and a
// search that got no answer in time fails it.

#include <cstdint>

#include "platform/system/Waiting.h"

namespace dv {

class TCustomListView;

class ListingProgress {
 public:
  explicit ListingProgress(TCustomListView& list);
  // Leaves the note that the listing was cut short, or none.
  ~ListingProgress();
  ListingProgress(const ListingProgress&) = delete;
  ListingProgress& operator=(const ListingProgress&) = delete;

  // One more entry became a row; false when the listing is to stop here.
  bool Read();
  // A search started or moved on with result (0 or the error code): false
  // when the listing is to stop; raises EInOutError for a search that gave
  // no answer within the time limit. Any other code only ends that search.
  bool Goes(int result);
  bool CutShort() const { return cut_short_; }
  std::uint64_t Entries() const { return entries_; }

 private:
  void Tell();

  BusyScope busy_;
  TCustomListView& list_;
  std::uint64_t entries_ = 0;
  BusyClock::time_point told_{};
  bool cut_short_ = false;
};

}  // namespace dv
