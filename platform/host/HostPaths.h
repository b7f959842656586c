#pragma once
// Host path helpers: the platform's error code for an errno, and the lookup
// of a path whose components may differ in letter case from the stored names.

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

// The platform's error code for a failed host call (ENOENT 2, EACCES 5, ...).
std::uint32_t ErrorFromErrno(int error);

// An absolute host path with "." and ".." resolved by their text and empty
// components dropped ("/a/./b/../c/" gives "/a/c"; "/" for the root).
std::string ResolveDots(std::string_view absolute);

// The host path of the "\"-separated components of rest below the folder base
// ("/" or a mount point). Empty components are passed over.
std::string JoinHostPath(std::string_view base, std::string_view rest);

struct CaseLookup {
  std::uint32_t error = 0;  // 0; 2 the last component is missing; 3 an earlier one; 5 ...
  std::string path;         // the components found, then any missing ones as given
};

// Finds rest below base taking each component that exists in its exact case
// as it is, and otherwise the stored name equal to it ignoring letter case
// (SameName). Costs one status query per component and a folder scan per
// component that is not found exactly.
CaseLookup LookupIgnoringCase(std::string_view base, std::string_view rest);

}  // namespace dv
