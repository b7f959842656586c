// The two components' input side in a stored form: every base property and
// event of their published tables reads and writes (a default is left out),
// a popup menu stored with the form runs its item, and a person drags a
// list row onto a tree node.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Drag.h"
#include "platform/controls/Forms.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/Menus.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/published/ClassRegistry.h"
#include "platform/services/Services.h"
#include "platform/streaming/FormReader.h"
#include "platform/streaming/FormWriter.h"

namespace dv::test {
namespace {

using Lines = std::vector<std::string>;

// A dynamic_cast of a null pointer gives null, so a missing object and one that is not a component
// both come out as "nil". EndDrag relies on this when a drag ends without a target.
std::string NameOf(const TObject* o) {
  const auto* c = dynamic_cast<const TComponent*>(o);
  return c == nullptr ? std::string("nil") : c->Name();
}

// A form whose handlers write what they hear into one log.
class TBrowseForm : public TForm {
 public:
  explicit TBrowseForm(TComponent* AOwner) : TForm(AOwner) {}
  TDirTree* DirTree1 = nullptr;
  TFileListView* FileListView1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  // Shared by the handlers of both controls and the menu item, so the order of lines is the order
  // of calls across all of them.
  Lines log;
  // What DragOver answers; a test sets it before the drag starts.
  bool accept = true;

