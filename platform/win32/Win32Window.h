#pragma once
// The native side of one control's window: an HWND that follows the
// control's bounds and visibility inside its parent control's window, with
// the control's font. Derived windows mirror the rest and answer the
// notifications their native control sends to its parent.

#include <string>

#include "platform/controls/Controls.h"
#include "platform/controls/NoticeEcho.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

class Win32FrontEnd;

class Win32Window : public ControlWindow {
 public:
  Win32Window(Win32FrontEnd& front, TWinControl& control);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // The window of control, when this front end made it.
  static Win32Window* Of(const TControl* control);
  // The window whose HWND this is, or null.
  static Win32Window* FromHwnd(HWND hwnd);
  // The HWND that control's native children go into: its window's, or the
  // front end's hidden window for a control without a parent window.
  static HWND ParentHwndFor(Win32FrontEnd& front, const TWinControl& control);

  HWND Hwnd() const { return hwnd_; }
  TWinControl& Control() const { return control_; }
  Win32FrontEnd& Front() const { return front_; }

  void Notify(const WindowNotice& notice) final;
  bool FocusedItemPoint(TPoint& point) const override;

  // A notification (WM_NOTIFY) the native control sent to its parent; true
  // when it was taken, with the answer in result.
  virtual bool OnNotify(const NMHDR& header, LRESULT& result);
  // A notification one of the native control's own children (a list view's
  // header) sent to it; true when it was taken, with the answer in result.
  virtual bool OnInnerNotify(const NMHDR& header, LRESULT& result) {
    (void)header;
    (void)result;
    return false;
  }
  // A command (WM_COMMAND) the native control sent to its parent.
  virtual void OnCommand(WORD code) { (void)code; }
  // A message to a window of this front end's own classes (forms and
  // containers); true when it was taken, with the answer in result.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  // Makes the native window; derived constructors call it.
  void Create(const char* window_class, DWORD style, DWORD ex_style, const std::string& text = {});
  // The notices that are not common to every window.
  virtual void Handle(const WindowNotice& notice) = 0;
  // Follows the control's bounds and visibility.
  virtual void Place();

  // True while the window applies a notice: notifications raised by that are
  // the window's own echo and must not go back to the control.
  bool Syncing() const { return echo_.Syncing(); }
  struct SyncScope : NoticeEcho::Scope {
    explicit SyncScope(Win32Window& w) : Scope(w.echo_) {}
  };

 private:
  void ApplyFont();
  // The frame (BorderStyle, Ctl3D) of a framed window and the tool tip.
  void ApplyLook();
  void DestroyNative();

  Win32FrontEnd& front_;
  TWinControl& control_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HWND tip_ = nullptr;  // the tool tip showing the control's hint
  bool framed_ = false;
  NoticeEcho echo_;
};

// A native font for a control's font; the caller deletes it.
HFONT CreateNativeFont(const TFont& font);
// A control's colour as the system draws it: a system colour from the
// desktop's settings, any other as it is.
COLORREF NativeColor(TColor color);

// Answers WM_NOTIFY and WM_COMMAND of the native controls inside a window of
// this front end by handing them to the controls' windows.
bool DispatchToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace dv
