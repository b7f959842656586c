/*
 * Tells by comparing strings, without asking the host, whether a path means the entry delivered
 * last and whether a name can stand in a platform path.
 */
#include "platform/host/HostDelivered.h"

#include <climits>
#include <cstdint>

namespace dv {

bool DeliveredEntry::IsPathOf(std::string_view path) const {
  if (Owner == nullptr) return false;
  const std::string& folder = Folder->Full;
  // The limits that resolving the path holds to.
  if (path.size() >= PATH_MAX) return false;
  if (path.size() > folder.size() + 1 && path.back() == '\\') path.remove_suffix(1);
  const bool at_root = !folder.empty() && folder.back() == '\\';
  // Folder "C:\a" and name "b" need 4 + 1 + 1 characters; "C:\" brings its own separator. The
  // exact length also keeps the index below in range.
  if (path.size() != folder.size() + (at_root ? 0 : 1) + Name.size()) return false;
  if (!path.ends_with(Name) || !path.starts_with(folder)) return false;
  if (!at_root && path[folder.size()] != '\\') return false;
  // RestAt is tested first because the sizes are unsigned and the subtraction would wrap.
  return Folder->RestAt <= path.size() &&
         Folder->BaseLength + 1 + (path.size() - Folder->RestAt) < PATH_MAX;
}

bool DeliveredEntry::Nameable(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // "*", "?", ":", "/" are all below 64; "\\" is not.
  constexpr std::uint64_t kBelow64 = std::uint64_t{1} << '*' | std::uint64_t{1} << '?' |
                                     std::uint64_t{1} << ':' | std::uint64_t{1} << '/';
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 64 ? ((kBelow64 >> c) & 1) != 0 : c == '\\') return false;
  }
  return true;
}

}  // namespace dv