  void Enter(TObject* Sender) { log.push_back("enter " + NameOf(Sender)); }
  void Exit(TObject* Sender) { log.push_back("exit " + NameOf(Sender)); }
  // Key comes by reference and could be set to 0 to swallow the key. This handler leaves it alone
  // and writes the shift state as its number.
  void KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    log.push_back("keydown " + NameOf(Sender) + " " + std::to_string(Key) + " " +
                  std::to_string(Shift));
  }
  void KeyUp(TObject* Sender, std::uint16_t& Key, TShiftState) {
    log.push_back("keyup " + NameOf(Sender) + " " + std::to_string(Key));
  }
  void KeyPress(TObject* Sender, char& Key) {
    log.push_back("keypress " + NameOf(Sender) + " " + std::string(1, Key));
  }
  // The button is logged as its number: 0 for mbLeft and 1 for mbRight in the expected lines
  // below.
  void MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    log.push_back("mousedown " + NameOf(Sender) + " " + std::to_string(Button) + " " +
                  std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    log.push_back("mouseup " + NameOf(Sender) + " " + std::to_string(Button) + " " +
                  std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseMove(TObject* Sender, TShiftState, int X, int Y) {
    log.push_back("mousemove " + NameOf(Sender) + " " + std::to_string(X) + "," +
                  std::to_string(Y));
  }
  void StartDrag(TObject* Sender, TDragObject*&) { log.push_back("startdrag " + NameOf(Sender)); }
  void DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    // Indexed by the TDragState value, so the words must stay in the order of that enumeration.
    static const char* const kStates[] = {"enter", "leave", "move"};
    log.push_back("dragover " + NameOf(Sender) + " from " + NameOf(Source) + " " + kStates[State] +
                  " " + std::to_string(X) + "," + std::to_string(Y));
    // Set on each call, whatever the state, so the answer is the same for the list itself and for
    // the tree.
    Accept = accept;
  }
  void DragDrop(TObject* Sender, TObject* Source, int X, int Y) {
    const auto* tree = dynamic_cast<TDirTree*>(Sender);
    const auto* list = dynamic_cast<TFileListView*>(Source);
    std::string what = NameOf(Source);
    // For a list row dropped on a tree the log tells what was dragged where, for example "a.txt
    // onto C:\". Both ends are read from the selections, not from the drop point; other pairs log
    // the name of the source.
    if (tree != nullptr && list != nullptr && list->Selected() != nullptr)
      what = list->Selected()->Caption() + " onto " + DirPathOf(tree->Selected());
    log.push_back("dragdrop " + NameOf(Sender) + " " + what + " " + std::to_string(X) + "," +
                  std::to_string(Y));
  }
  void EndDrag(TObject* Sender, TObject* Target, int X, int Y) {
    log.push_back("enddrag " + NameOf(Sender) + " " + NameOf(Target) + " " + std::to_string(X) +
                  "," + std::to_string(Y));
  }
  // The bool is left as it was passed in, so this handler listens without refusing the change.
  void Changing(TObject*, TListItem* Item, int Change, bool&) {
    log.push_back("changing " + Item->Caption() + " " + std::to_string(Change));
  }
  void Editing(TObject*, TListItem* Item, bool&) { log.push_back("editing " + Item->Caption()); }
  // Logs the caption of the row, not the new text. The event comes before the caption is replaced,
  // so a change from a.txt to b.txt logs "edited a.txt".
  void Edited(TObject*, TListItem* Item, std::string&) {
    log.push_back("edited " + Item->Caption());
  }
  void Open1Click(TObject* Sender) { log.push_back("click " + NameOf(Sender)); }
};

// The stored form names its handlers, as in OnEnter = Enter, and the reader finds them through
// this table. A handler used in the text below has to be entered here under the same name; one
// handler may serve several controls.
const ClassRegistration<TBrowseForm, TForm> kBrowseForm("TBrowseForm", [](auto& t) {
  t.Field("DirTree1", &TBrowseForm::DirTree1);
  t.Field("FileListView1", &TBrowseForm::FileListView1);
  t.Field("PopupMenu1", &TBrowseForm::PopupMenu1);
  t.Method("Enter", &TBrowseForm::Enter);
  t.Method("Exit", &TBrowseForm::Exit);
  t.Method("KeyDown", &TBrowseForm::KeyDown);
  t.Method("KeyUp", &TBrowseForm::KeyUp);
  t.Method("KeyPress", &TBrowseForm::KeyPress);
  t.Method("MouseDown", &TBrowseForm::MouseDown);
  t.Method("MouseUp", &TBrowseForm::MouseUp);
  t.Method("MouseMove", &TBrowseForm::MouseMove);
  t.Method("StartDrag", &TBrowseForm::StartDrag);
  t.Method("DragOver", &TBrowseForm::DragOver);
  t.Method("DragDrop", &TBrowseForm::DragDrop);
  t.Method("EndDrag", &TBrowseForm::EndDrag);
  t.Method("Changing", &TBrowseForm::Changing);
  t.Method("Editing", &TBrowseForm::Editing);
  t.Method("Edited", &TBrowseForm::Edited);
  t.Method("Open1Click", &TBrowseForm::Open1Click);
});

// Every base property the two tables publish, away from its default, and
// every event bound.
constexpr const char* kStoredForm = R"(object Form1: TBrowseForm
  Left = 0
  Top = 0
  Width = 639
  Height = 300
  object DirTree1: TDirTree
    Left = 0
    Top = 0
    Width = 151
    Height = 254
    OpenDrive = True
    BorderStyle = bsNone
    DragCursor = crMultiDrag
    ShowLines = False
    ShowRoot = False
    DragMode = dmAutomatic
    Align = alLeft
    ParentCtl3D = False
    PopUpMenu = PopupMenu1
    ParentShowHint = False
    ShowHint = True
    Ctl3D = False
    OnEnter = Enter
    OnExit = Exit
    OnDragDrop = DragDrop
    OnDragOver = DragOver
    OnStartDrag = StartDrag
    OnEndDrag = EndDrag
    OnMouseDown = MouseDown
    OnMouseUp = MouseUp
    OnMouseMove = MouseMove
    OnKeyDown = KeyDown
    OnKeyUp = KeyUp
    OnKeyPress = KeyPress
  end
  object FileListView1: TFileListView
    Left = 151
    Top = 0
    Width = 480
    Height = 254
    Align = alClient
    BorderStyle = bsNone
    Ctl3D = False
    DragCursor = crHandPoint
    DragMode = dmAutomatic
    ReadOnly = False
    IconOptions.Arrangement = iaLeft
    IconOptions.AutoArrange = True
    IconOptions.WrapText = False
    ParentShowHint = False
    PopupMenu = PopupMenu1
    ShowHint = False
    ViewStyle = vsReport
    OnChanging = Changing
    OnEdited = Edited
    OnEditing = Editing
    OnEnter = Enter
    OnExit = Exit
    OnDragDrop = DragDrop
    OnDragOver = DragOver
    OnStartDrag = StartDrag
    OnEndDrag = EndDrag
    OnMouseDown = MouseDown
    OnMouseMove = MouseMove
    OnMouseUp = MouseUp
    OnKeyDown = KeyDown
    OnKeyPress = KeyPress
    OnKeyUp = KeyUp
  end
  object PopupMenu1: TPopupMenu
    AutoPopup = False
    object Open1: TMenuItem
      Caption = '&Open'
      ShortCut = 16463
      OnClick = Open1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object View1: TMenuItem
      Caption = '&View'
      object Large1: TMenuItem
        Caption = 'Lar&ge'
        Checked = True
        Enabled = False
        Visible = False
      end
    end
  end
end
)";

// The names this work added to the two tables and to the menu classes.
const Lines kNewNames = {"BorderStyle", "DragCursor",  "ShowLines", "ShowRoot",       "DragMode",
                         "ParentCtl3D", "PopUpMenu",   "PopupMenu", "ParentShowHint", "ShowHint",
                         "Ctl3D",       "IconOptions", "OnEnter",   "OnExit",         "OnDragDrop",
                         "OnDragOver",  "OnStartDrag", "OnEndDrag", "OnMouseDown",    "OnMouseUp",
                         "OnMouseMove", "OnKeyDown",   "OnKeyUp",   "OnKeyPress",     "OnChanging",
                         "OnEdited",    "OnEditing"};

// Finds the line anywhere in the text, whichever object it belongs to. Tests that care about
// nesting compare positions instead.
bool Has(const std::string& text, const std::string& line) {
  return text.find(line) != std::string::npos;
}

class InputFormTest : public ::testing::Test {
 protected:
  // The members are complete when this body runs, so the file system is filled after the services
  // are in place but before a form is read. C:\DATA is made current because the list takes its
  // folder from there.
  InputFormTest() {
    fs.AddDrive('C', DRIVE_FIXED);
    fs.AddFolder("C:\\DATA\\SUB");
    fs.AddFile("C:\\DATA\\a.txt", 3);
    fs.SetCurrentDirectory("C:\\DATA");
  }

