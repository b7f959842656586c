#pragma once
// The shell's names and icons from SHGetFileInfoA: display names, type names
// and the system image lists, whose handles are the image-list handles the
// components share (and never destroy).
//
// The shell's query of a real file is slow (milliseconds, more in a large
// folder), and a listing asks once per entry. The icon and type name of a
// file are those of its extension unless the type draws each file's own icon
// (programs, icons, shortcuts, or an icon handler or "%1" icon in the file
// type's registration); a plain folder's are those of every plain folder. So
// those answers are asked once and kept while a run of queries goes on
// (calls less than two seconds apart): a change of the file types is seen
// by the next listing. A kind is asked without its entry: a folder or a
// registered type by attributes, a type the registry does not know as a file
// of the entry's name alone. A plain folder's open icon is shared as well (asked
// of the first such folder), and its display name is asked by attributes:
// asked of the entry, the shell reads a desktop.ini in the folder and in each
// folder above it, and on Wine the search for one missing reads the whole
// of each such folder, so that the subfolders of a large folder cost the
// square of its size. Other display names are always asked. The
// kind of an entry comes from the search that has just found it (see
// Win32FoundEntry.h), else from its attributes; an empty path names the
// current folder.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/system/Shell.h"

namespace dv {

class Win32Shell final : public Shell {
 public:
  ImageListHandle GetFileInfo(const std::string& path, std::uint32_t attributes, SHFILEINFO& info,
                              unsigned flags) override;
  // The system lists hold pictures, not theme names.
  std::string IconName(int) const override { return {}; }

 private:
  struct Answer {
    ImageListHandle list = 0;
    SHFILEINFO info;
  };
  // What every entry of path's kind shares, or empty when path has its own.
  std::string SharedKey(const std::string& path, std::uint32_t attributes, unsigned flags);
  struct FileType {
    bool own_icons = false;   // each file has an icon of its own
    bool registered = false;  // the file types know the extension
  };
  // What files of this extension (lower case, without the dot) share.
  const FileType& TypeOf(const std::string& extension);

  std::map<std::string, Answer> answers_;
  std::map<std::string, FileType> types_;
  std::uint32_t last_call_ = 0;
};

// The shell's own answer, asked every time.
ImageListHandle QueryShell(const std::string& path, std::uint32_t attributes, SHFILEINFO& info,
                           unsigned flags);
// The shell's answer for a file of this name (no folder), made from the name
// alone without looking at any disk; 0 when the shell does not take the name.
ImageListHandle QueryShellForName(std::string_view name, SHFILEINFO& info, unsigned flags);

}  // namespace dv
