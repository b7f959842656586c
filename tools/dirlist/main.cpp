// dirlist: lists a folder of the host with the file list component, or the
// drives and folders with the directory tree (--drives, --tree).

#include <iostream>
#include <string>
#include <vector>

#include "tools/dirlist/DirListCommand.h"
#include "tools/dirlist/StandardStreams.h"

int main(int argc, char** argv) {
  // The output is written in large pieces; nothing else shares the stream.
  std::ios::sync_with_stdio(false);
  return dv::RunDirList(std::vector<std::string>(argv + 1, argv + argc), dv::StandardOutput(),
                        dv::StandardError());
}
