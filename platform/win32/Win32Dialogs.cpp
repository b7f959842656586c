#include "platform/win32/Win32Dialogs.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/win32/WindowsApi.h"

namespace dv {

namespace {

// Order on screen from left to right, whatever the order of the flags; the first one shown becomes
// the default button.
constexpr std::array<TMsgDlgBtn, 9> kButtonOrder = {mbYes,   mbNo,     mbOK,  mbCancel, mbAbort,
                                                    mbRetry, mbIgnore, mbAll, mbHelp};

// Control ids of the buttons: past the system's IDOK..IDCONTINUE.
constexpr int kFirstButtonId = 100;
// Both stay below kFirstButtonId, so GetDlgItem cannot mistake them for a button.
constexpr int kTextId = 90;
constexpr int kIconId = 91;

// Needs exactly one bit set, as __builtin_ctz is undefined for 0: a flag of 1 << 2 gives 100 + 2 =
// 102.
int ButtonId(TMsgDlgBtn button) { return kFirstButtonId + __builtin_ctz(button); }

const char* IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return IDI_EXCLAMATION;
    case mtError:
      return IDI_HAND;
    case mtInformation:
      return IDI_ASTERISK;
    case mtConfirmation:
      return IDI_QUESTION;
    case mtCustom:
      break;
  }
  // Null tells Populate and Layout to leave the icon out.
  return nullptr;
}

UINT SoundOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return MB_ICONWARNING;
    case mtError:
      return MB_ICONERROR;
    case mtInformation:
      return MB_ICONINFORMATION;
    case mtConfirmation:
      return MB_ICONQUESTION;
    case mtCustom:
      break;
  }
  return MB_OK;
}

struct DialogState {
  const std::string& text;
  const std::string& caption;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  HFONT font = nullptr;
};

// Sizes at 96 dots per inch; the dialog scales them to the screen.
constexpr int kMargin = 12;
constexpr int kGap = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kTextWidth = 360;

void Layout(HWND dialog, DialogState& state) {
  HDC dc = ::GetDC(dialog);
  const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
  auto scaled = [dpi](int size) { return ::MulDiv(size, dpi, 96); };
  HGDIOBJ old_font = ::SelectObject(dc, state.font);

  RECT text{0, 0, scaled(kTextWidth), 0};
  ::DrawTextA(dc, state.text.c_str(), static_cast<int>(state.text.size()), &text,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  const std::vector<TMsgDlgBtn> buttons = DialogButtons(state.buttons);
  std::vector<int> widths;
  int buttons_width = 0;
  for (TMsgDlgBtn b : buttons) {
    const std::string caption = ButtonCaption(b);
    RECT r{};
    ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
                DT_CALCRECT | DT_SINGLELINE);
    widths.push_back(std::max(scaled(kButtonWidth), static_cast<int>(r.right) + scaled(16)));
    buttons_width += widths.back();
  }
  buttons_width += scaled(kGap) * static_cast<int>(buttons.size() - 1);
  ::SelectObject(dc, old_font);
  ::ReleaseDC(dialog, dc);

  const bool has_icon = IconOf(state.type) != nullptr;
  const int icon = has_icon ? ::GetSystemMetrics(SM_CXICON) : 0;
  const int text_left = scaled(kMargin) + (has_icon ? icon + scaled(kMargin) : 0);
  const int body_height = std::max(static_cast<int>(text.bottom), icon);
  const int client_width = std::max(text_left + static_cast<int>(text.right) + scaled(kMargin),
                                    buttons_width + 2 * scaled(kMargin));
  const int buttons_top = scaled(kMargin) + body_height + scaled(kMargin);
  const int client_height = buttons_top + scaled(kButtonHeight) + scaled(kMargin);

  ::SetWindowPos(::GetDlgItem(dialog, kIconId), nullptr, scaled(kMargin), scaled(kMargin), icon,
                 icon, SWP_NOZORDER);
  ::SetWindowPos(::GetDlgItem(dialog, kTextId), nullptr, text_left,
                 scaled(kMargin) + (body_height - text.bottom) / 2, text.right, text.bottom,
                 SWP_NOZORDER);
  int left = (client_width - buttons_width) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ::SetWindowPos(::GetDlgItem(dialog, ButtonId(buttons[i])), nullptr, left, buttons_top,
                   widths[i], scaled(kButtonHeight), SWP_NOZORDER);
    left += widths[i] + scaled(kGap);
  }

  // Centred over the owner, or the screen's work area.
  RECT outer{0, 0, client_width, client_height};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongA(dialog, GWL_EXSTYLE)));
  RECT area{};
  HWND owner = ::GetWindow(dialog, GW_OWNER);
  if (owner == nullptr || !::IsWindowVisible(owner) || !::GetWindowRect(owner, &area))
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  ::SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, SWP_NOZORDER);
}

