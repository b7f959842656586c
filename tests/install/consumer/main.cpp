// Uses the installed headers and libraries: a file list linked to a directory
// tree lists a folder of in-memory volumes, headless.
#include <cstdio>

#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"

int main() {
  dv::MemoryFileSystem fs;
  fs.AddDrive('C', dv::DRIVE_FIXED);
  fs.AddFile("C:\\DATA\\A.TXT", 5);
  fs.AddFile("C:\\DATA\\B.TXT", 7);
  fs.SetCurrentDirectory("C:\\DATA");
  dv::MemoryShell shell;
  dv::ScopedServices services(&fs, &shell);

  dv::TDirTree tree(nullptr);
  dv::TFileListView list(nullptr);
  list.SetDirectoryTree(&tree);
  list.UpdateFileList();
  if (list.FileCount() != 2 || list.CurrentDir() != "C:\\DATA") {
    std::fprintf(stderr, "listed %d files of %s\n", list.FileCount(), list.CurrentDir().c_str());
    return 1;
  }
  std::puts("ok");
  return 0;
}
