// A folder that never answers: however it is chosen, the list gives up on it
// after the time limit and shows it as empty with the system's reason, as
// for a folder closed to the user, with no dialog and without asking it
// again; the next choice passes over it like any folder.
#include <algorithm>
#include <chrono>
#include <functional>

#include "navigation_fixture.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/system/RunTime.h"
#include "platform/system/Waiting.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

class SilentFolder : public NavigationTest {
 protected:
  SilentFolder() {
    list->SetCaptDirNum(&folders);
    list->SetCaptFileNum(&files);
    fs.SetTimeLimit(50ms);
    LinkTree();
    tree->LocatePath("C:\\DATA", true);
    Reset();
  }
  TLabel folders{nullptr}, files{nullptr};
};

TEST_F(SilentFolder, IsShownEmptyWithTheReasonHoweverItIsChosen) {
  const auto search = [](std::size_t answered) {
    return [answered](MemoryFileSystem& f) { f.NeverAnswer("C:\\DATA\\SUB", answered); };
  };
  const auto entry = [](MemoryFileSystem& f) { f.NeverAnswerEntry("C:\\DATA\\SUB"); };
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> silence;
    std::size_t searches;  // of the silent folder: given up on once, not again
    std::function<void()> reach;
    bool by_tree = true;
  };
  const std::vector<Case> cases = {
      {"search, tree", search(0), 1, [this] { tree->LocatePath("C:\\DATA\\SUB", false); }},
      {"search silent after a few entries, tree", search(2), 1,
       [this] { tree->LocatePath("C:\\DATA\\SUB", false); }},
      {"search, double click", search(0), 1,
       [this] {
         list->SetItemFocused(Row(" SUB"));
         list->DoubleClick();
       }},
      {"search, list alone", search(0), 1, [this] { list->ChangeDirectory("C:\\DATA\\SUB"); },
       false},
      {"entry, tree", entry, 0, [this] { tree->LocatePath("C:\\DATA\\SUB", false); }},
      {"entry, double click", entry, 0,
       [this] {
         list->SetItemFocused(Row(" SUB"));
         list->DoubleClick();
       }},
      {"entry, list alone", entry, 0, [this] { list->ChangeDirectory("C:\\DATA\\SUB"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs.AnswerAgain("C:\\DATA\\SUB");
    tree->LocatePath("C:\\DATA", true);
    ASSERT_EQ(list->CurrentDir(), "C:\\DATA");
    c.silence(fs);
    Reset();

    c.reach();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(list->EmptyText(), SysErrorMessage(ERROR_SEM_TIMEOUT));
    EXPECT_EQ(list->EmptyText(), "The semaphore timeout period has expired.");
    EXPECT_EQ(folders.Caption(), "0");
    EXPECT_EQ(files.Caption(), "0");
    EXPECT_TRUE(list->Note().empty());
    // Given up on once: the silence is not waited for a second time.
    EXPECT_EQ(fs.FindFirstCalls("C:\\DATA\\SUB"), c.searches);
    EXPECT_EQ(fs.OpenSearches(), 0u);
    const std::string tree_at = c.by_tree ? "C:\\DATA\\SUB\\" : "C:\\DATA\\";
    EXPECT_EQ(TreeSelection(), tree_at);

    // The next folder is listed as usual, and the reason goes; the silent
    // one is not waited for again on the way out.
    std::vector<std::string> entered;
    fs.SetAfterCall([&](MemoryFileSystem::Call call, const std::string& path) {
      if (call == MemoryFileSystem::Call::SetCurrentDirectory) entered.push_back(path);
    });
    tree->LocatePath("C:\\DATA\\FILEDIR", false);
    fs.SetAfterCall({});
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "C:\\DATA\\SUB"), 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\FILEDIR");
    EXPECT_EQ(Captions(), (Strings{" .", " .."}));
    EXPECT_EQ(list->EmptyText(), "");
  }
}

// F5 on it asks again: the folder may have come back meanwhile.
TEST_F(SilentFolder, ListingItAgainAsksItAgain) {
  fs.NeverAnswer("C:\\DATA\\SUB");
  tree->LocatePath("C:\\DATA\\SUB", false);
  ASSERT_EQ(list->EmptyText(), SysErrorMessage(ERROR_SEM_TIMEOUT));
  fs.AnswerAgain("C:\\DATA\\SUB");
  list->Refresh();
  EXPECT_EQ(Captions(), (Strings{" .", " ..", "INNER.TXT"}));
  EXPECT_EQ(list->EmptyText(), "");
}

// The keys that take the person to another folder, which long work under
// way gives way to.
TEST_F(SilentFolder, BackspaceBelowARootAndEnterOnAFolderRowChoose) {
  struct Case {
    const char* what;
    const char* folder;
    std::uint16_t key;
    TShiftState shift;
    const char* focused;  // caption of the focused row, or null
    bool chooses;
  };
  const Case cases[] = {
      {"backspace in a folder", "C:\\DATA", VK_BACK, 0, nullptr, true},
      {"backspace at a root", "C:\\", VK_BACK, 0, nullptr, false},
      {"shift+backspace", "C:\\DATA", VK_BACK, ssShift, nullptr, false},
      {"enter on a folder row", "C:\\DATA", VK_RETURN, 0, " SUB", true},
      {"enter on a file row", "C:\\DATA", VK_RETURN, 0, "FILE.TXT", false},
      {"enter without a focused row", "C:\\DATA", VK_RETURN, 0, nullptr, false},
      {"another key", "C:\\DATA", VK_F5, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->LocatePath(c.folder, false);
    list->SetItemFocused(c.focused != nullptr ? Row(c.focused) : nullptr);
    EXPECT_EQ(list->KeyChooses(c.key, c.shift), c.chooses);
  }
  // Enter opens a folder row only through a linked tree.
  list->SetDirectoryTree(nullptr);
  tree->LocatePath("C:\\DATA", false);
  list->ChangeDirectory("C:\\DATA");
  list->SetItemFocused(Row(" SUB"));
  EXPECT_FALSE(list->KeyChooses(VK_RETURN, 0));
}

}  // namespace
}  // namespace dv::test
