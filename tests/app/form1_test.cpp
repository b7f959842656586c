// The main form without a window system: what its stored description sets
// up, the start-up sequence, the status bar handler, the layout when resized,
// and the program's exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/Forms.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"

namespace dv::test {
namespace {

class Form1Test : public ::testing::Test {
 protected:
  Form1Test() {
    fs_.AddDrive('C', DRIVE_FIXED);
    fs_.AddDrive('D', DRIVE_FIXED);
    fs_.AddFile("C:\\README.TXT", 3);
    fs_.AddFile("C:\\TOOLS\\SUB\\X.TXT", 1);
    fs_.AddFile("D:\\WORK\\A.TXT", 1);
    fs_.SetCurrentDirectory("C:\\TOOLS\\SUB");
  }
  // Forms belong to the application and outlive a test's body. They are destroyed here, before the
  // members below, because they still work with the file system and front end.
  ~Form1Test() override { Application().DestroyForms(); }

  // Makes the form directly, without RunDirview, so a test sees it as stored, without the settings
  // the program adds, such as the filling name column.
  TForm1& Create() { return Application().CreateForm<TForm1>(); }

  // Captions in row order, exactly as the list holds them: a folder row's caption begins with a
  // blank, a file row's is the bare name.
  static std::vector<std::string> Captions(const TFileListView& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items().Item(i)->Caption());
    return out;
  }

  MemoryFileSystem fs_;
  MemoryShell shell;
  MemoryLocale locale;
  HeadlessFrontEnd front;
  // Declared last, so it is built after the four objects it points to and destroyed before them.
  ScopedServices services{&fs_, &shell, &locale, &front};
};

// The sizes fit together: the frame takes 639 - 631 = 8 across and 300 - 273 = 27 down. Of the
// client height 273 the bar takes 19, which leaves 254 for the tree and the list; of the width 631
// the tree takes 151, which leaves 480 for the list. Changing one stored size therefore changes
// several expectations.
TEST_F(Form1Test, TheStoredDescriptionGivesTheFormAndItsChildren) {
  TForm1& form = Create();
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Caption(), "This is a demo of the TDirtree and TFileListView components...");
  EXPECT_EQ(form.Width(), 639);
  EXPECT_EQ(form.Height(), 300);
  EXPECT_EQ(form.ClientWidth(), 631);
  EXPECT_EQ(form.ClientHeight(), 273);
  EXPECT_EQ(form.Position(), poScreenCenter);
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 13);
  EXPECT_EQ(form.Font().Height(), -11);
  EXPECT_EQ(form.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form.Font().Color(), clWindowText);

  // The fields name the children, made in stored order and owned by the form.
  ASSERT_NE(form.StatusBar, nullptr);
  ASSERT_NE(form.DirTree1, nullptr);
  ASSERT_NE(form.FileListView1, nullptr);
  // Three is the count for the stored form alone. Menu items of the running program are components
  // of the form too, as the sorting test's lookup relies on, so this count would not hold there.
  ASSERT_EQ(form.ComponentCount(), 3);
  EXPECT_EQ(form.Components(0), form.StatusBar);
  EXPECT_EQ(form.Components(1), form.DirTree1);
  EXPECT_EQ(form.Components(2), form.FileListView1);

  const TStatusBar& bar = *form.StatusBar;
  EXPECT_EQ(bar.Name(), "StatusBar");
  EXPECT_EQ(bar.Parent(), &form);
  EXPECT_TRUE(bar.SimplePanel());
  EXPECT_EQ(bar.Panels().Count(), 0);
  EXPECT_EQ(bar.Align(), alBottom);
  EXPECT_EQ(bar.BoundsRect().Top, 254);
  EXPECT_EQ(bar.Width(), 631);
  EXPECT_EQ(bar.Height(), 19);

  const TDirTree& tree = *form.DirTree1;
  EXPECT_EQ(tree.Parent(), &form);
  EXPECT_EQ(tree.Attributes(), (TAttributeSet{daHidden, daSystem}));
  EXPECT_EQ(tree.Align(), alLeft);
  // Its own colour, not the form's.
  EXPECT_FALSE(tree.ParentColor());
  EXPECT_EQ(form.Color(), clBtnFace);
  EXPECT_EQ(tree.Color(), clWindow);
  EXPECT_EQ(tree.Width(), 151);
  EXPECT_EQ(tree.Height(), 254);

  const TFileListView& list = *form.FileListView1;
  EXPECT_EQ(list.Parent(), &form);
  EXPECT_EQ(list.Align(), alClient);
  EXPECT_EQ(list.DirectoryTree(), form.DirTree1);
  EXPECT_EQ(list.FileType(), (TFileType{ftDirectory, ftNormal}));
  EXPECT_TRUE(list.ReadOnly());
  EXPECT_EQ(list.Header(), (THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr}));
  EXPECT_EQ(list.TabOrder(), 2);
  EXPECT_EQ(list.ViewStyle(), vsReport);
  EXPECT_EQ(list.Color(), clWindow);
  EXPECT_EQ(list.BoundsRect().Left, 151);
  EXPECT_EQ(list.Width(), 480);
  EXPECT_EQ(list.Height(), 254);
  // The header set names four columns and the file name comes before them, which makes five, with
  // Attr at index 4.
  ASSERT_EQ(list.Columns().Count(), 5);
  EXPECT_EQ(list.Column(4)->Caption(), "Attr");
}

