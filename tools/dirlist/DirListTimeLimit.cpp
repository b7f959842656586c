/*
 * Reads a limit in seconds from the environment and rounds it to whole milliseconds, 2.5 giving
 * 2500.
 */
#include "tools/dirlist/DirListTimeLimit.h"

#include <cstdlib>

namespace dv {

std::optional<std::chrono::milliseconds> TimeLimitFromEnvironment() {
  const char* text = std::getenv("DIRLIST_TIME_LIMIT");
  if (text == nullptr || *text == 0) return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  // Written as !(seconds > 0) so that NaN is refused too.
  if (*end != 0 || !(seconds > 0) || seconds > 1e6) return std::nullopt;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
}

}  // namespace dv
