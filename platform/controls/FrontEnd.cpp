#include "platform/controls/FrontEnd.h"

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

void FrontEnd::SetClipboardPath(const std::string& native_path) { SetClipboardText(native_path); }

FrontEnd& Front() { return current_front != nullptr ? *current_front : DefaultFrontEnd(); }

FrontEnd* InstallFrontEnd(FrontEnd* front) {
  FrontEnd* previous = current_front;
  current_front = front;
  return previous;
}

}  // namespace dv