// Creating the form is enough to trigger the start-up sequence; no run of the program is needed.
// The tree, the list and the status bar must agree on the root, and the file system's current
// directory has moved there as well, from C:\TOOLS\SUB.
TEST_F(Form1Test, StartUpEndsAtTheRootOfTheCurrentDriveShownEverywhere) {
  TForm1& form = Create();
  EXPECT_EQ(form.DirTree1->Directory(), "C:\\");
  EXPECT_EQ(DirPathOf(form.DirTree1->Selected()), "C:\\");
  EXPECT_TRUE(form.DirTree1->Selected()->Expanded());
  EXPECT_EQ(form.StatusBar->SimpleText(), "C:\\");
  EXPECT_EQ(form.FileListView1->CurrentDir(), "C:\\");
  EXPECT_EQ(fs_.GetCurrentDirectory(), "C:\\");
  const std::vector<std::string> captions = Captions(*form.FileListView1);
  EXPECT_NE(std::find(captions.begin(), captions.end(), "README.TXT"), captions.end());
  // The leading blank is part of a folder row's caption; a search for "TOOLS" without it would
  // find nothing.
  EXPECT_NE(std::find(captions.begin(), captions.end(), " TOOLS"), captions.end());
}

TEST_F(Form1Test, TheStatusBarShowsEveryFolderTheTreeReports) {
  TForm1& form = Create();
  // The target is on the other drive, so the change must carry over from tree to list and bar
  // across drives. The bar shows the path with a closing backslash, the list's directory has none.
  form.DirTree1->SetDirectory("D:\\WORK");
  EXPECT_EQ(form.StatusBar->SimpleText(), "D:\\WORK\\");
  EXPECT_EQ(form.FileListView1->CurrentDir(), "D:\\WORK");
  form.DirTree1DirChange(nullptr, "C:\\ELSEWHERE\\");  // the text as it comes, unchecked
  EXPECT_EQ(form.StatusBar->SimpleText(), "C:\\ELSEWHERE\\");
}

TEST_F(Form1Test, ResizedTheBarKeepsTheBottomTheTreeItsWidthTheListTheRest) {
  TForm1& form = Create();
  // Both sides grow by 200, from 639 by 300. With the stored frame of 8 by 27 that is a client
  // area of 831 by 473, so the tree and the list would become 473 - 19 = 454 high. The
  // expectations use ClientRect and so do not depend on the frame.
  form.SetBounds(form.Left(), form.Top(), 839, 500);
  const TRect client = form.ClientRect();
  EXPECT_EQ(form.StatusBar->BoundsRect().Bottom, client.Bottom);
  EXPECT_EQ(form.StatusBar->Width(), client.Width());
  EXPECT_EQ(form.DirTree1->Width(), 151);
  EXPECT_EQ(form.DirTree1->Height(), client.Height() - 19);
  EXPECT_EQ(form.FileListView1->BoundsRect().Left, 151);
  EXPECT_EQ(form.FileListView1->BoundsRect().Right, client.Right);
  EXPECT_EQ(form.FileListView1->Height(), client.Height() - 19);
}

