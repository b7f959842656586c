#pragma once
// Every call from a window message into the controls goes through here:
// guarded (platform/controls/Dispatch.h), so nothing is thrown into the
// system's window procedures, and posted so that it runs between the
// system's own steps.

#include <functional>

#include "platform/controls/Dispatch.h"

namespace dv {

// Whether a call from a window message (or a posted call) into the controls
// is running: a window may then show only the end state of what the call
// does, once it is done.
inline bool CallRunning() { return GuardedCallRunning(); }

// Runs call (guarded) once the message being handled is done, so that the
// controls change the native windows only between the system's own steps.
// Calls run in the order they were posted; while a hold is in place
// (HoldPostedCalls) they stay queued.
void Post(std::function<void()> call);

// Runs the calls held back, once the message loop is back (none runs now).
void RunHeldCallsLater();

}  // namespace dv
