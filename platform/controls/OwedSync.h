#pragma once
// A window's mirror of its control's selection, which one call may move many
// times over (a walk through the nodes): synced at once when no call is under
// way, else once, after the call, so that the window and assistive technology
// see only where the walk ends.

#include <utility>

namespace dv {

class OwedSync {
 public:
  // Runs sync now, or when a call is running asks post_later (once, until the
  // sync it posts has run) to call back later and run sync when Take() says so.
  template <class Sync, class PostLater>
  void Request(bool call_running, Sync&& sync, PostLater&& post_later) {
    if (!call_running) {
      sync();
      return;
    }
    if (owed_) return;
    owed_ = true;
    std::forward<PostLater>(post_later)();
  }
  // True once for a sync still owed; the later call then runs it.
  bool Take() { return std::exchange(owed_, false); }
  // A sync made another way pays what was owed.
  void Paid() { owed_ = false; }

 private:
  bool owed_ = false;
};

}  // namespace dv
