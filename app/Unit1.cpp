#include "app/Unit1.h"

#include "app/Unit1Form.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/published/ClassRegistry.h"
#include "platform/streaming/FormReader.h"

namespace dv {
namespace {

// These strings must match the names in kForm1Text, where OnDirChange refers to the method by its
// registered name.
const ClassRegistration<TForm1, TForm> kForm1("TForm1", [](PropertyTable<TForm1>& t) {
  t.Method("DirTree1DirChange", &TForm1::DirTree1DirChange);
  t.Field("StatusBar", &TForm1::StatusBar);
  t.Field("DirTree1", &TForm1::DirTree1);
  t.Field("FileListView1", &TForm1::FileListView1);
});

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  ReadComponentText(*this, kForm1Text);
  // The folder listed beside the tree stays marked while the list has the focus.
  DirTree1->SetHideSelection(false);
}

void TForm1::DirTree1DirChange(TObject* /*Sender*/, const std::string& ChangedDir) {
  StatusBar->SetSimpleText(ChangedDir);
}

}  // namespace dv
