/*
 * Counts the entries a listing reads and decides whether it goes on: AddRows hands search results
 * to Goes and reports rows to Read, and a stop seen by either sets cut_short_, which selects the
 * destructor's closing note.
 */
#include "filelist/ListingProgress.h"

#include <string>

#include "filelist/EntryText.h"
#include "platform/controls/ListView.h"
#include "platform/model/Exceptions.h"

namespace dv {
namespace {

std::string CountText(std::uint64_t entries) {
  return LabelText(static_cast<float>(entries), 13) + (entries == 1 ? " entry" : " entries");
}

}  // namespace

ListingProgress::ListingProgress(TCustomListView& list) : list_(list) { list_.SetNote({}); }

ListingProgress::~ListingProgress() {
  // An exception leaving a destructor would end the program.
  try {
    list_.SetNote(cut_short_ ? "Listing cut short: " + CountText(entries_) + " read" : "");
  } catch (...) {
    // The note only informs; the listing's own outcome stands.
  }
}

bool ListingProgress::Read() {
  ++entries_;
  if (BusyLong()) {
    const auto now = BusyClock::now();
    // At most one note per kBusyTurn.
    if (now - told_ >= kBusyTurn) {
      told_ = now;
      Tell();
    }
  }
  KeepAlive();
  if (!StopRequested()) return true;
  cut_short_ = true;
  return false;
}

bool ListingProgress::Goes(int result) {
  // Tested first, so a timeout fails the listing even when a stop was requested.
  if (result == static_cast<int>(ERROR_SEM_TIMEOUT)) throw EInOutError(ERROR_SEM_TIMEOUT);
  if (result == static_cast<int>(ERROR_OPERATION_ABORTED) || StopRequested()) {
    cut_short_ = true;
    return false;
  }
  return true;
}

void ListingProgress::Tell() { list_.SetNote("Reading the folder: " + CountText(entries_)); }

}  // namespace dv
