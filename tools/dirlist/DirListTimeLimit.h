#pragma once
// How long dirlist lets a folder read or status query go unanswered: the
// DIRLIST_TIME_LIMIT environment variable, in seconds.

#include <chrono>
#include <optional>

namespace dv {

// The limit the environment asks for; none when it is not a positive number.
std::optional<std::chrono::milliseconds> TimeLimitFromEnvironment();

}  // namespace dv
