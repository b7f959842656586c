#pragma once
// Splitting a typed path (a folder, a file or a wildcard pattern, with or
// without a drive) into its drive letter, folder part and file part.

#include <string>

namespace dv {

// Checks the parts against the file system by moving the current folder step
// by step, and puts the current folder back on every way out. Drive is the
// typed drive letter, the current drive's letter, or NUL for a network share
// (DirPart then begins with the share's prefix). FilePart is an existing file
// or a pattern; a last component that names a folder moves into DirPart.
// Raises EInOutError when a folder cannot be entered; the outputs are then
// not to be used.
void SplitPath(const std::string& Path, char& Drive, std::string& DirPart, std::string& FilePart);

}  // namespace dv
