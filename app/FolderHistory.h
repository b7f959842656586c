#pragma once
// The folders a person has visited, for going back and forward as a browser
// does: a new visit after going back drops the folders ahead.

#include <cstddef>
#include <string>
#include <vector>

namespace dv {

class FolderHistory {
 public:
  // A folder was reached by any way other than Back and Forward; the same
  // folder again (ignoring letter case) adds nothing.
  void Visit(const std::string& folder);
  // The folder to go to, moving the position; empty when there is none.
  std::string Back();
  std::string Forward();
  bool CanGoBack() const { return at_ > 0; }
  bool CanGoForward() const { return at_ + 1 < folders_.size(); }

 private:
  std::vector<std::string> folders_;
  std::size_t at_ = 0;
};

}  // namespace dv