void Populate(HWND dialog, DialogState& state) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    state.font = ::CreateFontIndirectA(&metrics.lfMessageFont);
  ::SetWindowTextA(dialog, state.caption.c_str());
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  auto add = [&](const char* window_class, const std::string& text, DWORD style, int id) {
    HWND child =
        ::CreateWindowExA(0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                          dialog, reinterpret_cast<HMENU>(std::intptr_t{id}), instance, nullptr);
    if (state.font != nullptr)
      ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    return child;
  };
  if (const char* icon = IconOf(state.type)) {
    HWND picture = add("STATIC", {}, SS_ICON, kIconId);
    ::SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconA(nullptr, icon)), 0);
  }
  add("STATIC", state.text, SS_LEFT | SS_NOPREFIX, kTextId);
  bool first = true;
  HWND default_button = nullptr;
  for (TMsgDlgBtn b : DialogButtons(state.buttons)) {
    HWND button =
        add("BUTTON", ButtonCaption(b),
            WS_TABSTOP | (first ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON), ButtonId(b));
    if (first) default_button = button;
    first = false;
  }
  ::SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(::GetDlgCtrlID(default_button)), 0);
  Layout(dialog, state);
  ::SetFocus(default_button);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(::GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<DialogState*>(lParam);
      ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Populate(dialog, *state);
      return FALSE;  // the focus is set
    case WM_COMMAND: {
      if (state == nullptr || HIWORD(wParam) != BN_CLICKED) return FALSE;
      const int id = LOWORD(wParam);
      if (id == IDCANCEL) {
        ::EndDialog(dialog, CancelResult(state->buttons));
        return TRUE;
      }
      for (TMsgDlgBtn b : DialogButtons(state->buttons))
        if (id == ButtonId(b) && b != mbHelp) {
          ::EndDialog(dialog, ModalResultOf(b));
          return TRUE;
        }
      return FALSE;
    }
    case WM_DESTROY:
      if (state != nullptr && state->font != nullptr) {
        ::DeleteObject(state->font);
        state->font = nullptr;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// An empty dialog: its caption and controls are added when it starts.
struct alignas(4) EmptyTemplate {
  // Zeroed apart from the style, so it announces no controls. The three zero words after it mean
  // no menu, the standard dialog class and an empty title.
  DLGTEMPLATE Header;
  WORD Menu = 0;
  WORD Class = 0;
  WORD Title = 0;
};

}  // namespace

std::vector<TMsgDlgBtn> DialogButtons(TMsgDlgButtons buttons) {
  std::vector<TMsgDlgBtn> shown;
  for (TMsgDlgBtn b : kButtonOrder)
    if ((buttons & b) != 0) shown.push_back(b);
  // Something must be there to close the dialog with: no known flag gives OK, and mbHelp alone
  // gives OK, Help.
  if (shown.empty() || shown == std::vector<TMsgDlgBtn>{mbHelp}) shown.insert(shown.begin(), mbOK);
  return shown;
}

std::string ButtonCaption(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return "&Yes";
    case mbNo:
      return "&No";
    case mbOK:
      return "OK";
    case mbCancel:
      return "Cancel";
    case mbAbort:
      return "&Abort";
    case mbRetry:
      return "&Retry";
    case mbIgnore:
      return "&Ignore";
    case mbAll:
      return "&All";
    case mbHelp:
      return "&Help";
  }
  return {};
}

// The result for Esc and the close box: Cancel, No or OK, the first of them that was asked for.
// Yes with No thus gives the result of No.
int CancelResult(TMsgDlgButtons buttons) {
  for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
    if ((buttons & b) != 0) return ModalResultOf(b);
  std::vector<TMsgDlgBtn> shown = DialogButtons(buttons);
  std::erase(shown, mbHelp);
  // A single button besides Help answers for itself, including the OK that DialogButtons adds to
  // an empty set. With Abort, Retry and Ignore there is no clear choice, so it is mrCancel.
  return shown.size() == 1 ? ModalResultOf(shown.front()) : static_cast<int>(mrCancel);
}

int ShowMessageDialog(void* owner, const std::string& text, const std::string& caption,
                      TMsgDlgType type, TMsgDlgButtons buttons) {
  // May live on the stack, as the call below returns only when the dialog has ended.
  DialogState state{text, caption, type, buttons};
  EmptyTemplate empty{};
  empty.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
  ::MessageBeep(SoundOf(type));
  const INT_PTR result = ::DialogBoxIndirectParamA(::GetModuleHandleA(nullptr), &empty.Header,
                                                   static_cast<HWND>(owner), &DialogProc,
                                                   reinterpret_cast<LPARAM>(&state));
  // The call gives 0 or -1 when the dialog could not be shown; that counts as cancelled.
  return result > 0 ? static_cast<int>(result) : static_cast<int>(mrCancel);
}

}  // namespace dv
