#pragma once
// Property checks of the fuzz targets. A broken property ends the run the way
// a crash does, so libFuzzer keeps the input that showed it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace dv::fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

// The text as a C string literal, so a report shows bytes that do not print.
inline void Show(const char* label, std::string_view s) {
  std::fprintf(stderr, "%s \"", label);
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\')
      std::fputc(u, stderr);
    else
      std::fprintf(stderr, "\\x%02X", u);
  }
  std::fprintf(stderr, "\"\n");
}

}  // namespace dv::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::dv::fuzz::Broken(#condition, __FILE__, __LINE__))
