#pragma once
// The one-off clean-up of a scope: ScopeExit runs a function when the scope
// ends, also while an error unwinds it.

#include <exception>
#include <utility>

namespace dv {

// Runs f when the scope ends. While an error unwinds the scope, an error of f
// itself gives way to the one already under way; otherwise it leaves the
// scope. Release() drops the call (for a way out that cleans up by itself).
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)), exceptions_(std::uncaught_exceptions()) {}
  ~ScopeExit() noexcept(false) {
    if (released_) return;
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        f_();
      } catch (...) {
      }
      return;
    }
    f_();
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  void Release() { released_ = true; }

 private:
  F f_;
  int exceptions_;
  bool released_ = false;
};

}  // namespace dv
