// Back and forward through the folders visited, alone and in the program:
// Alt+Left and Alt+Right (and the browser keys the mouse's side buttons send)
// in either view walk the folders, with the status bar and list following.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FolderHistory.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"

namespace dv::test {
namespace {

TEST(FolderHistory, WalksBackAndForwardAndDropsWhatIsAheadOnANewVisit) {
  FolderHistory history;
  EXPECT_EQ(history.Back(), "");
  for (const char* folder : {"C:\\", "C:\\A\\", "c:\\a\\", "C:\\B\\"}) history.Visit(folder);
  EXPECT_EQ(history.Back(), "C:\\A\\") << "a folder again in other case adds nothing";
  EXPECT_EQ(history.Back(), "C:\\");
  EXPECT_EQ(history.Back(), "");
  EXPECT_EQ(history.Forward(), "C:\\A\\");
  history.Visit("C:\\C\\");
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.Forward(), "");
  EXPECT_EQ(history.Back(), "C:\\A\\");
}

class HistoryInTheProgram : public ::testing::Test {
 protected:
  HistoryInTheProgram() {
    fs.AddDrive('C', DRIVE_FIXED);
    fs.AddFile("C:\\ONE\\A.TXT", 1);
    fs.AddFile("C:\\TWO\\B.TXT", 1);
    fs.SetCurrentDirectory("C:\\");
  }
  // The body runs before the members are destroyed, so the forms go while the services they use
  // still exist.
  ~HistoryInTheProgram() override { Application().DestroyForms(); }

  MemoryFileSystem fs;
  MemoryShell shell;
  MemoryLocale locale;
  HeadlessFrontEnd front;
  ScopedServices services{&fs, &shell, &locale, &front};
};

TEST_F(HistoryInTheProgram, KeysInEitherViewWalkTheFoldersVisited) {
  std::vector<std::string> seen;
  front.AddStep([&](TForm& form) {
    auto& f = static_cast<TForm1&>(form);
    const auto press = [&](TWinControl& view, std::uint16_t vk, TShiftState shift) {
      // UserKeyDown takes the key by reference and may change it, hence the local copy.
      std::uint16_t key = vk;
      view.UserKeyDown(key, shift);
      seen.push_back(f.FileListView1->CurrentDir() + " | " + f.StatusBar->SimpleText());
    };
    f.DirTree1->SetDirectory("C:\\ONE");
    f.DirTree1->SetDirectory("C:\\TWO");
    press(*f.FileListView1, VK_LEFT, ssAlt);
    press(*f.DirTree1, VK_BROWSER_BACK, 0);
    press(*f.DirTree1, VK_LEFT, ssAlt);  // nothing further back
    press(*f.FileListView1, VK_BROWSER_FORWARD, 0);
    press(*f.DirTree1, VK_RIGHT, ssAlt);
    press(*f.FileListView1, VK_LEFT, 0);  // a plain arrow is the list's own
  });
  front.AddStep([](TForm& form) { form.Close(); });
  EXPECT_EQ(RunDirview(), 0);
  // The list's directory has no closing backslash except at a root, while the status bar's text
  // has one, so a pair differs for ONE and TWO but not for C:\.
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\ONE | C:\\ONE\\", "C:\\ | C:\\", "C:\\ | C:\\",
                                            "C:\\ONE | C:\\ONE\\", "C:\\TWO | C:\\TWO\\",
                                            "C:\\TWO | C:\\TWO\\"}));
}

}  // namespace
}  // namespace dv::test
