#pragma once
// Unit1: the main form. A status bar, the directory tree on the left and the
// file list filling the rest; the status bar shows every folder the tree
// reports, and the list follows the tree through the stored link.

#include <string>

#include "platform/controls/Forms.h"

namespace dv {

class TStatusBar;
class TDirTree;
class TFileListView;

class TForm1 : public TForm {
 public:
  // Reads the stored description (kForm1Text).
  explicit TForm1(TComponent* AOwner);

  // Published fields, set by the reader to the children of these names.
  TStatusBar* StatusBar = nullptr;
  TDirTree* DirTree1 = nullptr;
  TFileListView* FileListView1 = nullptr;

  // Published method: DirTree1's OnDirChange.
  void DirTree1DirChange(TObject* Sender, const std::string& ChangedDir);
};

}  // namespace dv
