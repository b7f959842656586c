// ListingProgress: whether a listing goes on after each entry and each
// search, and the note it leaves on the list: how far a long listing has
// got, that it was cut short by a person or by the disk and why, nothing
// for a listing that ran to its end.
#include "filelist/ListingProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/base/Exceptions.h"
#include "platform/controls/ListView.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

using namespace std::chrono_literals;

class ListingProgressTest : public testing::Test {
 protected:
  TCustomListView list{nullptr};
};

struct EndCase {
  std::uint32_t code;
  bool goes;
  const char* note;
};

class ListingProgressEnds : public ListingProgressTest,
                            public testing::WithParamInterface<EndCase> {};

TEST_P(ListingProgressEnds, WithTheNoteItsSearchsEndCalledFor) {
  const EndCase& c = GetParam();
  {
    ListingProgress progress(list);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(progress.Read());
    EXPECT_EQ(progress.Ends(static_cast<int>(c.code)), c.goes) << c.code;
    EXPECT_EQ(progress.Entries(), 3u);
  }
  EXPECT_EQ(list.Note(), c.note) << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListingProgressEnds,
    testing::Values(EndCase{ERROR_NO_MORE_FILES, true, ""}, EndCase{ERROR_SUCCESS, true, ""},
                    EndCase{ERROR_ACCESS_DENIED, true,
                            "Listing cut short: 3 entries read. Access is denied."},
                    EndCase{ERROR_OPERATION_ABORTED, false, "Listing cut short: 3 entries read"}));

TEST_F(ListingProgressTest, ASearchWithoutAnAnswerInTimeFailsTheListing) {
  ListingProgress progress(list);
  EXPECT_TRUE(progress.Goes(ERROR_SUCCESS));
  EXPECT_TRUE(progress.Goes(ERROR_FILE_NOT_FOUND));  // only that search ends
  try {
    progress.Goes(ERROR_SEM_TIMEOUT);
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ERROR_SEM_TIMEOUT);
  }
}

TEST_F(ListingProgressTest, APersonsStopEndsTheListingAndKeepsTheCount) {
  {
    ListingProgress progress(list);
    ASSERT_TRUE(progress.Read());
    RequestStop();  // inside the listing's own long work
    EXPECT_FALSE(progress.Read());
    EXPECT_FALSE(progress.Goes(ERROR_SUCCESS));
  }
  EXPECT_EQ(list.Note(), "Listing cut short: 2 entries read");
  // The next listing starts afresh and leaves no note when it runs through.
  {
    ListingProgress progress(list);
    EXPECT_TRUE(progress.Read());
    EXPECT_EQ(list.Note(), "");
  }
  EXPECT_EQ(list.Note(), "");
}

TEST_F(ListingProgressTest, ALongListingTellsTheEntriesReadSoFar) {
  ListingProgress progress(list);
  ASSERT_TRUE(progress.Read());
  EXPECT_EQ(list.Note(), "");  // not long yet
  std::this_thread::sleep_for(kBusyDelay + 50ms);
  ASSERT_TRUE(BusyLong());
  ASSERT_TRUE(progress.Read());
  EXPECT_EQ(list.Note(), "Reading the folder: 2 entries");
}

}  // namespace
}  // namespace dv
