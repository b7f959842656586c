#include "app/Program.h"

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"

namespace dv {

int RunDirview() {
  return RunApplication([](TApplication& app) {
    TForm1& form = app.CreateForm<TForm1>();
    // The program keeps its views true to the disk; the stored form leaves
    // the components as the components are.
    form.DirTree1->SetWatchChanges(true);
    form.FileListView1->SetWatchChanges(true);
  });
}

}  // namespace dv
