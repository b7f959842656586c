#pragma once
// The backends dirlist runs on: the host's file system, shell names and locale
// on Linux, the system's own on Windows; installed for the object's lifetime.

#include <memory>
#include <string>

namespace dv {

class DirListServices {
 public:
  DirListServices();
  ~DirListServices();
  DirListServices(const DirListServices&) = delete;
  DirListServices& operator=(const DirListServices&) = delete;

  // A path as the system's own tools write it (a Linux path on the host), in
  // the platform's form; empty when it cannot be named so.
  std::string FromSystemPath(const std::string& path) const;
  // How the help names a folder: the sentence that ends its first paragraph.
  static const char* FolderHelp();

 private:
  struct Backends;
  std::unique_ptr<Backends> backends_;
};

}  // namespace dv
