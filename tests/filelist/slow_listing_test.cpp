// Listings of slow and dead folders: progress while they run long, a stop
// that cuts them short, and a search without an answer that fails them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "file_list_fixture.h"
#include "platform/base/Exceptions.h"
#include "platform/busy_turns.h"
#include "platform/system/Waiting.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

constexpr int kFiles = 60;

class SlowListingTest : public FileListTest {
 protected:
  SlowListingTest() {
    for (int i = 0; i < kFiles; ++i)
      fs.AddFile("C:\\DATA\\F" + std::to_string(100 + i) + ".TXT", 10);
    fs.SetTimeLimit(50ms);
  }
};

TEST_F(SlowListingTest, ALongListingTellsHowFarItHasGotAndThenNothing) {
  auto list = ListedList(TFileType{ftNormal});
  fs.SetLatency(8ms);  // about half a second in all
  std::vector<std::string> notes;
  bool told_early = false;
  BusyTurns turns([&](int) {
    notes.push_back(list->Note());
    if (!BusyLong() && !notes.back().empty()) told_early = true;
  });
  list->UpdateFileList();
  EXPECT_EQ(list->Items().Count(), kFiles);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "60", "600"}));
  ASSERT_FALSE(notes.empty());
  // The window gets its turns before the listing tells anything, and nothing
  // is told before the moment has passed; then the entries read so far.
  EXPECT_TRUE(notes.front().empty()) << notes.front();
  EXPECT_FALSE(told_early);
  EXPECT_NE(notes.back().find("Reading the folder: "), std::string::npos) << notes.back();
  EXPECT_EQ(notes.back().find(" 0 "), std::string::npos);
  EXPECT_TRUE(list->Note().empty());
  EXPECT_EQ(turns.ended, 1);
  EXPECT_EQ(CountOf("cursor:0"), 1u);
}

TEST_F(SlowListingTest, AStopCutsTheListingShortAndKeepsWhatWasRead) {
  auto list = ListedList(TFileType{ftNormal});
  fs.SetLatency(8ms);
  BusyTurns turns([](int turn) {
    if (turn == 2) RequestStop();
  });
  list->UpdateFileList();
  const int rows = list->Items().Count();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kFiles);
  // Counted as far as it got, and said so.
  EXPECT_EQ(files.Caption(), std::to_string(rows));
  EXPECT_EQ(bytes.Caption(), std::to_string(rows * 10));
  EXPECT_EQ(list->Note(), "Listing cut short: " + std::to_string(rows) + " entries read");
  EXPECT_EQ(fs.OpenSearches(), 0u);
  EXPECT_EQ(list->Items().UpdateCount(), 0);

  // The next listing is whole again and clears the note.
  fs.SetLatency(0ms);
  list->UpdateFileList();
  EXPECT_EQ(list->Items().Count(), kFiles);
  EXPECT_TRUE(list->Note().empty());
}

TEST_F(SlowListingTest, TheWindowIsShownTheRowsReadSoFarInOrderWhileTheListingRuns) {
  // Delivered against caption order, so that rows shown unsorted would show.
  for (int i = 0; i < kFiles; ++i) fs.AddFile("C:\\BACK\\B" + std::to_string(999 - i) + ".TXT", 1);
  auto list = ListedList(TFileType{ftNormal});
  fs.SetCurrentDirectory("C:\\BACK");
  list->ChangeDirectory("C:\\BACK");
  log.clear();
  fs.SetLatency(8ms);  // about half a second in all
  std::vector<int> shown;
  bool in_order = true;
  BusyTurns turns([&](int) {
    const int n = list->Items().Shown();
    shown.push_back(n);
    std::vector<std::string> captions;
    for (int i = 0; i < n; ++i) captions.push_back(list->Items().ShownItem(i)->Caption());
    in_order = in_order && std::is_sorted(captions.begin(), captions.end());
  });
  list->UpdateFileList();
  ASSERT_FALSE(shown.empty());
  // Nothing in the first moment, then rows well before the end, growing.
  EXPECT_EQ(shown.front(), 0);
  const int most = *std::max_element(shown.begin(), shown.end());
  EXPECT_GT(most, 0);
  EXPECT_LT(most, kFiles);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_TRUE(in_order);
  // The end shows them all, by the reset.
  EXPECT_EQ(list->Items().Shown(), 0);
  EXPECT_EQ(list->Items().Count(), kFiles);
  EXPECT_EQ(list->Items().Item(0)->Caption(), "B" + std::to_string(1000 - kFiles) + ".TXT");
  EXPECT_EQ(CountOf("list:ItemsReset"), 1u);
}

TEST_F(SlowListingTest, ASearchTheDiskEndsWithAnErrorKeepsItsRowsAndTheNoteSaysWhy) {
  struct Case {
    std::uint32_t error;
    const char* reason;
  };
  for (const Case c : {Case{ERROR_ACCESS_DENIED, "Access is denied."},
                       Case{ERROR_NOT_READY, "The device is not ready."}}) {
    auto list = ListedList(TFileType{ftNormal});
    fs.FailSearchAfter("C:\\DATA", 12, c.error);  // ".", ".." and ten files
    // The next pattern is still searched, as after the end of a folder.
    list->SetMask("*.*;F150.TXT");
    EXPECT_EQ(list->Items().Count(), 11) << c.error;
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "11", "110"}));
    EXPECT_EQ(list->Note(), std::string("Listing cut short: 11 entries read. ") + c.reason);
    EXPECT_EQ(CountOf("change:F150.TXT:0"), 1u);
    EXPECT_EQ(fs.OpenSearches(), 0u);
    // A whole listing takes the note away.
    fs.FailSearchAfter("C:\\DATA", 1000, c.error);
    list->SetMask("*.*");
    EXPECT_EQ(list->Items().Count(), kFiles);
    EXPECT_TRUE(list->Note().empty()) << list->Note();
  }
}

TEST_F(SlowListingTest, ASearchWithoutAnAnswerFailsTheListingWithTheSystemsText) {
  struct Case {
    std::size_t answered;  // entries of the folder's search before the silence
    int rows;              // rows that stay
  };
  for (const Case c : {Case{0, 0}, Case{4, 2}}) {  // ".", ".." and two files
    fs.AnswerAgain("C:\\DATA");
    auto list = ListedList(TFileType{ftNormal});
    fs.NeverAnswer("C:\\DATA", c.answered);
    try {
      list->UpdateFileList();
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), ERROR_SEM_TIMEOUT);
      EXPECT_EQ(e.Message(), "Network path not responding");
    }
    EXPECT_EQ(list->Items().Count(), c.rows) << c.answered;
    EXPECT_EQ(files.Caption(), std::to_string(c.rows));
    EXPECT_EQ(CountOf("cursor:0"), 1u);
    EXPECT_EQ(CountOf("change:F101.TXT:0"), 0u);  // no change for a failed listing
    EXPECT_EQ(fs.OpenSearches(), 0u);
    EXPECT_TRUE(list->Note().empty());
  }
}

TEST_F(SlowListingTest, AFailedPatternStopsTheListingButAnEmptyOneDoesNot) {
  fs.AddFolder("C:\\DEAD");
  fs.NeverAnswer("C:\\DEAD");
  auto list = ListedList(TFileType{ftNormal});
  list->SetMask("NONE*.*;F100.TXT");
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{"F100.TXT"}));
  EXPECT_THROW(list->SetMask("F100.TXT;..\\DEAD\\*.*;F101.TXT"), EInOutError);
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{"F100.TXT"}));
}

}  // namespace
}  // namespace dv::test
