#include "app/Program.h"

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/EntryText.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"

namespace dv {

namespace {

// A double click on a file row opens the file; one on a folder row goes on
// to the list's own handling, which moves into the folder.
void OpenFileRows(TFileListView& list, DocumentOpener open) {
  list.OnDblClick = [&list, open = std::move(open)](TObject*) {
    const TListItem* row = list.ItemFocused();
    if (row == nullptr) return;
    const TSubItems& texts = row->SubItems();
    if (texts.Count() > 0 && texts[0] == "Directory") return;
    open(JoinPath(list.CurrentDir(), row->Caption()));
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
