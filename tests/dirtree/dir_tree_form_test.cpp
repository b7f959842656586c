// The tree as a component: its image list, its published properties and its
// life in a stored form.
#include "dir_tree_fixture.h"
#include "platform/controls/Forms.h"
#include "platform/controls/ImgList.h"
#include "platform/published/ClassRegistry.h"
#include "platform/streaming/FormReader.h"
#include "platform/streaming/FormWriter.h"

namespace dv::test {
namespace {

// The list object belongs to the tree, but its handle is the system's. ShareImages marks that
// handle as borrowed, so freeing the list must not free the icons.
TEST_F(DirTreeTest, TheTreeShowsTheSystemSmallIconsThroughAnImageListOfItsOwn) {
  TDirTree& tree = NewTree();
  TImageList* images = tree.Images();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Owner(), &tree);
  EXPECT_EQ(images->Handle(), SYSTEM_SMALL_IMAGES);
  EXPECT_TRUE(images->ShareImages());
}

TEST_F(DirTreeTest, WithoutASystemListTheImageListStaysEmpty) {
  // Has to come before NewTree, since the image list is already filled in when the new tree is
  // returned.
  shell.SetNoImageLists(true);
  TDirTree& tree = NewTree();
  ASSERT_NE(tree.Images(), nullptr);
  EXPECT_EQ(tree.Images()->Handle(), 0u);
  EXPECT_FALSE(tree.Images()->ShareImages());
}

TEST_F(DirTreeTest, DestroyingTheTreeKeepsTheSystemList) {
  // The count is compared with its earlier value rather than with zero, so destructions counted
  // before this test do not matter.
  const int before = DestroyedImageLists(SYSTEM_SMALL_IMAGES);
  LoadTree();
  // Expanding first means the tree is destroyed with nodes below a drive, not just with the drive
  // level.
  Node("C:\\")->Expand();
  tree_.reset();
  EXPECT_EQ(DestroyedImageLists(SYSTEM_SMALL_IMAGES), before);
}

TEST_F(DirTreeTest, PublishedPropertiesInStreamingOrder) {
  const ClassInfo* info = ClassOf(NewTree());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TDirTree");
  // The names are collected in the order the class lists them, and the comparisons below are on
  // sequences: moving a property fails the test just as removing one does.
  Strings names;
  for (const PropInfo* p : info->Properties()) names.push_back(p->Name);
  // Position and size come first (every control's); then exactly these, with
  // WatchChanges, added later, last.
  EXPECT_EQ(Strings(names.begin(), names.begin() + 4), (Strings{"Left", "Top", "Width", "Height"}));
  EXPECT_EQ(Strings(names.begin() + 4, names.end()),
            (Strings{"Directory",   "OpenDrive",  "OpenDirectory", "Attributes",     "Sort",
                     "BorderStyle", "DragCursor", "ShowLines",     "ShowRoot",       "DragMode",
                     "Align",       "Enabled",    "Font",          "Color",          "ParentColor",
                     "ParentCtl3D", "PopUpMenu",  "ParentFont",    "ParentShowHint", "ShowHint",
                     "Ctl3D",       "Visible",    "OnDirChange",   "OnExpanded",     "OnCollapsed",
                     "OnChanging",  "OnChange",   "OnDeletion",    "OnClick",        "OnEnter",
                     "OnExit",      "OnDragDrop", "OnDragOver",    "OnStartDrag",    "OnEndDrag",
                     "OnMouseDown", "OnMouseUp",  "OnMouseMove",   "OnDblClick",     "OnKeyDown",
                     "OnKeyUp",     "OnKeyPress", "WatchChanges"}));
  // The published spelling is PopUpMenu, so this lookup succeeds only if case is ignored.
  EXPECT_NE(info->FindProperty("PopupMenu"), nullptr) << "names compare without case";
  // These must not be found by name, so a stored form cannot set them as published properties.
  for (const char* own : {"OnExpanding", "OnCollapsing", "ReadOnly", "Images", "OnDirChangeLink"})
    EXPECT_EQ(info->FindProperty(own), nullptr) << own;
}

// A form holding one tree, with the handler the stored form names.
class TTreeForm : public TForm {
 public:
  explicit TTreeForm(TComponent* AOwner) : TForm(AOwner) {}
  void DirTree1DirChange(TObject*, const std::string& ChangedDir) { shown.push_back(ChangedDir); }
  TDirTree* DirTree1 = nullptr;
  Strings shown;
};

// Connects the names in the stored text to members of the form: the method is what "OnDirChange =
// DirTree1DirChange" refers to, and the field is what receives the object called DirTree1. The
// string and the member have to be changed together with the form texts below.
const ClassRegistration<TTreeForm, TForm> kTreeForm("TTreeForm", [](auto& t) {
  t.Method("DirTree1DirChange", &TTreeForm::DirTree1DirChange);
  t.Field("DirTree1", &TTreeForm::DirTree1);
});

TEST_F(DirTreeTest, AStoredFormOpensTheTreeAtTheCurrentDrivesRoot) {
  fs.SetCurrentDirectory("C:\\TOOLS\\BIN");
  TTreeForm form(nullptr);
  ReadComponentText(form, R"(object Form1: TTreeForm
  object DirTree1: TDirTree
    Left = 0
    Top = 0
    Width = 151
    Height = 254
    OpenDrive = True
    Attributes = [daHidden, daSystem]
    Align = alLeft
    ParentColor = False
    OnDirChange = DirTree1DirChange
  end
end
)");
  ASSERT_NE(form.DirTree1, nullptr);
  TDirTree& tree = *form.DirTree1;
  EXPECT_EQ(tree.Attributes(), (TAttributeSet{daHidden, daSystem}));
  // The search mask is the directory bit plus the two chosen attributes: 16 + 2 (hidden) + 4
  // (system) = 22.
  EXPECT_EQ(tree.SearchAttr(), 22);
  EXPECT_EQ(tree.Align(), alLeft);
  EXPECT_FALSE(tree.ParentColor());
  // Only OnDirChange is connected here, so these are three separate reports of the same root and
  // not pairs with OnDirChangeLink.
  EXPECT_EQ(form.shown, (Strings{"C:\\", "C:\\", "C:\\"}));
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\");
  EXPECT_EQ(DirPathOf(tree.Selected()), "C:\\");
  EXPECT_TRUE(tree.Selected()->Expanded());
  // OpenDrive is True in the stored text but reads false once the form is loaded, which is why the
  // text written back below does not contain it.
  EXPECT_FALSE(tree.OpenDrive());

  // Written back: Directory always, Sort only when off.
  const std::string text = WriteComponentText(form);
  EXPECT_NE(text.find("Directory = 'C:\\'"), std::string::npos) << text;
  EXPECT_NE(text.find("Attributes = [daHidden, daSystem]"), std::string::npos) << text;
  EXPECT_EQ(text.find("Sort"), std::string::npos) << text;
  EXPECT_EQ(text.find("OpenDrive"), std::string::npos) << text;
}

TEST_F(DirTreeTest, AStoredDirectoryIsMadeCurrentWhileReadAndLocatedAfterwards) {
  // Begins on another drive, so the current folder can be C:\TOOLS at the end only if reading the
  // form changed it.
  fs.SetCurrentDirectory("D:\\");
  TTreeForm form(nullptr);
  ReadComponentText(form, R"(object Form1: TTreeForm
  object DirTree1: TDirTree
    Directory = 'C:\TOOLS'
    Sort = False
    OnDirChange = DirTree1DirChange
  end
end
)");
  TDirTree& tree = *form.DirTree1;
  EXPECT_FALSE(tree.Sort());
  EXPECT_EQ(form.shown, (Strings{"C:\\TOOLS\\", "C:\\TOOLS\\"}));
  // The two spellings differ on purpose: the file system gives the current folder without a final
  // backslash, while Directory and the reports carry one.
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\TOOLS");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\");
}

TEST_F(DirTreeTest, AStoredFolderThatDoesNotExistFailsTheRead) {
  TTreeForm form(nullptr);
  // The exception has to pass through the reader to the caller. FAIL is reached only when the read
  // returns normally, and another exception type would not be caught here.
  try {
    ReadComponentText(form, R"(object Form1: TTreeForm
  object DirTree1: TDirTree
    Directory = 'C:\NOPE'
  end
end
)");
    FAIL() << "no ENoValidDir";
  } catch (const ENoValidDir& e) {
    EXPECT_EQ(e.Message(), "Directory not valid !!!");
  }
  // The tree was being created when its property failed; the form must not keep the half-read
  // component.
  EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
}  // namespace dv::test
