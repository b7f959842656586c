#pragma once
// A window that applies a control's notice changes its toolkit's widget, and
// the toolkit reports that change as if a person had made it: that report is
// the window's own echo and must not go back to the control. Every front
// end's windows count the notices they are applying the same way.

namespace dv {

class NoticeEcho {
 public:
  // True while a notice is being applied.
  bool Syncing() const { return depth_ > 0; }

  // Marks a notice being applied for its lifetime; scopes nest.
  class Scope {
   public:
    explicit Scope(NoticeEcho& echo) : echo_(echo) { ++echo_.depth_; }
    ~Scope() { --echo_.depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    NoticeEcho& echo_;
  };

 private:
  int depth_ = 0;
};

}  // namespace dv
