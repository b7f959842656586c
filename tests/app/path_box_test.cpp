// The path box: shown by Ctrl+L or F6 with the listed folder in it, Enter
// applies a folder, a pattern or a file (also in the system's own form of a
// path), Tab completes a folder name, Esc hides it; hidden at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PathBox.h"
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

// A system that writes C:\X\Y as /X/Y.
std::string ToSlashes(const std::string& path) {
  std::string out = path.size() > 2 ? path.substr(2) : "/";
  for (char& c : out)
    if (c == '\\') c = '/';
  return out.empty() ? "/" : out;
}

// The inverse for text that starts with a slash: /DATA/PRO becomes C:\DATA\PRO. Other text gives
// an empty string, yet the tests below still expect C:\DATA\PROG and the relative PROJ to work, so
// an empty result must not count as a bad path.
std::string FromSlashes(const std::string& text) {
  if (text.empty() || text.front() != '/') return {};
  std::string out = "C:" + text;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

const PathForms kSlashes{ToSlashes, FromSlashes};

class PathBoxTest : public ::testing::Test {
 protected:
  // C:\DATA is made the current folder because the completion test types the relative name PROJ,
  // which is looked up there.
  PathBoxTest() {
    fs.AddDrive('C', DRIVE_FIXED);
    fs.AddFile("C:\\DATA\\NOTES.TXT", 1);
    fs.AddFile("C:\\DATA\\PLAN.DOC", 1);
    fs.AddFolder("C:\\DATA\\PROJECTS");
    fs.AddFolder("C:\\DATA\\PROGRAMS");
    fs.AddFolder("C:\\DATA\\ARCHIVE");
    fs.SetCurrentDirectory("C:\\DATA");
  }
  // The body of a destructor runs before the members go, so the forms are destroyed while the file
  // system, shell and front end still exist.
  ~PathBoxTest() override { Application().DestroyForms(); }

  static TEdit* BoxOf(TForm& form) { return dynamic_cast<TEdit*>(form.FindComponent("PathBox")); }
  static void Press(TWinControl& control, std::uint16_t vk, TShiftState shift = 0) {
    std::uint16_t key = vk;
    control.UserKeyDown(key, shift);
  }

  MemoryFileSystem fs;
  MemoryShell shell;
  MemoryLocale locale;
  HeadlessFrontEnd front;
  // Declared last and so destroyed first, before the four objects it points to.
  ScopedServices services{&fs, &shell, &locale, &front};
};

TEST_F(PathBoxTest, ShownFilledAppliedAndHidden) {
  std::vector<std::string> seen;
  // The steps are queued here and run inside RunDirview, so the captured vector is filled by the
  // time it is compared.
  front.AddStep([&](TForm& form) {
    auto& f = static_cast<TForm1&>(form);
    TEdit* box = BoxOf(form);
    // A failed assertion returns from this lambda only; the next step still closes the form.
    ASSERT_NE(box, nullptr);
    TFileListView& list = *f.FileListView1;
    // One line per moment: visibility, text of the box, listed folder and mask. The first line has
    // two spaces after "hidden" because the box is still empty.
    const auto note = [&] {
      seen.push_back((box->Visible() ? "shown " : "hidden ") + box->Text() + " | " +
                     list.CurrentDir() + " " + list.Mask());
    };
    note();
    Press(list, 'L', ssCtrl);
    note();
    box->SetText("/DATA/PROJECTS");
    Press(*box, VK_RETURN);
    note();
    // This time the key goes to the tree, not the list, and the box must open from there too.
    Press(*f.DirTree1, VK_F6);
    note();
    // A pattern is split into folder and mask: the list goes to C:\DATA with *.TXT, while the
    // hidden box keeps the text as typed.
    box->SetText("C:\\DATA\\*.TXT");
    Press(*box, VK_RETURN);
    note();
    Press(list, VK_F6);
    box->SetText("/DATA/PLAN.DOC");
    Press(*box, VK_RETURN);
    // A file the mask hides becomes the mask, so that it shows.
    seen.push_back(list.Mask());
    Press(list, 'L', ssCtrl);
    // Esc must leave the list alone: it stays on C:\DATA with PLAN.DOC, although the box keeps the
    // unapplied text.
    box->SetText("/ELSEWHERE");
    Press(*box, VK_ESCAPE);
    note();
  });
  front.AddStep([](TForm& form) { form.Close(); });
  EXPECT_EQ(RunDirview({}, kSlashes), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "hidden  | C:\\ *.*",
                      "shown / | C:\\ *.*",
                      "hidden /DATA/PROJECTS | C:\\DATA\\PROJECTS *.*",
                      "shown /DATA/PROJECTS | C:\\DATA\\PROJECTS *.*",
                      "hidden C:\\DATA\\*.TXT | C:\\DATA *.TXT",
                      "PLAN.DOC",
                      "hidden /ELSEWHERE | C:\\DATA PLAN.DOC",
                  }));
}

TEST_F(PathBoxTest, TabCompletesFolderNamesInEitherForm) {
  struct Case {
    const char* typed;
    const char* completed;
  };
  // PRO fits PROJECTS and PROGRAMS, which share nothing further, so it stays. PROJ fits one folder
  // and gains its rest and a separator in the typed form. Case is ignored (ar finds ARCHIVE), and
  // NOT stays because NOTES.TXT is a file.
  for (const Case& c : {Case{"/DATA/PRO", "/DATA/PRO"}, Case{"/DATA/PROJ", "/DATA/PROJECTS/"},
                        Case{"/DATA/ar", "/DATA/ARCHIVE/"}, Case{"/DATA/NOT", "/DATA/NOT"},
                        Case{"C:\\DATA\\PROG", "C:\\DATA\\PROGRAMS\\"}, Case{"PROJ", "PROJECTS\\"},
                        Case{"/DA", "/DATA/"}})
    EXPECT_EQ(CompleteFolder(c.typed, kSlashes), c.completed) << c.typed;
  fs.AddFolder("C:\\DATA\\PROGRESS");
  EXPECT_EQ(CompleteFolder("/DATA/PROGR", kSlashes), "/DATA/PROGR")
      << "two folders that share no more leave the text";
  EXPECT_EQ(CompleteFolder("/DATA/PROGRE", kSlashes), "/DATA/PROGRESS/");
}

}  // namespace
}  // namespace dv::test
