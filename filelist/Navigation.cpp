// Placeholder: the folder changes, the links to a tree and an edit box, and
// path entry. The navigation work replaces this file.

#include "filelist/FileListView.h"

namespace dv {

void SplitPath(const std::string&, char& Drive, std::string& DirPart, std::string& FilePart) {
  Drive = '\0';
  DirPart.clear();
  FilePart.clear();
}

void TFileListView::ChangeDirectory(const std::string&) {}

void TFileListView::TreeDirChanged(TObject*, const std::string&) {}

void TFileListView::SetDirectoryTree(TDirTree* value) { DirectoryTree_ = value; }

void TFileListView::SetFileEdit(TEdit* value) { FileEdit_ = value; }

std::string TFileListView::SelectedName() const { return {}; }

std::string TFileListView::GetSelectedPath() { return {}; }

void TFileListView::ApplyPath(const std::string&) {}

void TFileListView::RevealFile(const std::string&) {}

void TFileListView::DblClick() { TCustomListView::DblClick(); }

}  // namespace dv
