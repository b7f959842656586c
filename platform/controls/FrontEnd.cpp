#include "platform/controls/FrontEnd.h"

#include "platform/base/WindowThread.h"

namespace dv {
namespace {
FrontEnd* current_front = nullptr;
}  // namespace

// A front end that shows no menus closes each one without a choice.
TMenuItem* FrontEnd::TrackPopupMenu(TPopupMenu& /*menu*/, TControl* /*control*/, int /*x*/,
                                    int /*y*/) {
  return nullptr;
}

void FrontEnd::SetClipboardText(const std::string& /*text*/) {}

int FrontEnd::TextWidth(const TControl& /*control*/, std::string_view text) {
  return 6 * static_cast<int>(text.size());
}

void FrontEnd::SetClipboardPath(const std::string& native_path) { SetClipboardText(native_path); }

FrontEnd& Front() {
  CheckWindowThread("the front end");
  return current_front != nullptr ? *current_front : DefaultFrontEnd();
}

FrontEnd* InstallFrontEnd(FrontEnd* front) {
  CheckWindowThread("the front end");
  FrontEnd* previous = current_front;
  current_front = front;
  return previous;
}

}  // namespace dv
