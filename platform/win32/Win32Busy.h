#pragma once
// Keeps the windows alive while long work runs on the user's thread: each
// turn paints the windows that need it, takes Esc as a request to stop and
// hands a person's input on a window's frame (caption, borders, minimize and
// maximize boxes) and posted system commands to the system, which moves,
// sizes or minimizes the window meanwhile; when the work ends it paints
// what it left unpainted, before any work that follows.
// Nothing else is handled inside the work: keys pressed meanwhile (other
// than Esc) are dropped, a person's other input stays queued until the work
// is over (a click on a folder in a tree or on a close box also asks it to
// stop), and posted calls are held back meanwhile.

#include "platform/system/Busy.h"

namespace dv {

class Win32Busy {
 public:
  // Installs the hooks for long work; the destructor puts back those before.
  Win32Busy();
  ~Win32Busy();
  Win32Busy(const Win32Busy&) = delete;
  Win32Busy& operator=(const Win32Busy&) = delete;

 private:
  BusyHooks previous_;
};

}  // namespace dv
