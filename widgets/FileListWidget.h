#pragma once
// The file list as a QWidget for any Qt 6 Widgets program.

#include <QString>

#include "filelist/FileListView.h"
#include "widgets/ControlHost.h"

namespace dv {

class FileListWidget : public ControlHost {
  Q_OBJECT

 public:
  // The list shows the current folder at once; link it to a tree with
  // Control().SetDirectoryTree(&tree->Control()).
  explicit FileListWidget(QWidget* parent = nullptr);
  ~FileListWidget() override;

  // The control: its published properties and events as on a form.
  TFileListView& Control() const { return *list_; }

 signals:
  // A row was opened (a double click, or Enter), before the list's own
  // handling moves into a folder row: its full path in the platform's form
  // and as the host writes it.
  void rowActivated(const QString& path, const QString& nativePath);
  // The selected or focused row changed.
  void selectionChanged();

 private:
  class List;
  TFileListView* list_ = nullptr;  // owned by the form
};

}  // namespace dv