TEST_F(Form1Test, TheProgramEndsWithCode0OrWithCode1WhenTheFormCannotBeMade) {
  EXPECT_EQ(RunDirview(), 0);
  EXPECT_NE(std::find(front.Events().begin(), front.Events().end(), "Show Form1"),
            front.Events().end());

  // The first run left "Show Form1" in the log; without clearing it the last check, that no form
  // was shown, would fail.
  front.ClearEvents();
  fs_.AddShare("\\\\SERVER\\SHARE");
  fs_.AddFolder("\\\\SERVER\\SHARE\\DIR");
  // The current directory is now on a network share, which has no drive letter whose root the
  // start-up could go to. Making the form fails, the error is logged, and the run ends with 1
  // instead of letting the exception out.
  fs_.SetCurrentDirectory("\\\\SERVER\\SHARE\\DIR");
  EXPECT_EQ(RunDirview(), 1);
  const std::vector<std::string> events = front.Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "Error Directory not valid !!!"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "Show Form1"), events.end());
}

// The program watches the disk in both views, and a double click on a file
// row opens that file through the opener it was given; one on a folder row
// moves into the folder as before, and an opener's failure is reported.
TEST_F(Form1Test, TheProgramWatchesAndOpensFileRowsWithTheOpenerItIsGiven) {
  // Captured by reference, as are fail and seen: the steps and the opener run inside RunDirview
  // below and leave their results here for the checks after it.
  std::vector<std::string> opened;
  bool fail = false;
  const auto list_of = [](TForm& form) { return static_cast<TForm1&>(form).FileListView1; };
  const auto click_on = [list_of](TForm& form, const std::string& caption) {
    TFileListView* list = list_of(form);
    // A double click lands on the row named, or on none.
    list->SetItemFocused(nullptr);
    // A double click on a folder row changes the list's contents while this loop is running, so
    // the count and the rows are read afresh on each pass and not kept from before.
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->Items()[i]->Caption() == caption) {
        list->SetItemFocused(list->Items()[i]);
        list->DoubleClick();
      }
  };
  std::vector<std::string> seen;
  front.AddStep([&](TForm& form) {
    const auto& f = static_cast<TForm1&>(form);
    // "on" needs both views to watch; one alone gives "off".
    seen.push_back(f.DirTree1->WatchChanges() && f.FileListView1->WatchChanges() ? "on" : "off");
    click_on(form, "README.TXT");
    click_on(form, " TOOLS");
    seen.push_back(list_of(form)->CurrentDir());
    // Enter on a file row opens it as well; on a folder row it moves.
    TFileListView* list = list_of(form);
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->Items()[i]->Caption() == " SUB") list->SetItemFocused(list->Items()[i]);
    // The key goes in by reference and a handler may set it to 0 to mark it as used, so it is
    // given its value again before each press.
    std::uint16_t key = VK_RETURN;
    list->UserKeyDown(key, 0);
    seen.push_back(list->CurrentDir());
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->Items()[i]->Caption() == "X.TXT") list->SetItemFocused(list->Items()[i]);
    key = VK_RETURN;
    list->UserKeyDown(key, 0);
    key = VK_BACK;
    list->UserKeyDown(key, 0);
    key = VK_BACK;
    list->UserKeyDown(key, 0);
  });
  front.AddStep([&](TForm& form) {
    // From here on the opener throws. This step comes after the successful opens, so those are
    // already recorded.
    fail = true;
    click_on(form, " ..");
    click_on(form, "README.TXT");
  });
  front.AddStep([](TForm& form) { form.Close(); });
  EXPECT_EQ(RunDirview([&](const std::string& path) {
              // Throwing comes before the push_back, so a failed open adds nothing to opened. The
              // exception does not end the run: it shows up as an "Error" event and the exit code
              // is still 0.
              if (fail) throw Exception("No application could open " + path + ".");
              opened.push_back(path);
            }),
            0);
  EXPECT_EQ(opened, (std::vector<std::string>{"C:\\README.TXT", "C:\\TOOLS\\SUB\\X.TXT"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "C:\\TOOLS", "C:\\TOOLS\\SUB"}));
  const std::vector<std::string> events = front.Events();
  EXPECT_NE(
      std::find(events.begin(), events.end(), "Error No application could open C:\\README.TXT."),
      events.end());
}

