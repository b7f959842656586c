/*
 * Turns what the form reader does to a form and its children into lines of one shared log, so that
 * tests can check the order of the steps. Static registrations tie property, event, method and
 * field names to members of the three classes. TDemoForm's constructor passes itself and a text
 * such as kSampleForm to the reader, and the tree and list constructors, the setters defined here
 * and the Loaded methods append their lines. Nothing here empties the log, so entries stay until a
 * caller clears it.
 */
#include "sample_classes.h"

#include "platform/base/Exceptions.h"
#include "platform/published/ClassRegistry.h"
#include "platform/streaming/FormReader.h"

namespace dv::test {

// A static inside the function exists from the first call on, so the log can be used no matter
// which file's globals are built first.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string StateOf(const TComponent& c) {
  std::string flags;
  if (c.HasState(csLoading)) flags += "loading";
  if (c.HasState(csReading)) flags += flags.empty() ? "reading" : " reading";
  return flags.empty() ? "" : " [" + flags + "]";
}

namespace {

void LogSet(const TComponent& c, const std::string& what) {
  Log().push_back(c.Name() + "." + what + StateOf(c));
}

std::string LoadState(const TComponent* c) {
  if (c == nullptr) return "missing";
  return c->HasState(csLoading) ? "loading" : "loaded";
}

}  // namespace

TDemoTree::TDemoTree(TComponent* AOwner) : TWinControl(AOwner) {
  // Same colour as the Color default in kTree below; the two have to change together.
  SetColor(clWindow);
  // With no owner, or one that is no TForm, the cast gives null and the line says empty.
  const auto* form = dynamic_cast<const TForm*>(AOwner);
  Log().push_back("create TDemoTree, form caption " + (form != nullptr && !form->Caption().empty()
                                                           ? std::string("set")
                                                           : std::string("empty")));
}

void TDemoTree::SetOpenDrive(bool value) {
  open_drive_ = value;
  LogSet(*this, std::string("OpenDrive = ") + (value ? "True" : "False"));
}

void TDemoTree::SetAttributes(std::uint8_t value) {
  attributes_ = value;
  LogSet(*this, "Attributes = " + std::to_string(value));
}

// Logs how far its siblings have got, looked up by name through the owner; without an owner both
// count as missing. The event is fired here and not in SetOpenDrive, since kSampleForm gives
// OpenDrive before OnDirChange, when no handler is set yet.
void TDemoTree::Loaded() {
  TWinControl::Loaded();
  const TComponent* owner = Owner();
  Log().push_back("Loaded " + Name() + ": StatusBar " +
                  LoadState(owner ? owner->FindComponent("StatusBar") : nullptr) +
                  ", FileListView1 " +
                  LoadState(owner ? owner->FindComponent("FileListView1") : nullptr));
  if (fail_loaded) throw Exception("Directory not valid !!!");
  if (open_drive_ && OnDirChange) OnDirChange(this, "C:\\");
}

TDemoList::TDemoList(TComponent* AOwner) : TWinControl(AOwner) {
  Log().push_back("create TDemoList");
}

void TDemoList::SetDirectoryTree(TDemoTree* value) {
  tree_ = value;
  LogSet(*this, "DirectoryTree = " + (value ? value->Name() : std::string("nil")));
}

void TDemoList::SetFileType(std::uint8_t value) {
  file_type_ = value;
  LogSet(*this, "FileType = " + std::to_string(value));
}

void TDemoList::SetReadOnly(bool value) {
  read_only_ = value;
  LogSet(*this, std::string("ReadOnly = ") + (value ? "True" : "False"));
}

void TDemoList::SetHeader(std::uint8_t value) {
  header_ = value;
  LogSet(*this, "Header = " + std::to_string(value));
}

void TDemoList::SetViewStyle(TViewStyle value) {
  view_style_ = value;
  LogSet(*this, "ViewStyle = " + std::to_string(value));
}

void TDemoList::Loaded() {
  TWinControl::Loaded();
  Log().push_back("Loaded " + Name() + ": DirectoryTree " + (tree_ ? tree_->Name() : "nil"));
}

// Reading has to wait for the body: the pointer fields have had their nullptr initialisers by
// then, so what is stored in them while reading is not reset.
TDemoForm::TDemoForm(TComponent* AOwner, const std::string& text) : TForm(AOwner) {
  if (!text.empty()) ReadComponentText(*this, text);
}

