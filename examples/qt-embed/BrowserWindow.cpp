/*
 * Assembles the example window: a folder tree linked to a file list, side by side in a splitter
 * below a read-only path box. The path box doubles as state, because the tree's folder changes
 * write it and the menu command reads it back when chosen.
 */
#include "BrowserWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

// The three widgets start without a parent. The splitter, the layout and setCentralWidget adopt
// them further down, so Qt deletes them with the window and no destructor is needed.
BrowserWindow::BrowserWindow(QWidget* parent)
    : QMainWindow(parent),
      tree_(new dv::DirTreeWidget),
      list_(new dv::FileListWidget),
      path_(new QLineEdit) {
  // The components, linked as on a form, with their published properties.
  list_->Control().SetDirectoryTree(&tree_->Control());
  list_->Control().SetFileType(dv::TFileType{dv::ftDirectory, dv::ftNormal});
  tree_->Control().SetOpenDirectory(true);

  auto* splitter = new QSplitter;
  splitter->addWidget(tree_);
  splitter->addWidget(list_);
  // Index 1 is the list, so it takes the extra width when the window grows.
  splitter->setStretchFactor(1, 1);
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  path_->setReadOnly(true);
  layout->addWidget(path_);
  layout->addWidget(splitter);
  setCentralWidget(central);

  // The program's own handling of what the components report.
  connect(tree_, &dv::DirTreeWidget::changedDir, path_,
          [this](const QString&, const QString& native) { path_->setText(native); });
  connect(list_, &dv::FileListWidget::rowActivated, this,
          [this](const QString&, const QString& native) {
            statusBar()->showMessage(tr("Opened %1").arg(native));
          });

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("Open the folder on the desktop"), this,
                  [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(path_->text())); });
  file->addAction(tr("&Quit"), qApp, &QApplication::quit);
  resize(900, 560);
}
