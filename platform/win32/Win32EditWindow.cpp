#include "platform/win32/Win32EditWindow.h"

#include <vector>

namespace dv {

Win32EditWindow::Win32EditWindow(Win32FrontEnd& front, TEdit& edit)
    : Win32Window(front, edit), edit_(edit) {
  Create("EDIT", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (edit.ReadOnly() ? ES_READONLY : 0),
         WS_EX_CLIENTEDGE, edit.Text());
}

std::string Win32EditWindow::NativeText() const {
  // The length leaves out the terminating NUL, so "abc" gives 3 and needs a buffer of 4.
  const int length = ::GetWindowTextLengthA(Hwnd());
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  const int got = ::GetWindowTextA(Hwnd(), buffer.data(), length + 1);
  return std::string(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

void Win32EditWindow::OnCommand(WORD code) {
  if (code != EN_CHANGE || Syncing()) return;
  const std::string text = NativeText();
  if (text != edit_.Text()) edit_.SetText(text);
}

void Win32EditWindow::Handle(const WindowNotice& notice) {
  switch (notice.change) {
    case WindowChange::TextChanged:
      // The echo of a person's typing leaves the caret where it is.
      if (NativeText() != edit_.Text()) {
        SyncScope sync(*this);
        ::SetWindowTextA(Hwnd(), edit_.Text().c_str());
      }
      break;
    case WindowChange::PropertyChanged:
      if (notice.item == nullptr) ::SendMessageA(Hwnd(), EM_SETREADONLY, edit_.ReadOnly(), 0);
      break;
    case WindowChange::SelectionChanged:
      ::SendMessageA(Hwnd(), EM_SETSEL, 0, -1);
      break;
    default:
      break;
  }
}

}  // namespace dv
