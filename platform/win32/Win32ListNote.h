#pragma once
// A line shown over a list view's rows, in the corner where the rows end:
// how far a long listing has got, or that it was cut short. It is a sibling
// of the list view above it, so that the list's own painting and scrolling
// leave it whole, and clicks pass through it to the rows.

#include <string>

#include "platform/win32/WindowsApi.h"

namespace dv {

class Win32ListNote {
 public:
  Win32ListNote() = default;
  ~Win32ListNote();
  Win32ListNote(const Win32ListNote&) = delete;
  Win32ListNote& operator=(const Win32ListNote&) = delete;

  // Shows text in the lower left corner of list (hidden when text is empty),
  // in the list's font.
  void Show(HWND list, const std::string& text);
  // Follows the list's place and visibility.
  void Place(HWND list);
  // Paints what is owed now, also inside long work.
  void Repaint();

  HWND Hwnd() const { return hwnd_; }

 private:
  void Destroy();

  HWND hwnd_ = nullptr;
  HWND parent_ = nullptr;
  std::string text_;
};

// The window class of the note (registered with the front end's classes).
inline constexpr const char* kListNoteWindowClass = "dvListNote";
LRESULT CALLBACK ListNoteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace dv
