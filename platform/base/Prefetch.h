#pragma once
// A hint to the processor for the walks over rows scattered in memory.

namespace dv {

// Asks for the cache line at p (a hint: it reads nothing).
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace dv