  // Gives a form that has been read and shown. The front end events of that phase are dropped, so
  // a test sees just its own; the form's log is not cleared, and tests that compare it after
  // preparing a selection clear it themselves. The form has no owner, so the returned pointer is
  // what keeps it alive.
  std::unique_ptr<TBrowseForm> ReadForm(const std::string& text) {
    auto form = std::make_unique<TBrowseForm>(nullptr);
    ReadComponentText(*form, text);
    form->Show();
    front.ClearEvents();
    return form;
  }

  MemoryFileSystem fs;
  MemoryShell shell;
  MemoryLocale locale{','};
  HeadlessFrontEnd front;
  // Holds the addresses of the members above. Being declared last, it is built after them and
  // destroyed before them, so the services do not outlive what they point to.
  ScopedServices services{&fs, &shell, &locale, &front};
};

// Reads the stored form, checks the values in the objects, writes the form and reads that text
// again. Tree and list are given different cursors, so a value that landed in the wrong control
// would show.
TEST_F(InputFormTest, EveryNewPropertyReadsAndWritesBack) {
  auto form = ReadForm(kStoredForm);
  TDirTree& tree = *form->DirTree1;
  TFileListView& list = *form->FileListView1;
  TPopupMenu& menu = *form->PopupMenu1;

  EXPECT_EQ(tree.BorderStyle(), bsNone);
  EXPECT_EQ(tree.DragCursor(), crMultiDrag);
  EXPECT_FALSE(tree.ShowLines());
  EXPECT_FALSE(tree.ShowRoot());
  EXPECT_EQ(tree.DragMode(), dmAutomatic);
  EXPECT_FALSE(tree.ParentCtl3D());
  EXPECT_FALSE(tree.Ctl3D());
  // The menu stands after both controls in the text, so this reference is to an object not yet
  // read at that point and has to be resolved later. The tree publishes the property as PopUpMenu,
  // the list as PopupMenu.
  EXPECT_EQ(tree.PopupMenu(), &menu);
  EXPECT_FALSE(tree.ParentShowHint());
  EXPECT_TRUE(tree.ShowHint());
  // An event that was bound converts to true; this proves that the names were resolved, not what
  // the handlers do.
  for (bool assigned :
       {bool(tree.OnEnter), bool(tree.OnExit), bool(tree.OnDragDrop), bool(tree.OnDragOver),
        bool(tree.OnStartDrag), bool(tree.OnEndDrag), bool(tree.OnMouseDown), bool(tree.OnMouseUp),
        bool(tree.OnMouseMove), bool(tree.OnKeyDown), bool(tree.OnKeyUp), bool(tree.OnKeyPress)})
    EXPECT_TRUE(assigned);

  EXPECT_EQ(list.BorderStyle(), bsNone);
  EXPECT_FALSE(list.Ctl3D());
  EXPECT_EQ(list.DragCursor(), crHandPoint);
  EXPECT_EQ(list.IconOptions().Arrangement(), iaLeft);
  EXPECT_TRUE(list.IconOptions().AutoArrange());
  EXPECT_FALSE(list.IconOptions().WrapText());
  EXPECT_EQ(list.PopupMenu(), &menu);
  EXPECT_FALSE(list.ShowHint());
  EXPECT_FALSE(list.ParentShowHint());
  EXPECT_TRUE(list.OnChanging && list.OnEditing && list.OnEdited && list.OnKeyDown);

  EXPECT_FALSE(menu.AutoPopup());
  // Asserted because the items are then taken by index.
  ASSERT_EQ(menu.Items().Count(), 3);
  const TMenuItem& open = *menu.Items().Items(0);
  EXPECT_EQ(open.Caption(), "&Open");
  // The stored 16463 is 16384 for Ctrl plus 79, the code of 'O'.
  EXPECT_EQ(open.ShortCut(), ShortCut('O', ssCtrl));
  // A caption of "-" alone is what makes an item a separator line.
  EXPECT_TRUE(menu.Items().Items(1)->IsLine());
  const TMenuItem& view = *menu.Items().Items(2);
  ASSERT_EQ(view.Count(), 1);
  EXPECT_TRUE(view.Items(0)->Checked());
  EXPECT_FALSE(view.Items(0)->Enabled());
  EXPECT_FALSE(view.Items(0)->Visible());
  // Large1 is a sub-item of View1, so the menu is found by going up through the parent item.
  EXPECT_EQ(view.Items(0)->GetParentMenu(), &menu);

  // What is written reads back into the same text.
  const std::string text = WriteComponentText(*form);
  // Samples of the written lines. The comparison of the two whole texts at the end covers the
  // lines that are not named here.
  for (const char* line : {"BorderStyle = bsNone",
                           "DragCursor = crMultiDrag",
                           "ShowLines = False",
                           "ShowRoot = False",
                           "DragMode = dmAutomatic",
                           "ParentCtl3D = False",
                           "PopUpMenu = PopupMenu1",
                           "PopupMenu = PopupMenu1",
                           "ParentShowHint = False",
                           "ShowHint = True",
                           "ShowHint = False",
                           "Ctl3D = False",
                           "DragCursor = crHandPoint",
                           "IconOptions.Arrangement = iaLeft",
                           "IconOptions.AutoArrange = True",
                           "IconOptions.WrapText = False",
                           "OnEnter = Enter",
                           "OnKeyPress = KeyPress",
                           "OnChanging = Changing",
                           "OnEdited = Edited",
                           "OnEditing = Editing",
                           "OnStartDrag = StartDrag",
                           "AutoPopup = False",
                           "object Open1: TMenuItem",
                           "Caption = '&Open'",
                           "ShortCut = 16463",
                           "OnClick = Open1Click",
                           "object Large1: TMenuItem",
                           "Checked = True",
                           "Enabled = False",
                           "Visible = False"})
    EXPECT_TRUE(Has(text, line)) << line << " in\n" << text;
  // The sub-item is written inside its item, which is written inside the menu.
  EXPECT_LT(text.find("object View1"), text.find("object Large1"));
  // An object that is written inside another starts after it, so the positions show the nesting
  // order.
  EXPECT_LT(text.find("object PopupMenu1"), text.find("object Open1"));
  // The list reads its folder from the current directory, so the second reading has to start where
  // the first one did.
  fs.SetCurrentDirectory("C:\\DATA");
  auto again = ReadForm(text);
  // Equal texts mean that nothing was lost or changed on the way through the objects, including
  // properties that are not checked one by one above.
  EXPECT_EQ(WriteComponentText(*again), text);
}

// Objects with no properties in the text keep the values their constructors gave them. Those
// values must agree with the defaults used for writing, or a form would gain lines just by being
// read and saved.
TEST_F(InputFormTest, DefaultsAreLeftOut) {
  auto form = ReadForm(R"(object Form1: TBrowseForm
  object DirTree1: TDirTree
  end
  object FileListView1: TFileListView
  end
  object PopupMenu1: TPopupMenu
    object Open1: TMenuItem
    end
  end
end
)");
  const TDirTree& tree = *form->DirTree1;
  const TFileListView& list = *form->FileListView1;
  EXPECT_EQ(tree.BorderStyle(), bsSingle);
  EXPECT_EQ(list.BorderStyle(), bsSingle);
  EXPECT_EQ(tree.DragCursor(), crDrag);
  EXPECT_EQ(list.DragMode(), dmManual);
  EXPECT_TRUE(tree.ShowLines() && tree.ShowRoot() && tree.Ctl3D() && tree.ParentCtl3D());
  EXPECT_TRUE(tree.ParentShowHint() && list.ParentShowHint());
  EXPECT_FALSE(tree.ShowHint());
  EXPECT_EQ(list.IconOptions().Arrangement(), iaTop);
  EXPECT_FALSE(list.IconOptions().AutoArrange());
  EXPECT_TRUE(list.IconOptions().WrapText());
  const std::string text = WriteComponentText(*form);
  // The two endings match a property as it is written: "Name =" for a plain one, and "Name." for
  // the parts of one that holds an object, such as IconOptions.Arrangement.
  for (const std::string& name : kNewNames)
    EXPECT_FALSE(Has(text, name + " =") || Has(text, name + ".")) << name << " in\n" << text;
  // A menu and an item at their defaults write nothing of their own.
  EXPECT_TRUE(Has(text, "  object PopupMenu1: TPopupMenu\n    object Open1: TMenuItem\n    end\n"))
      << text;
}

TEST_F(InputFormTest, AStoredMenusShortCutRunsItsItemWhileTheListHasTheFocus) {
  auto form = ReadForm(kStoredForm);
  TFileListView& list = *form->FileListView1;
  // Gives the list the focus and logs the "enter" line expected below.
  list.SetFocus();
  // A variable, because the key is passed by reference; it comes back as 0 when the short-cut has
  // used it.
  std::uint16_t key = 'O';
  list.UserKeyDown(key, ssCtrl);
  EXPECT_EQ(key, 0);
  // The short-cut goes first: the key handler does not hear it.
  EXPECT_EQ(form->log, (Lines{"enter FileListView1", "click Open1"}));

  // AutoPopup is off: a right-click opens nothing; a program may still.
  form->log.clear();
  // The mouse event still reaches its handler when AutoPopup is off; just the opening of the menu
  // is left out.
  list.UserMouseUp(mbRight, 0, 10, 20);
  EXPECT_EQ(front.Events(), Lines{});
  // Decides in advance what the next popup will return. The item is named without the "&" of its
  // caption, and it has to be set before the menu opens.
  front.ChooseNext("Open");
  form->PopupMenu1->PopupOver(list, 10, 20);
  EXPECT_EQ(form->log, (Lines{"mouseup FileListView1 1 10,20", "click Open1"}));
  EXPECT_EQ(front.Events(), (Lines{"Popup PopupMenu1 over FileListView1 at 10,20: Open"}));
}

// The list holds " .", " ..", " SUB", "a.txt"; the tree the drive C:.
class RowOntoNodeTest : public InputFormTest, public ::testing::WithParamInterface<bool> {};

// Plays one drag with both answers of DragOver. The steps are the same up to the release; what
// differs is the cursor and the way the drag ends.
TEST_P(RowOntoNodeTest, APersonDragsARowOntoANode) {
  const bool accept = GetParam();
  auto form = ReadForm(kStoredForm);
  form->accept = accept;
  TDirTree& tree = *form->DirTree1;
  TFileListView& list = *form->FileListView1;
  // Searches from row 0 with that row included, for the whole caption and without wrapping round.
  TListItem* row = list.FindCaption(0, "a.txt", false, true, false);
  ASSERT_NE(row, nullptr);
  // DragDrop logs the selected row, so it has to be selected first. That sets off the changing
  // event, which is why the log is cleared after it.
  list.SetSelected(row);
  form->log.clear();

  // Pressed on the row (dmAutomatic), moved past the threshold, over the
  // tree (its client area starts 151 pixels to the left), released there.
  list.UserMouseDown(mbLeft, ssLeft, 30, 40);
  // Two pixels across and one down from the press: too little to count as a drag, so a click with
  // a slightly moving hand stays a click.
  list.UserMouseMove(ssLeft, 32, 41);
  EXPECT_FALSE(list.Dragging());
  // Seven pixels from the press starts the drag. The move itself is logged first, then startdrag,
  // then the list is entered as the first target under the pointer.
  list.UserMouseMove(ssLeft, 37, 41);
  EXPECT_TRUE(list.Dragging());
  // Entering the tree first takes leave of the list, at the last point known there, 37,41.
  // Coordinates from here on are those of the tree.
  DragPointerMoved(&tree, 20, 10);
  // The cursor comes from the source: crHandPoint is the DragCursor of the list, not the
  // crMultiDrag of the tree.
  EXPECT_EQ(DragCursorNow(), accept ? crHandPoint : crNoDrop);
  DragPointerMoved(&tree, 21, 12);
  DragPointerReleased(&tree, 21, 12);
  EXPECT_FALSE(list.Dragging());
  // No source may be left behind, or a later mouse move would still belong to this drag.
  EXPECT_EQ(DragSourceControl(), nullptr);

  Lines expected = {"mousedown FileListView1 0 30,40",
                    "mousemove FileListView1 32,41",
                    "mousemove FileListView1 37,41",
                    "startdrag FileListView1",
                    "dragover FileListView1 from FileListView1 enter 37,41",
                    "dragover FileListView1 from FileListView1 leave 37,41",
                    "dragover DirTree1 from FileListView1 enter 20,10",
                    "dragover DirTree1 from FileListView1 move 21,12"};
  // An accepted drop goes straight from the last move to dragdrop, with no leave, and the source
  // hears the target and the point. When refused, the tree gets a leave instead of a drop, and the
  // source hears no target and 0,0.
  if (accept) {
    expected.push_back("dragdrop DirTree1 a.txt onto C:\\ 21,12");
    expected.push_back("enddrag FileListView1 DirTree1 21,12");
  } else {
    expected.push_back("dragover DirTree1 from FileListView1 leave 21,12");
    expected.push_back("enddrag FileListView1 nil 0,0");
  }
  // Compares the whole log, so it also shows that the release is not reported as a mouse-up.
  EXPECT_EQ(form->log, expected);
}

INSTANTIATE_TEST_SUITE_P(AcceptedOrRefused, RowOntoNodeTest, ::testing::Bool());

// The stored form sets ReadOnly to False, so the first half can rename the row. The second half
// repeats the attempt with ReadOnly on and expects no event and no change.
TEST_F(InputFormTest, EditingACaptionIsQuietWhileReadOnly) {
  auto form = ReadForm(kStoredForm);
  TFileListView& list = *form->FileListView1;
  TListItem* row = list.FindCaption(0, "a.txt", false, true, false);
  ASSERT_NE(row, nullptr);
  form->log.clear();
  EXPECT_TRUE(list.UserBeginEdit(row));
  EXPECT_TRUE(list.UserEndEdit(row, "b.txt"));
  EXPECT_EQ(row->Caption(), "b.txt");
  EXPECT_EQ(form->log, (Lines{"editing a.txt", "edited a.txt"}));

  form->log.clear();
  list.SetReadOnly(true);
  // The row has to be looked up again. It was renamed to b.txt above, yet a.txt is found: setting
  // ReadOnly has brought the rows back from the folder, where the file kept its name, so the old
  // pointer must not be used any more.
  row = list.FindCaption(0, "a.txt", false, true, false);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(list.UserBeginEdit(row));
  // Ending an edit that was not allowed to begin fails as well and leaves the caption as it is.
  EXPECT_FALSE(list.UserEndEdit(row, "c.txt"));
  EXPECT_EQ(row->Caption(), "a.txt");
  EXPECT_EQ(form->log, Lines{});
}

TEST_F(InputFormTest, OnChangingAsksBeforeTheSelectionMovesAndMayRefuse) {
  auto form = ReadForm(kStoredForm);
  TFileListView& list = *form->FileListView1;
  bool allow = false;
  // Replaces the handler bound by the stored form. It reads allow through a reference, so the test
  // can change the answer between two attempts.
  list.OnChanging = [&](TObject*, TListItem* item, int change, bool& allow_change) {
    form->log.push_back("changing " + item->Caption() + " " + std::to_string(change));
    allow_change = allow;
  };
  TListItem* row = list.FindCaption(0, "a.txt", false, true, false);
  ASSERT_NE(row, nullptr);
  form->log.clear();
  row->SetSelected(true);
  // The question comes before the change, so a refusal leaves the row unselected; there is nothing
  // to undo.
  EXPECT_FALSE(row->Selected());
  allow = true;
  row->SetSelected(true);
  EXPECT_TRUE(row->Selected());
  // One question for each attempt, the refused one and the allowed one.
  EXPECT_EQ(form->log, (Lines{"changing a.txt 8", "changing a.txt 8"}));
}

}  // namespace
}  // namespace dv::test
