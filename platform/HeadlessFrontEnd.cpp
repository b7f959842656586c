// Placeholder until the headless front end lands.
#include "platform/FrontEnd.h"

namespace dv {
namespace {
class Quiet final : public FrontEnd {
 public:
  std::unique_ptr<ControlWindow> CreateWindow(TWinControl&) override {
    struct W final : ControlWindow {
      void Notify(const WindowNotice&) override {}
    };
    return std::make_unique<W>();
  }
  // Nobody is asked: the caller gets mrOk at once, whatever buttons it offered.
  int MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons, int) override { return mrOk; }
  void CursorChanged(TCursor) override {}
  void ShowException(const std::string&) override {}
  void Run(TForm&) override {}
};
}  // namespace
FrontEnd& DefaultFrontEnd() {
  // Built on the first call, so Front() can fall back on it even while other files' statics are
  // being initialized.
  static Quiet quiet;
  return quiet;
}
}  // namespace dv
