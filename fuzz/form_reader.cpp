// The stored-form reader on any text: a form is read from it, or EReadError
// "Line n: ..." says why not and leaves the form without anything the read
// made; errors of the components' own setters pass as they are. Never a
// crash, a leak or a published field left pointing at a freed component. A
// text that parses is also written back and parses to the same description.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/Forms.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryShell.h"
#include "platform/published/ClassRegistry.h"
#include "platform/published/FormText.h"
#include "platform/services/Services.h"
#include "platform/streaming/FormReader.h"

namespace {

// A main form of the usual shape, with fields and a handler for the text to name.
class TFuzzForm : public dv::TForm {
 public:
  explicit TFuzzForm(dv::TComponent* AOwner) : dv::TForm(AOwner) {}
  void DirTree1DirChange(dv::TObject*, const std::string& ChangedDir) {
    if (StatusBar != nullptr) StatusBar->SetSimpleText(ChangedDir);
  }
  dv::TStatusBar* StatusBar = nullptr;
  dv::TDirTree* DirTree1 = nullptr;
  dv::TFileListView* FileListView1 = nullptr;
  dv::TLabel* Label1 = nullptr;
  dv::TEdit* Edit1 = nullptr;
};

const dv::ClassRegistration<TFuzzForm, dv::TForm> kFuzzForm("TFuzzForm", [](auto& t) {
  t.Method("DirTree1DirChange", &TFuzzForm::DirTree1DirChange);
  t.Field("StatusBar", &TFuzzForm::StatusBar);
  t.Field("DirTree1", &TFuzzForm::DirTree1);
  t.Field("FileListView1", &TFuzzForm::FileListView1);
  t.Field("Label1", &TFuzzForm::Label1);
  t.Field("Edit1", &TFuzzForm::Edit1);
});

// Each field holds null or a component the form owns.
bool FieldsAreSound(const TFuzzForm& form) {
  for (const dv::TComponent* c : {static_cast<const dv::TComponent*>(form.StatusBar),
                                  static_cast<const dv::TComponent*>(form.DirTree1),
                                  static_cast<const dv::TComponent*>(form.FileListView1),
                                  static_cast<const dv::TComponent*>(form.Label1),
                                  static_cast<const dv::TComponent*>(form.Edit1)}) {
    if (c == nullptr) continue;
    bool owned = false;
    for (int i = 0; i < form.ComponentCount(); ++i) owned = owned || form.Components(i) == c;
    if (!owned) return false;
  }
  return true;
}

void CheckRoundTrip(std::string_view text) {
  dv::StoredObject doc;
  try {
    doc = dv::ParseFormText(text);
  } catch (const dv::EReadError& e) {
    FUZZ_CHECK(e.Message().rfind("Line ", 0) == 0);
    return;
  }
  const std::string written = dv::FormatFormText(doc);
  dv::StoredObject again;
  try {
    again = dv::ParseFormText(written);
  } catch (const dv::EReadError& e) {
    dv::fuzz::Show("written", written);
    FUZZ_CHECK(!"a written description does not parse");
  }
  FUZZ_CHECK(dv::FormatFormText(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(text);

  dv::MemoryFileSystem fs;
  fs.AddDrive('C', dv::DRIVE_FIXED);
  fs.AddDrive('D', dv::DRIVE_CDROM, /*medium*/ false);
  fs.AddFolder("C:\\WINDOWS\\SYSTEM");
  fs.AddFolder("C:\\DATA\\.hidden", dv::FILE_ATTRIBUTE_DIRECTORY | dv::FILE_ATTRIBUTE_HIDDEN);
  fs.AddFile("C:\\DATA\\FILE.TXT", 1234);
  fs.SetCurrentDirectory("C:\\DATA");
  dv::MemoryShell shell;
  dv::HeadlessFrontEnd front;
  const dv::ScopedServices services(&fs, &shell, nullptr, &front);

  TFuzzForm form(nullptr);
  try {
    dv::ReadComponentText(form, text);
  } catch (const dv::EReadError& e) {
    // Told before anything was made.
    FUZZ_CHECK(e.Message().rfind("Line ", 0) == 0);
    FUZZ_CHECK(form.ComponentCount() == 0);
  } catch (const dv::Exception&) {
    // A component's own error, such as the tree's "Directory not valid !!!".
  }
  FUZZ_CHECK(FieldsAreSound(form));
  FUZZ_CHECK(fs.OpenSearches() == 0);
  return 0;
}
