#pragma once
// Long work on the user's thread without a frozen window. A listing or an
// expansion marks itself with a BusyScope; while one runs longer than a
// moment, KeepAlive (called by its own steps and by every wait for a slow
// file system) hands the front end a short turn to paint and to take a
// person's request to stop. The work itself stays one synchronous call.
// The turns start well before the work tells how far it has got, so that
// the window never goes long unpainted, while work that is over soon shows
// no progress at all.

#include <chrono>
#include <functional>

namespace dv {

using BusyClock = std::chrono::steady_clock;

// How long work runs before the window is kept alive, how often it gets a
// turn then, and how long before the work counts as long (the wait for a
// moment after which it tells how far it has got).
inline constexpr std::chrono::milliseconds kTurnDelay{100};
inline constexpr std::chrono::milliseconds kBusyTurn{40};
inline constexpr std::chrono::milliseconds kBusyDelay{300};

// Marks long work; a scope inside another belongs to the outer one. The
// outermost forgets any request to stop on entry and on exit.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Inside long work, and since when (the outermost scope's start).
bool Busy();
BusyClock::duration BusyFor();
// Past the moment after which long work tells how far it has got (the
// window is kept alive from kTurnDelay on).
bool BusyLong();

// What a front end does for long work (installed by it; empty: nothing):
// Turn paints the windows and takes Esc, Ended runs when the outermost long
// work is over (and takes the person's actions held back meanwhile).
struct BusyHooks {
  std::function<void()> turn;
  std::function<void()> ended;
};
// Returns the hooks it replaces.
BusyHooks SetBusyHooks(BusyHooks hooks);
// Gives the front end its turn when the work has run kTurnDelay and the
// last turn is kBusyTurn ago; never nested in a turn.
void KeepAlive();

// A person asked the work under way to stop (Esc, another folder chosen);
// ignored outside long work.
void RequestStop();
bool StopRequested();

// The program is ending (its main window closed): from now on every wait
// gives up at once, stoppable or not, inside long work or not, and long work
// stops, so that nothing holds the end back. Lasts until ResumeWaits (a new
// run of the program's loop). Any thread may ask.
void EndAllWaits();
void ResumeWaits();
bool WaitsEnded();

}  // namespace dv
