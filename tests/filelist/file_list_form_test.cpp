// The file list in a stored form: its published properties, what is written
// (Mask only when not "*.*", ViewStyle only when not vsIcon, ReadOnly always)
// and what reading does (the FileType and Header setters list the folder).

#include <gtest/gtest.h>

#include "dirtree/DirTree.h"
#include "file_list_fixture.h"
#include "platform/controls/Forms.h"
#include "platform/published/ClassRegistry.h"
#include "platform/streaming/FormReader.h"
#include "platform/streaming/FormWriter.h"

namespace dv::test {
namespace {

// A plain substring search over the whole written text, so a hit may lie in any object's lines or
// inside a longer name. An absence check with a bare property name is therefore strict: a longer
// name that contains it fails the check too.
bool Has(const std::string& text, const std::string& line) {
  return text.find(line) != std::string::npos;
}

// Compares the whole table in order, so a property that is added, renamed or moved makes this
// fail. A new property has to be entered in the expected list at the place where the class
// publishes it.
TEST_F(FileListTest, PublishedPropertiesInStreamingOrder) {
  auto list = MakeList();
  const ClassInfo* info = ClassOf(*list);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TFileListView");
  std::vector<std::string> names;
  for (const PropInfo* p : info->Properties()) names.push_back(p->Name);
  // Position and size come first (every control's); then exactly these, with
  // WatchChanges, KeepSortOrder and FillColumn, added later, last.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"Left", "Top", "Width", "Height"}));
  EXPECT_EQ(
      std::vector<std::string>(names.begin() + 4, names.end()),
      (std::vector<std::string>{
          "CaptDirNum",  "CaptFileNum", "CaptFileSize",   "DirectoryTree", "DisplaySizeasKB",
          "FileEdit",    "FileType",    "Header",         "Mask",          "ShowAtDesign",
          "Align",       "BorderStyle", "Color",          "ColumnClick",   "Ctl3D",
          "DragCursor",  "DragMode",    "ReadOnly",       "Font",          "HideSelection",
          "IconOptions", "MultiSelect", "ParentShowHint", "PopupMenu",     "ShowColumnHeaders",
          "ShowHint",    "TabOrder",    "TabStop",        "ViewStyle",     "Visible",
          "OnClick",     "OnDblClick",  "OnChange",       "OnChanging",    "OnColumnClick",
          "OnCompare",   "OnDeletion",  "OnEdited",       "OnEditing",     "OnEnter",
          "OnExit",      "OnInsert",    "OnDragDrop",     "OnDragOver",    "OnStartDrag",
          "OnEndDrag",   "OnMouseDown", "OnMouseMove",    "OnMouseUp",     "OnKeyDown",
          "OnKeyPress",  "OnKeyUp",     "WatchChanges",   "KeepSortOrder", "FillColumn"}));
  // CurrentDir is not in the published table, so the lookup by name gives null and the list's
  // folder is not part of a stored form.
  EXPECT_EQ(info->FindProperty("CurrentDir"), nullptr);
}

// The filling column is stored only when it is not the last one's default.
TEST_F(FileListTest, TheFillingColumnIsStoredWhenSet) {
  TForm owner(nullptr);
  owner.SetName("Form1");
  TFileListView& list = MakeComponent<TFileListView>(owner);
  list.SetName("FileListView1");
  list.SetDesigning(true);
  // -1 is the default that leaves the filling to the last column. 0 is a real column index, so it
  // has to be written although it is zero.
  EXPECT_EQ(list.FillColumn(), -1);
  EXPECT_FALSE(Has(WriteComponentText(owner), "FillColumn"));
  list.SetFillColumn(0);
  EXPECT_TRUE(Has(WriteComponentText(owner), "FillColumn = 0"));
}

TEST_F(FileListTest, WrittenAreTheValuesThatDifferFromTheirDefaults) {
  TForm owner(nullptr);
  owner.SetName("Form1");
  TFileListView& list = MakeComponent<TFileListView>(owner);
  list.SetName("FileListView1");
  list.SetDesigning(true);  // store only

  std::string text = WriteComponentText(owner);
  EXPECT_TRUE(Has(text, "ReadOnly = True")) << text;
  EXPECT_TRUE(Has(text, "ViewStyle = vsReport")) << text;
  // The names are matched as substrings: "Header" would also be found in ShowColumnHeaders, so
  // that property must be left out here as well. "TImageList" checks that no image list is written
  // as a child object.
  for (const char* absent : {"Mask", "FileType", "Header", "DisplaySizeasKB", "ShowAtDesign",
                             "MultiSelect", "TImageList"})
    EXPECT_FALSE(Has(text, absent)) << absent << " in\n" << text;

  list.SetMask("*.TXT");
  list.SetFileType(TFileType{ftDirectory, ftNormal});
  list.SetHeader(THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr});
  list.SetDisplaySizeasKB(false);
  // The untouched list above wrote vsReport. ViewStyle is measured against vsIcon, not against the
  // value a new list starts with, so choosing vsIcon is what makes the line disappear.
  list.SetViewStyle(vsIcon);
  text = WriteComponentText(owner);
  EXPECT_TRUE(Has(text, "Mask = '*.TXT'")) << text;
  EXPECT_TRUE(Has(text, "FileType = [ftDirectory, ftNormal]")) << text;
  EXPECT_TRUE(Has(text, "Header = [hdrSize, hdrType, hdrDateTime, hdrAttr]")) << text;
  EXPECT_TRUE(Has(text, "DisplaySizeasKB = False")) << text;
  EXPECT_FALSE(Has(text, "ViewStyle")) << text;