// A right-click on either view offers Open, Copy path and Refresh, each for
// that view: the list's focused row, the tree's selected node.
TEST_F(Form1Test, TheMenuOfTheViewsOpensCopiesThePathAndRefreshes) {
  std::vector<std::string> opened;
  std::vector<std::string> seen;
  front.AddStep([&](TForm& form) {
    auto& f = static_cast<TForm1&>(form);
    TFileListView& list = *f.FileListView1;
    TDirTree& tree = *f.DirTree1;
    // Leaves the focus where it was when no row has the caption, so a missing row shows in the
    // results that follow.
    const auto focus = [&list](const std::string& caption) {
      for (int i = 0; i < list.Items().Count(); ++i)
        if (list.Items()[i]->Caption() == caption) list.SetItemFocused(list.Items()[i]);
    };
    const auto choose = [this](TControl& over, const char* item) {
      // The choice has to be set before the menu opens, since UserContextMenu takes it up during
      // the call.
      front.ChooseNext(item);
      over.UserContextMenu(5, 5);
    };
    focus(" TOOLS");
    choose(list, "Copy path");
    seen.push_back(front.ClipboardText());
    // Open on a folder row moves the list into it and does not call the opener, which is why
    // opened ends up with NEW.TXT alone.
    choose(list, "Open");
    seen.push_back(list.CurrentDir());
    // The file is put on the disk behind the list's back. It can be focused, and then opened, once
    // the list has read the folder again.
    fs_.AddFile("C:\\TOOLS\\NEW.TXT");
    choose(list, "Refresh");
    focus("NEW.TXT");
    seen.push_back(list.ItemFocused() != nullptr ? list.ItemFocused()->Caption() : "none");
    choose(list, "Open");
    // The tree copies its selected node, which has followed the list into C:\TOOLS. Its path ends
    // in a backslash, whereas the list's copy of the same folder above does not.
    choose(tree, "Copy path");
    seen.push_back(front.ClipboardText());
    fs_.AddFolder("C:\\TOOLS\\NEWDIR");
    choose(tree, "Refresh");
    bool found = false;
    // Items is walked as one flat sequence over all levels, and nodes are compared by full path
    // with the closing backslash, so a folder of the same name elsewhere would not count.
    for (int i = 0; i < tree.Items().Count(); ++i)
      found = found || DirPathOf(tree.Items().Item(i)) == "C:\\TOOLS\\NEWDIR\\";
    seen.push_back(found ? "NEWDIR shown" : "NEWDIR missing");
  });
  front.AddStep([](TForm& form) { form.Close(); });
  EXPECT_EQ(RunDirview([&](const std::string& path) { opened.push_back(path); }), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\TOOLS", "C:\\TOOLS", "NEW.TXT", "C:\\TOOLS\\",
                                            "NEWDIR shown"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"C:\\TOOLS\\NEW.TXT"}));
}

// Over the list the menu offers "Sort by" with an entry per column that
// sorts, showing the list's key for it; an entry, the key and a header click
// take the same turns. The tree's menu has no such entries.
TEST_F(Form1Test, TheListsMenuSortsByAColumnWithTheKeyItShows) {
  fs_.AddFile("C:\\BIG.DAT", 5000);
  std::vector<std::string> seen;
  front.AddStep([&](TForm& form) {
    auto& f = static_cast<TForm1&>(form);
    TFileListView& list = *f.FileListView1;
    // Column index and direction in one text, for instance "1 down" for Size in descending order.
    const auto sorted = [&list] {
      return std::to_string(list.SortIndicatorColumn()) +
             (list.SortIndicatorDescending() ? " down" : " up");
    };
    // Finds a menu item among the form's components by its whole caption, including the tab and
    // key text or the & mark. It gives null when there is none.
    const auto entry = [&form](const std::string& caption) -> TMenuItem* {
      for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* item = dynamic_cast<TMenuItem*>(form.Components(i));
            item != nullptr && item->Caption() == caption)
          return item;
      return nullptr;
    };
    seen.push_back(sorted());
    front.ChooseNext("Size\tCtrl+2");
    list.UserContextMenu(5, 5);
    seen.push_back(sorted());
    // Size was just chosen from the menu and stands at "1 up"; the key sorts by the same column
    // and so turns it to "1 down". The header click on column 1 turns it back to "1 up". A key of
    // 0 afterwards shows that the list has used it up.
    std::uint16_t key = '2';
    list.UserKeyDown(key, ssCtrl);
    seen.push_back(sorted() + (key == 0 ? " (key used)" : ""));
    list.ClickColumn(1);
    seen.push_back(sorted());
    front.ChooseNext("");
    list.UserContextMenu(5, 5);
    // The sort is by Size at this point, so that entry alone is expected to carry the check mark.
    for (const char* caption :
         {"File Name\tCtrl+1", "Size\tCtrl+2", "Type\tCtrl+3", "Date/Time\tCtrl+4"}) {
      const TMenuItem* item = entry(caption);
      seen.push_back(std::string(caption) + (item == nullptr   ? " missing"
                                             : item->Checked() ? " checked"
                                                               : ""));
    }
    // The name column was ascending at the start, and returning to it from Size gives "0 down",
    // not "0 up": the column takes its next turn and does not begin again.
    front.ChooseNext("File Name\tCtrl+1");
    list.UserContextMenu(5, 5);
    seen.push_back(sorted());
    front.ChooseNext("");
    f.DirTree1->UserContextMenu(5, 5);
    // The item still exists over the tree but is hidden there, so the check is on Visible and not
    // on whether it can be found.
    seen.push_back(entry("Sort &by")->Visible() ? "over the tree: shown" : "over the tree: none");
  });
  front.AddStep([](TForm& form) { form.Close(); });
  EXPECT_EQ(RunDirview(), 0);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"0 up", "1 up", "1 down (key used)", "1 up",
                                      "File Name\tCtrl+1", "Size\tCtrl+2 checked", "Type\tCtrl+3",
                                      "Date/Time\tCtrl+4", "0 down", "over the tree: none"}));
}

