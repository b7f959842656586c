#include "widgets/FileListWidget.h"

#include "filelist/EntryText.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/qt/QtText.h"
#include "widgets/WidgetServices.h"

namespace dv {

// The list that tells the widget what a person does with its rows.
class FileListWidget::List final : public TFileListView {
 public:
  List(TComponent* AOwner, FileListWidget& widget) : TFileListView(AOwner), widget_(widget) {}

 protected:
  void DblClick() override {
    Activated();
    TFileListView::DblClick();
  }
  void ControlKeyDown(std::uint16_t& Key, TShiftState Shift) override {
    if (Key == VK_RETURN && Shift == 0) Activated();
    TFileListView::ControlKeyDown(Key, Shift);
  }
  void Change(TListItem* Item, int Change) override {
    TFileListView::Change(Item, Change);
    if ((Change & ctState) != 0) emit widget_.selectionChanged();
  }

 private:
  // The focused row's full path: a folder row's without the blank its
  // caption begins with, resolved (".." names the parent).
  void Activated() {
    const TListItem* const row = ItemFocused();
    if (row == nullptr) return;
    const TSubItems& texts = row->SubItems();
    const bool folder = texts.Count() > 0 && texts[0] == "Directory";
    const std::string path =
        folder ? FullFolderPath(JoinPath(CurrentDir(), std::string(BareName(row->Caption()))))
               : JoinPath(CurrentDir(), std::string(row->Caption()));
    emit widget_.rowActivated(ToQString(path), ToQString(NativePathOf(path)));
  }
  FileListWidget& widget_;
};

FileListWidget::FileListWidget(QWidget* parent) : ControlHost(parent) {
  list_ = &MakeComponent<List>(HostForm(), *this);
  Host(*list_);
}

FileListWidget::~FileListWidget() = default;

}  // namespace dv
