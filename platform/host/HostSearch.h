#pragma once
// One open directory search over a host folder, delivering its entries lazily.

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace dv {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

class HostSearch final : public FindSearch {
 public:
  // dir: the open folder; name_pattern: the wildcard pattern names must match;
  // with_dots: deliver "." and ".." first (every folder but a drive root);
  // exact: the pattern is a plain name, tried as it is before the folder is read.
  HostSearch(DirHandle dir, std::string name_pattern, bool with_dots, bool exact = false);

  bool Next(FindData& data, std::uint32_t& error) override;

 private:
  // Fills data for the entry name of the folder; false when it vanished.
  bool Describe(const char* name, std::size_t length, FindData& data) const;

  DirHandle dir_;
  int fd_;
  std::string pattern_;
  bool match_all_;
  int dots_left_;  // "." and ".." still to deliver
  bool exact_;
  bool ended_ = false;
};

}  // namespace dv
