#include "app/Program.h"

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/EntryText.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/controls/VirtualKeys.h"

namespace dv {

namespace {

// A double click on a file row opens the file; one on a folder row goes on
// to the list's own handling, which moves into the folder.
// So does Enter, which a folder row leaves to the list's own keys.
void OpenFileRows(TFileListView& list, DocumentOpener open) {
  const auto open_focused = [&list, open = std::move(open)] {
    const TListItem* row = list.ItemFocused();
    if (row == nullptr) return false;
    const TSubItems& texts = row->SubItems();
    if (texts.Count() > 0 && texts[0] == "Directory") return false;
    open(JoinPath(list.CurrentDir(), row->Caption()));
    return true;
  };
  list.OnDblClick = [open_focused](TObject*) { open_focused(); };
  list.OnKeyDown = [open_focused](TObject*, std::uint16_t& Key, TShiftState Shift) {
    if (Key == VK_RETURN && Shift == 0 && open_focused()) Key = 0;
  };
}

}  // namespace

int RunDirview(DocumentOpener open) {
  return RunApplication([&open](TApplication& app) {
    TForm1& form = app.CreateForm<TForm1>();
    // The program keeps its views true to the disk; the stored form leaves
    // the components as the components are.
    form.DirTree1->SetWatchChanges(true);
    form.FileListView1->SetWatchChanges(true);
    if (open) OpenFileRows(*form.FileListView1, std::move(open));
  });
}

}  // namespace dv
