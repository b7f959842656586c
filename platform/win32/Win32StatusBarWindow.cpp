#include "platform/win32/Win32StatusBarWindow.h"

#include <vector>

#include "platform/win32/Win32Accessibility.h"

namespace dv {

Win32StatusBarWindow::Win32StatusBarWindow(Win32FrontEnd& front, TStatusBar& bar)
    : Win32Window(front, bar), bar_(bar) {
  // The control's bounds place the bar, not the bar itself.
  Create(STATUSCLASSNAMEA,
         WS_CHILD | WS_CLIPSIBLINGS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER |
             (bar.Align() == alBottom ? SBARS_SIZEGRIP : 0),
         0);
  ServeAccessibleStatusBar(Hwnd(), bar);
}

void Win32StatusBarWindow::ShowTexts() {
  // Simple mode has a text slot of its own, so the panel parts are left alone.
  if (bar_.SimplePanel()) {
    ::SendMessageA(Hwnd(), SB_SIMPLE, TRUE, 0);
    ::SendMessageA(Hwnd(), SB_SETTEXTA, SB_SIMPLEID,
                   reinterpret_cast<LPARAM>(bar_.SimpleText().c_str()));
    return;
  }
  ::SendMessageA(Hwnd(), SB_SIMPLE, FALSE, 0);
  const int count = bar_.Panels().Count();
  std::vector<int> rights;
  int right = 0;
  for (int i = 0; i < count; ++i) {
    right += bar_.Panels().Items(i).Width();
    // Each entry is a right edge, not a width, and -1 runs to the bar's end: widths 50, 80 and 100
    // give 50, 130 and -1.
    rights.push_back(i + 1 == count ? -1 : right);
  }
  // Without panels one part still spans the bar.
  if (rights.empty()) rights.push_back(-1);
  ::SendMessageA(Hwnd(), SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
  for (int i = 0; i < count; ++i)
    ::SendMessageA(Hwnd(), SB_SETTEXTA, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(bar_.Panels().Items(i).Text().c_str()));
}

void Win32StatusBarWindow::Handle(const WindowNotice& notice) {
  switch (notice.change) {
    case WindowChange::Created:
    case WindowChange::TextChanged:
      ShowTexts();
      break;
    case WindowChange::PropertyChanged:
      if (notice.item == nullptr) ShowTexts();
      break;
    case WindowChange::Repaint:
      ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      break;
    default:
      break;
  }
}

}  // namespace dv
