#pragma once
// The icon indexes of the system image lists on the host: each index stands
// for one desktop icon-theme name, and one name always gets the same index.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dv {

class IconRegistry {
 public:
  // The index of a name, given out on first use.
  int IndexOf(std::string_view name);
  // The name an index stands for; empty when the index was never given out.
  std::string NameOf(int index) const;

 private:
  std::vector<std::string> names_;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, KeyHash, std::equal_to<>> indexes_;
};

}  // namespace dv
