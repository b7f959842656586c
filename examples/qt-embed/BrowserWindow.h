// The example's main window: the host's own menu and path box above a
// splitter with dirview's folder tree and file list.
#pragma once

#include <QLineEdit>
#include <QMainWindow>

#include "widgets/DirTreeWidget.h"
#include "widgets/FileListWidget.h"

class BrowserWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit BrowserWindow(QWidget* parent = nullptr);

  dv::DirTreeWidget* Tree() const { return tree_; }
  dv::FileListWidget* List() const { return list_; }
  QLineEdit* Path() const { return path_; }

 private:
  dv::DirTreeWidget* tree_;
  dv::FileListWidget* list_;
  QLineEdit* path_;
};
