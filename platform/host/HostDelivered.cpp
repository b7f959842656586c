/*
 * Decides by comparing text alone, with no query to the host, whether a path spells the entry
 * delivered last, and whether a name can be part of a platform path.
 */
#include "platform/host/HostDelivered.h"

#include <climits>
#include <cstdint>

namespace dv {

bool DeliveredEntry::IsPathOf(std::string_view path) const {
  if (owner == nullptr) return false;
  const std::string& full = folder->full;
  // The limits that resolving the path holds to.
  if (path.size() >= PATH_MAX) return false;
  if (path.size() > full.size() + 1 && path.back() == '\\') path.remove_suffix(1);
  const bool at_root = !full.empty() && full.back() == '\\';
  // "C:\dir" and "a.txt" need 6 + 1 + 5 = 12 characters; a root such as "C:\" already ends in the
  // separator.
  if (path.size() != full.size() + (at_root ? 0 : 1) + name.size()) return false;
  if (!path.ends_with(name) || !path.starts_with(full)) return false;
  if (!at_root && path[full.size()] != '\\') return false;
  return folder->rest_at <= path.size() &&
         folder->base_length + 1 + (path.size() - folder->rest_at) < PATH_MAX;
}

bool DeliveredEntry::Nameable(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // "*", "?", ":", "/" are all below 64; "\\" is not.
  constexpr std::uint64_t kBelow64 = std::uint64_t{1} << '*' | std::uint64_t{1} << '?' |
                                     std::uint64_t{1} << ':' | std::uint64_t{1} << '/';
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // The mask is shifted only for codes below 64, since a wider shift of a 64-bit value is
    // undefined.
    if (c < 64 ? ((kBelow64 >> c) & 1) != 0 : c == '\\') return false;
  }
  return true;
}

}  // namespace dv