void TDemoForm::Loaded() {
  TForm::Loaded();
  Log().push_back("Loaded " + Name());
}

void TDemoForm::DirTree1DirChange(TObject* /*Sender*/, const std::string& ChangedDir) {
  Log().push_back("DirTree1DirChange " + ChangedDir);
  StatusBar->SetSimpleText(ChangedDir);
}

void TDemoForm::FormShow(TObject* /*Sender*/) { Log().push_back("FormShow"); }

namespace {

const ClassRegistration<TDemoTree, TWinControl> kTree("TDemoTree", [](PropertyTable<TDemoTree>& t) {
  t.Boolean("OpenDrive", &TDemoTree::OpenDrive, &TDemoTree::SetOpenDrive).Default(false);
  t.SetOf("Attributes", &TDemoTree::Attributes, &TDemoTree::SetAttributes,
          Members({"daHidden", "daSystem"}))
      .Default(0);
  t.Publish("Align");
  t.Publish("Color").Default(clWindow);
  t.Publish("ParentColor");
  t.Publish("Visible");
  t.Event("OnDirChange", &TDemoTree::OnDirChange);
});

// Counted in member order from bit 0, FileType's default 64 is ftNormal alone and Header's 13 is 1
// + 4 + 8: hdrSize, hdrDateTime and hdrAttr. Both match the initial values of the fields.
const ClassRegistration<TDemoList, TWinControl> kList("TDemoList", [](PropertyTable<TDemoList>& t) {
  t.Publish("Align");
  t.Reference("DirectoryTree", &TDemoList::DirectoryTree, &TDemoList::SetDirectoryTree);
  t.Reference("FileEdit", &TDemoList::FileEdit, &TDemoList::SetFileEdit);
  t.SetOf("FileType", &TDemoList::FileType, &TDemoList::SetFileType,
          Members({"ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID", "ftDirectory", "ftArchive",
                   "ftNormal"}))
      .Default(64);
  t.Boolean("ReadOnly", &TDemoList::ReadOnly, &TDemoList::SetReadOnly);
  t.SetOf("Header", &TDemoList::Header, &TDemoList::SetHeader,
          Members({"hdrSize", "hdrType", "hdrDateTime", "hdrAttr"}))
      .Default(13);
  // Has no default to compare with; the Stored test decides instead, and leaves out "*.*".
  t.String("Mask", &TDemoList::Mask, &TDemoList::SetMask)
      .NoDefault()
      .Stored([](const TDemoList& l) { return l.Mask() != "*.*"; });
  t.Publish("TabOrder");
  t.Enumeration("ViewStyle", &TDemoList::ViewStyle, &TDemoList::SetViewStyle,
                Members({"vsIcon", "vsSmallIcon", "vsList", "vsReport"}))
      .Default(vsIcon);
});

// The strings have to match the names used in the form text, such as the handler in "OnDirChange =
// DirTree1DirChange" and the object names for the three pointers.
const ClassRegistration<TDemoForm, TForm> kForm("TDemoForm", [](PropertyTable<TDemoForm>& t) {
  t.Method("DirTree1DirChange", &TDemoForm::DirTree1DirChange);
  t.Method("FormShow", &TDemoForm::FormShow);
  t.Field("StatusBar", &TDemoForm::StatusBar);
  t.Field("DirTree1", &TDemoForm::DirTree1);
  t.Field("FileListView1", &TDemoForm::FileListView1);
});

}  // namespace

// DirTree1 stands before FileListView1, whose DirectoryTree names it. By the member order above,
// FileType here is 16 + 64 = 80 and Header 1 + 2 + 4 + 8 = 15, both different from their defaults.
const char* const kSampleForm = R"(object Form1: TDemoForm
  Left = 58
  Top = 125
  Width = 639
  Height = 300
  Caption = 'This is a demo of the TDirtree and TFileListView components...'
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object StatusBar: TStatusBar
    Left = 0
    Top = 254
    Width = 631
    Height = 19
    Panels = <>
    SimplePanel = True
  end
  object DirTree1: TDemoTree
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
  object FileListView1: TDemoList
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
)";

}  // namespace dv::test