  // Going back to the default values removes both lines again: what is written depends on the
  // value at the time of writing, not on whether a setter has run.
  list.SetMask("*.*");
  list.SetHeader(THeaderType{hdrSize, hdrDateTime, hdrAttr});
  text = WriteComponentText(owner);
  EXPECT_FALSE(Has(text, "Mask")) << text;
  EXPECT_FALSE(Has(text, "Header")) << text;
}

// A form with a tree and a list, as the application stores them.
class TListForm : public TForm {
 public:
  explicit TListForm(TComponent* AOwner) : TForm(AOwner) {}
  // Null until the reader meets an object with this name and sets the field through the
  // registration below.
  TDirTree* DirTree1 = nullptr;
  TFileListView* FileListView1 = nullptr;
};

// Runs during static initialisation, before the tests, so that the reader knows the class
// TListForm and can match object names in the text with these two members.
const ClassRegistration<TListForm, TForm> kListForm("TListForm", [](auto& t) {
  t.Field("DirTree1", &TListForm::DirTree1);
  t.Field("FileListView1", &TListForm::FileListView1);
});

TEST_F(FileListTest, ReadingAStoredListListsItsFolderWhileLoading) {
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFile("C:\\DATA\\a.txt", 3);
  // Adding the files is setup; the count at the end is to hold just the searches made by reading
  // the form.
  fs.ResetCounters();
  TListForm form(nullptr);
  ReadComponentText(form, R"(object Form1: TListForm
  object DirTree1: TDirTree
    Left = 0
    Top = 0
    Width = 151
    Height = 254
  end
  object FileListView1: TFileListView
    Left = 151
    Top = 0
    Width = 480
    Height = 254
    Align = alClient
    DirectoryTree = DirTree1
    FileType = [ftDirectory, ftNormal]
    ReadOnly = True
    Header = [hdrSize, hdrType, hdrDateTime, hdrAttr]
    TabOrder = 2
    ViewStyle = vsReport
  end
end
)");
  ASSERT_NE(form.FileListView1, nullptr);
  const TFileListView& list = *form.FileListView1;
  EXPECT_EQ(list.DirectoryTree(), form.DirTree1);
  EXPECT_EQ(list.FileType(), (TFileType{ftDirectory, ftNormal}));
  EXPECT_EQ(list.TabOrder(), 2);
  EXPECT_EQ(list.Align(), alClient);
  EXPECT_EQ(list.ViewStyle(), vsReport);
  // The form is not shown here. The window exists because listing the folder needs it.
  EXPECT_TRUE(list.HandleAllocated());
  // The file name column plus the four that Header names.
  EXPECT_EQ(list.Columns().Count(), 5);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{" .", " ..", " SUB", "a.txt"}));
  EXPECT_EQ(RowTexts(*RowOf(list, "a.txt")).size(), 5u);
  // FileType's setter and Header's setter: one listing each.
  EXPECT_EQ(fs.FindFirstCalls("C:\\DATA"), 2u);
}

}  // namespace
}  // namespace dv::test
