#pragma once
// The controls and the platform's global state (the front end and the
// services installed, the application and the screen, long work's state,
// the posted calls, a drag under way, the locale's settings) belong to one
// thread, the window's: they hold no lock, so a touch from another thread is
// a fault even when it happens to work. Work off that thread hands its
// results back through the front end's loop instead.
//
// A debug build checks the rule where such state is kept, and so does any
// build with DV_CHECK_WINDOW_THREAD (the sanitizers' run of the tests); a
// release build (NDEBUG) checks nothing and pays nothing. The window's thread is the one
// that claims it (a front end, on the thread that runs its loop), else the
// first that touches the state.

namespace dv {

// What a test installs to hear of a breach instead of the program stopping;
// what names the state touched.
using WindowThreadBreach = void (*)(const char* what);

#if defined(NDEBUG) && !defined(DV_CHECK_WINDOW_THREAD)

inline void CheckWindowThread(const char* /*what*/) {}

class WindowThreadClaim {
 public:
  // Not defaulted: a claim standing alone in a scope is not an unused variable.
  WindowThreadClaim() {}
  ~WindowThreadClaim() {}
  WindowThreadClaim(const WindowThreadClaim&) = delete;
  WindowThreadClaim& operator=(const WindowThreadClaim&) = delete;

 private:
  // The checked build's layout, so that a class holding a claim is the same
  // whichever way a program that includes it is built.
  [[maybe_unused]] unsigned long long previous_ = 0;
};

inline WindowThreadBreach SetWindowThreadBreach(WindowThreadBreach hook) { return hook; }

#else

// Stops the program with a message naming what (or calls the installed
// breach hook) unless this is the window's thread.
void CheckWindowThread(const char* what);

// Makes this thread the window's for the claim's lifetime; the one before
// is the window's thread again afterwards.
class WindowThreadClaim {
 public:
  WindowThreadClaim();
  ~WindowThreadClaim();
  WindowThreadClaim(const WindowThreadClaim&) = delete;
  WindowThreadClaim& operator=(const WindowThreadClaim&) = delete;

 private:
  unsigned long long previous_;
};

// Returns the hook it replaces (null: a breach stops the program).
WindowThreadBreach SetWindowThreadBreach(WindowThreadBreach hook);

#endif

}  // namespace dv