// "Copy path" hands other programs the system's own form of the path when
// the program knows one, and the platform's form when it does not.
TEST_F(Form1Test, CopyPathCopiesTheSystemsOwnFormOfThePath) {
  std::vector<std::string> copied;
  front.AddStep([&](TForm& form) {
    auto& f = static_cast<TForm1&>(form);
    TFileListView& list = *f.FileListView1;
    for (int i = 0; i < list.Items().Count(); ++i)
      if (list.Items()[i]->Caption() == " TOOLS") list.SetItemFocused(list.Items()[i]);
    front.ChooseNext("Copy path");
    list.UserContextMenu(5, 5);
    copied.push_back(front.ClipboardText());
    front.ChooseNext("Copy path");
    f.DirTree1->UserContextMenu(5, 5);
    copied.push_back(front.ClipboardText());
  });
  front.AddStep([](TForm& form) { form.Close(); });
  const auto native = [](const std::string& path) {
    std::string out = path.substr(2);
    for (char& c : out)
      if (c == '\\') c = '/';
    return out;
  };
  // No opener is handed over because this test opens nothing; of the two path forms just the first
  // is set.
  EXPECT_EQ(RunDirview({}, PathForms{native, {}}), 0);
  EXPECT_EQ(copied, (std::vector<std::string>{"/TOOLS", "/"}));
}

// A file's own name may begin with a blank; only a folder row's caption
// carries the listing's extra one, so "Copy path" keeps the file's whole.
TEST_F(Form1Test, CopyPathKeepsTheBlankAFileNameBeginsWith) {
  fs_.AddFile("C:\\ LEADING.TXT", 1);
  fs_.AddFile("C:\\ DEEP\\Y.TXT", 1);
  std::vector<std::string> copied;
  front.AddStep([&](TForm& form) {
    TFileListView& list = *static_cast<TForm1&>(form).FileListView1;
    for (const char* caption : {" LEADING.TXT", "  DEEP"}) {
      for (int i = 0; i < list.Items().Count(); ++i)
        if (list.Items()[i]->Caption() == caption) list.SetItemFocused(list.Items()[i]);
      front.ChooseNext("Copy path");
      list.UserContextMenu(5, 5);
      copied.push_back(front.ClipboardText());
    }
  });
  front.AddStep([](TForm& form) { form.Close(); });
  EXPECT_EQ(RunDirview(), 0);
  EXPECT_EQ(copied, (std::vector<std::string>{"C:\\ LEADING.TXT", "C:\\ DEEP"}));
}

}  // namespace
// The program gives a wider window's width to the names; the stored widths
// stay the form's.
TEST_F(Form1Test, TheProgramLetsTheNameColumnFill) {
  std::vector<int> seen;
  front.AddStep([&](TForm& form) {
    const TFileListView& list = *static_cast<TForm1&>(form).FileListView1;
    // The setting, the column that fills in effect, and its width. At the form's stored size the
    // name column has 85.
    seen = {list.FillColumn(), list.FillingColumn(), list.Column(0)->Width()};
    form.Close();
  });
  EXPECT_EQ(RunDirview(), 0);
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 85}));
  // The form as stored leaves it to the last column.
  TForm1& form = Application().CreateForm<TForm1>();
  // The value -1 means that no column was set, so the 0 seen above comes from the program's run
  // and not from the stored description.
  EXPECT_EQ(form.FileListView1->FillColumn(), -1);
}

}  // namespace dv::test
