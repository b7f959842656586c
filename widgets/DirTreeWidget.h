#pragma once
// The folder tree as a QWidget for any Qt 6 Widgets program.

#include <QString>

#include "dirtree/DirTree.h"
#include "widgets/ControlHost.h"

namespace dv {

class DirTreeWidget : public ControlHost {
  Q_OBJECT

 public:
  // The tree builds its drives when the widget is first shown, so the
  // properties set before then (OpenDirectory, Directory, ...) apply to it.
  explicit DirTreeWidget(QWidget* parent = nullptr);
  ~DirTreeWidget() override;

  // The control: its published properties and events as on a form.
  TDirTree& Control() const { return *tree_; }

 signals:
  // The tree's folder changed (after OnDirChange and a linked list's
  // listing): in the platform's form ("C:\usr\") and as the host writes it.
  void changedDir(const QString& directory, const QString& nativePath);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  class Tree;
  TDirTree* tree_ = nullptr;  // owned by the form
  bool built_ = false;
};

}  // namespace dv
