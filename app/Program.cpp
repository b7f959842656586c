#include "app/Program.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DraggedFiles.h"
#include "app/FolderHistory.h"
#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/EntryText.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListView.h"
#include "platform/base/ScopeExit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/VirtualKeys.h"

namespace dv {

namespace {

// A column's caption without the blanks that pad it ("Size        ").
std::string ColumnName(const std::string& caption) {
  const auto first = caption.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

// Opens the list's focused file row; false for a folder row or none.
bool OpenFocusedFile(const TFileListView& list, const DocumentOpener& open) {
  const TListItem* row = list.ItemFocused();
  if (row == nullptr || !open) return false;
  const TSubItems& texts = row->SubItems();
  if (texts.Count() > 0 && texts[0] == "Directory") return false;
  open(JoinPath(list.CurrentDir(), row->Caption()));
  return true;
}

// A double click or Enter on a file row opens the file; on a folder row
// they go on to the list's own handling, which moves into the folder.
void OpenFileRows(TFileListView& list, const DocumentOpener& open) {
  list.OnDblClick = [&list, open](TObject*) { OpenFocusedFile(list, open); };
  list.OnKeyDown = [&list, open](TObject*, std::uint16_t& Key, TShiftState Shift) {
    if (Key == VK_RETURN && Shift == 0 && OpenFocusedFile(list, open)) Key = 0;
  };
}

// "Sort by", over the list: an entry per column that sorts, with the list's
// own key for it (Ctrl+1 ...), which clicks that column's header as the entry
// does; the column the rows are sorted by is checked.
void AddSortMenu(TForm1& form, TPopupMenu& menu) {
  TFileListView& list = *form.FileListView1;
  TMenuItem& sort_by = MakeComponent<TMenuItem>(form);
  sort_by.SetCaption("Sort &by");
  std::vector<TMenuItem*> entries;
  for (int i = 0; i < kSortedColumns; ++i) {
    TMenuItem& entry = MakeComponent<TMenuItem>(form);
    entry.OnClick = [&list, i](TObject*) { list.ClickColumn(i); };
    sort_by.Add(&entry);
    entries.push_back(&entry);
  }
  menu.Items().Add(&sort_by);
  menu.OnPopup = [&menu, &list, &sort_by, entries](TObject*) {
    sort_by.SetVisible(menu.PopupComponent() == &list);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      TMenuItem& entry = *entries[static_cast<std::size_t>(i)];
      entry.SetVisible(i < list.Columns().Count() && list.ColumnClick());
      if (!entry.Visible()) continue;
      entry.SetCaption(ColumnName(list.Column(i)->Caption()) + "\t" +
                       ShortCutToText(ShortCut(static_cast<std::uint16_t>('1' + i), ssCtrl)));
      entry.SetChecked(list.SortIndicatorColumn() == i);
    }
  };
}

// The right-click menu of both views: Open, Copy path, Refresh, each for the
// view it was opened over (the list's focused row; the tree's node under the
// pointer, which the right-click leaves unchosen, or its selected node).
void AddViewMenu(TForm1& form, const DocumentOpener& open, const PathForms& forms) {
  TPopupMenu& menu = MakeComponent<TPopupMenu>(form);
  TFileListView& list = *form.FileListView1;
  TDirTree& tree = *form.DirTree1;
  const auto tree_node = [&menu, &tree] {
    const TPoint at = menu.PopupPoint();
    TTreeNode* node = tree.GetNodeAt(at.X, at.Y);
    return node != nullptr ? node : tree.Selected();
  };
  const auto add = [&](const char* caption, std::function<void(bool over_list)> act) {
    TMenuItem& item = MakeComponent<TMenuItem>(form);
    item.SetCaption(caption);
    item.OnClick = [&menu, &list, act = std::move(act)](TObject*) {
      act(menu.PopupComponent() == &list);
    };
    menu.Items().Add(&item);
  };
  add("&Open", [&list, tree_node, open](bool over_list) {
    if (!over_list) {
      if (TTreeNode* node = tree_node()) node->Expand();
      return;
    }
    if (!OpenFocusedFile(list, open)) list.NavigationKey(VK_RETURN);
  });
  add("&Copy path", [&list, tree_node, forms](bool over_list) {
    std::string path = over_list ? std::string() : DirPathOf(tree_node());
    if (over_list) {
      const TListItem* row = list.ItemFocused();
      path = row != nullptr ? JoinPath(list.CurrentDir(), RowName(*row)) : list.CurrentDir();
    }
    if (!path.empty()) Front().SetClipboardPath(forms.Shown(path));
  });
  add("&Refresh", [&list, &tree](bool over_list) {
    if (over_list)
      list.Refresh();
    else
      tree.Refresh();
  });
  AddSortMenu(form, menu);
  list.SetPopupMenu(&menu);
  tree.SetPopupMenu(&menu);
}

// Back and forward through the folders visited: Alt+Left and Alt+Right (and
// the browser keys, which the mouse's side buttons send) in either view.
void AddFolderHistory(TForm1& form) {
  TDirTree& tree = *form.DirTree1;
  TFileListView& list = *form.FileListView1;
  auto history = std::make_shared<FolderHistory>();
  // The folder the start reported comes first.
  history->Visit(tree.Directory());
  auto walking = std::make_shared<bool>(false);
  TDirChangeEvent told = tree.OnDirChange;
  tree.OnDirChange = [told, history, walking](TObject* Sender, const std::string& ChangedDir) {
    if (told) told(Sender, ChangedDir);
    if (!*walking) history->Visit(ChangedDir);
  };
  const auto go = [&tree, history, walking](bool back) {
    const std::string folder = back ? history->Back() : history->Forward();
    if (folder.empty()) return;
    *walking = true;
    const ScopeExit done([&walking] { *walking = false; });
    tree.SetDirectory(folder);
  };
  const auto keys = [go](TKeyEvent before) {
    return [go, before](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
      if (before) before(Sender, Key, Shift);
      const bool back =
          (Key == VK_LEFT && Shift == ssAlt) || (Key == VK_BROWSER_BACK && Shift == 0);
      const bool forward =
          (Key == VK_RIGHT && Shift == ssAlt) || (Key == VK_BROWSER_FORWARD && Shift == 0);
      if (!back && !forward) return;
      Key = 0;
      go(back);
    };
  };
  tree.OnKeyDown = keys(tree.OnKeyDown);
  list.OnKeyDown = keys(list.OnKeyDown);
}

}  // namespace

int RunDirview(DocumentOpener open, PathForms forms) {
  return RunApplication([&open, &forms](TApplication& app) {
    TForm1& form = app.CreateForm<TForm1>();
    // The program keeps its views true to the disk, opens files and has a
    // menu on both views; the stored form leaves the components as they are.
    form.DirTree1->SetWatchChanges(true);
    form.FileListView1->SetWatchChanges(true);
    form.FileListView1->SetKeepSortOrder(true);
    // A window made wider shows more of the names.
    form.FileListView1->SetFillColumn(0);
    if (open) OpenFileRows(*form.FileListView1, open);
    AddViewMenu(form, open, forms);
    AddFolderHistory(form);
    OfferDraggedFiles(*form.FileListView1, forms);
    AddPathBox(form, forms);
  });
}

}  // namespace dv
