#pragma once
// A file time (100-nanosecond ticks since 1601, UTC) in the packed DOS layout
// of directory entries, in local time.

#include <cstdint>

namespace dv {

// Converts through the system's local time; a time the layout cannot hold
// becomes the nearest valid stamp (the first of 1980 before, the last of 2107
// after), as the search record expects.
std::uint32_t DosTimeFromFileTime(std::uint64_t utc_ticks);

}  // namespace dv
