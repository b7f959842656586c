#pragma once
// Keeps the windows alive while long work runs on the user's thread: each
// turn lets Qt paint and take input, with the person's actions held back
// until the work is over (each one also asks it to stop), and Esc asks it
// to stop.

#include <QObject>

namespace dv {

class QtBusy final : public QObject {
 public:
  // Installs the hooks for long work; the destructor takes them back.
  QtBusy();
  ~QtBusy() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Turn();

  bool in_turn_ = false;
};

}  // namespace dv
