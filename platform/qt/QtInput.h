#pragma once
// A person's keys, mouse buttons, pointer moves, focus and tool-tip requests
// on a window's widgets, handed to the control's input entries: keys and
// characters at once (a handler that swallows one keeps it from the
// widget), the rest once Qt is done with the event. While a drag runs, the
// pointer goes to the drag instead of the widget.

#include <QObject>

namespace dv {

class QtWindow;

class QtInput final : public QObject {
 public:
  explicit QtInput(QtWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtWindow& window_;
};

}  // namespace dv
