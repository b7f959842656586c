#pragma once
// How far a listing has got and whether it goes on: the window is kept alive
// while a listing runs and shows the rows read so far, and once it runs
// longer than a moment the list's note tells the entries read so far; a
// person's request to stop ends it early (the rows read stay, and the note
// says it was cut short), a search that the disk ends with an error ends it
// too (the note also says why), and a search that got no answer in time
// fails it.

#include <cstdint>

#include "platform/system/Busy.h"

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
  // A search started with result (0 or the error code): false when the
  // listing is to stop; raises EInOutError for a search that gave no answer
  // within the time limit. Any other code only ends that search.
  bool Goes(int result);
  // A search that had delivered entries ended with result (its code): as
  // Goes, and a failure other than the end of the folder leaves the note
  // that the listing was cut short, for the reason the code gives.
  bool Ends(int result);
  std::uint64_t Entries() const { return entries_; }

 private:
  // The time-bound steps of Read, once every stride_ entries.
  void Check();
  void Tell();
  // Lets the window show the rows so far, now and then: often enough to
  // follow a slow folder, seldom enough that sorting them on the way costs
  // a fast listing little (a folder read very fast shows them at its end).
  void ShowRows();

  BusyScope busy_;
  TCustomListView& list_;
  std::uint64_t entries_ = 0;
  int stride_ = 1;
  int until_check_ = 1;
  BusyClock::time_point checked_at_{};
  BusyClock::time_point told_{};
  // The last showing of the rows so far, and its cost per row.
  BusyClock::time_point shown_at_{};
  BusyClock::duration cost_per_row_;
  bool cut_short_ = false;
  // The failure that ended a search early (0: none).
  std::uint32_t failure_ = 0;
};

}  // namespace dv
