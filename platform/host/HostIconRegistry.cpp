/*
 * Numbers icon names: IndexOf appends an unknown name and returns its position, a known one gets
 * its earlier number, and NameOf gives an empty string for numbers out of range.
 */
#include "platform/host/HostIconRegistry.h"

namespace dv {

int IconRegistry::IndexOf(std::string_view name) {
  const auto it = indexes_.find(name);
  if (it != indexes_.end()) return it->second;
  const int index = static_cast<int>(names_.size());
  names_.emplace_back(name);
  indexes_.emplace(std::string(name), index);
  return index;
}

std::string IconRegistry::NameOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) return {};
  return names_[static_cast<std::size_t>(index)];
}

}  // namespace dv
