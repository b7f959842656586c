#include "filelist/ListingProgress.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "filelist/EntryText.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/ListView.h"
#include "platform/system/RunTime.h"

namespace dv {
namespace {

// The least time between two showings of the rows so far; how many times
// its cost the time since the last one must be at least (the listing then
// spends at most about a ninth of its time on them); and the least a
// showing is taken to cost per row (the window's layout included).
constexpr std::chrono::milliseconds kShowRowsEvery{250};
constexpr int kShowCostFactor = 8;
constexpr std::chrono::nanoseconds kShowCostPerRow{500};
// Checks of the time closer than this make the stride between them grow, up
// to kLongestStride entries.
constexpr std::chrono::microseconds kCheckEvery{500};
constexpr int kLongestStride = 64;

std::string CountText(std::uint64_t entries) {
  return LabelText(static_cast<float>(entries), 13) + (entries == 1 ? " entry" : " entries");
}

std::string CutShortText(std::uint64_t entries, std::uint32_t failure) {
  std::string text = "Listing cut short: " + CountText(entries) + " read";
  if (failure != 0) text += ". " + SysErrorMessage(failure);
  return text;
}

}  // namespace

ListingProgress::ListingProgress(TCustomListView& list)
    : list_(list), cost_per_row_(kShowCostPerRow) {
  list_.SetNote({});
}

ListingProgress::~ListingProgress() {
  try {
    list_.SetNote(cut_short_ || failure_ != 0 ? CutShortText(entries_, failure_) : "");
  } catch (...) {
    // The note only informs; the listing's own outcome stands.
  }
}

bool ListingProgress::Read() {
  ++entries_;
  if (--until_check_ == 0) Check();
  if (!StopRequested()) return true;
  cut_short_ = true;
  return false;
}

void ListingProgress::Check() {
  const auto now = BusyClock::now();
  // Entries of a local disk come far faster than anything here needs the
  // time, and reading the clock would cost more than a row: the stride
  // grows while checks come close together and falls back to every entry
  // at once when they do not, so a slow folder is checked at each entry.
  stride_ = now - checked_at_ < kCheckEvery ? std::min(2 * stride_, kLongestStride) : 1;
  checked_at_ = now;
  until_check_ = stride_;
  if (BusyLong() && now - told_ >= kBusyTurn) {
    told_ = now;
    Tell();
  }
  ShowRows();
  KeepAlive();
}

void ListingProgress::ShowRows() {
  // Only a list on view shows them, and only once the listing counts as
  // long (a fast one is over before they would help).
  if (!BusyLong() || !list_.Showing()) return;
  const auto start = BusyClock::now();
  const auto since = shown_at_ == BusyClock::time_point{} ? BusyFor() : start - shown_at_;
  // A folder read fast is soon over: its rows wait for the end, while
  // those of a slow one come into view as they are read.
  const auto rows = static_cast<std::int64_t>(list_.Items().Count());
  if (since < kShowRowsEvery || kShowCostFactor * rows * cost_per_row_ > since) return;
  list_.Items().ShowSoFar();
  shown_at_ = BusyClock::now();
  // The window's own part comes in its next turn; the estimate stands for
  // it as the least cost per row.
  if (rows > 0)
    cost_per_row_ = std::max<BusyClock::duration>(kShowCostPerRow, (shown_at_ - start) / rows);
}

bool ListingProgress::Ends(int result) {
  const auto code = static_cast<std::uint32_t>(result);
  if (!Goes(result)) return false;
  // The rows read stay and the next pattern is searched all the same; the
  // note tells that this search ended early, and why.
  if (code != ERROR_SUCCESS && code != ERROR_NO_MORE_FILES) failure_ = code;
  return true;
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
