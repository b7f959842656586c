// The native front end's forms, status bar, labels and edit boxes, its
// message boxes and hourglass, and the system's setting changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "front_end_fixture.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/system/Waiting.h"
#include "platform/text/Locale.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32FormWindow.h"
#include "platform/win32/Win32WindowClasses.h"

namespace dv {
namespace {

using test::FrontEndTest;

// Takes at most 259 characters. The buffer starts zeroed, so a window without text gives an empty
// string.
std::string NativeText(HWND hwnd) {
  char text[260] = {};
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

TEST_F(FrontEndTest, AFormIsATopLevelWindowWithItsCaptionAndClientArea) {
  TStatusBar& bar = Add<TStatusBar>(0, 0, 0, 19);
  bar.SetAlign(alBottom);
  form.Show();
  HWND h = Hwnd(form);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(::GetParent(h), nullptr);
  EXPECT_TRUE(::IsWindowVisible(h));
  EXPECT_EQ(NativeText(h), "Test form");
  RECT client{};
  ::GetClientRect(h, &client);
  EXPECT_EQ(client.right, form.ClientWidth());
  EXPECT_EQ(client.bottom, form.ClientHeight());
  form.SetCaption("Renamed");
  EXPECT_EQ(NativeText(h), "Renamed");

  // A person resizes the window: the form and its aligned children follow.
  RECT outer{0, 0, 500, 200};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrA(h, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrA(h, GWL_EXSTYLE)));
  ::SetWindowPos(h, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  // AdjustWindowRectEx turned a 500 by 200 client area into the outer size for this window's own
  // styles, so these numbers hold whatever the thickness of the borders and caption.
  EXPECT_EQ(form.ClientWidth(), 500);
  EXPECT_EQ(form.ClientHeight(), 200);
  EXPECT_EQ(bar.Top(), 200 - 19);
  RECT bar_rect{};
  ::GetWindowRect(Hwnd(bar), &bar_rect);
  ::MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&bar_rect), 2);
  // The native bar is checked as well as the control, since one could follow the new size without
  // the other.
  EXPECT_EQ(bar_rect.top, 200 - 19);
  EXPECT_EQ(bar_rect.right - bar_rect.left, 500);
}

// A grip between a control docked left and the one filling the rest: a
// drag widens the left one, the other takes what is left, the grip follows.
TEST_F(FrontEndTest, AGripBesideALeftControlWidensIt) {
  TEdit& left = Add<TEdit>(0, 0, 151, 100);
  left.SetAlign(alLeft);
  TEdit& rest = Add<TEdit>(151, 0, 100, 100);
  rest.SetAlign(alClient);
  form.Show();
  Pump();
  auto* window = dynamic_cast<Win32FormWindow*>(Win32Window::Of(&form));
  ASSERT_NE(window, nullptr);
  window->AddSplitters();
  HWND grip = ::FindWindowExA(Hwnd(form), nullptr, kSplitterWindowClass, nullptr);
  ASSERT_NE(grip, nullptr);
  // The middle of the grip in the form's client co-ordinates, read afresh at each call so that it
  // can be compared before and after the drag.
  const auto grip_x = [&] {
    RECT r{};
    ::GetWindowRect(grip, &r);
    POINT p{(r.left + r.right) / 2, 0};
    ::ScreenToClient(Hwnd(form), &p);
    return static_cast<int>(p.x);
  };
  EXPECT_NEAR(grip_x(), 151, 3);
  ::SendMessageA(grip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
  ::SendMessageA(grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(62, 10));
  ::SendMessageA(grip, WM_LBUTTONUP, 0, MAKELPARAM(62, 10));
  Pump();
  // The mouse goes from 2 to 62 in the grip's own co-ordinates, a drag of 60, and 151 + 60 = 211.
  // The tolerance of 3 leaves room for the width of the grip and where it was taken hold of.
  EXPECT_NEAR(left.Width(), 211, 3);
  // The two controls must still meet without a gap and fill the client area to its right edge.
  EXPECT_EQ(rest.Left(), left.Width());
  EXPECT_EQ(rest.Left() + rest.Width(), form.ClientWidth());
  EXPECT_NEAR(grip_x(), left.Width(), 3);
}

TEST_F(FrontEndTest, ClosingTheWindowClosesTheForm) {
  int closed = 0;
  form.OnClose = [&](TObject*) { ++closed; };
  form.Show();
  ::SendMessageA(Hwnd(form), WM_CLOSE, 0, 0);
  // The message was sent, not posted, so the close has been handled by now without pumping.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(::IsWindowVisible(Hwnd(form)));
  EXPECT_TRUE(::IsWindow(Hwnd(form)));  // the window stays until the form goes
}

TEST_F(FrontEndTest, TheStatusBarShowsItsSimpleTextOrItsPanels) {
  TStatusBar& bar = Add<TStatusBar>(0, 280, 400, 19);
  bar.SetSimplePanel(true);
  form.Show();
  bar.SetSimpleText("C:\\DATA\\");
  char text[260] = {};
  // In simple mode the bar answers for its one part.
  ::SendMessageA(Hwnd(bar), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "C:\\DATA\\");
  EXPECT_TRUE(::SendMessageA(Hwnd(bar), SB_ISSIMPLE, 0, 0));

  // The switch and the new panels come after the form is shown, so they must reach a native bar
  // that already exists.
  bar.SetSimplePanel(false);
  bar.Panels().Add().SetText("one");
  bar.Panels().Add().SetText("two");
  EXPECT_FALSE(::SendMessageA(Hwnd(bar), SB_ISSIMPLE, 0, 0));
  // With no array to fill, the message just returns the number of parts.
  EXPECT_EQ(::SendMessageA(Hwnd(bar), SB_GETPARTS, 0, 0), 2);
  ::SendMessageA(Hwnd(bar), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "two");
}

TEST_F(FrontEndTest, LabelsAreShownByTheirParentsWindow) {
  TLabel& label = MakeComponent<TLabel>(form);
  label.SetParent(&form);
  label.SetCaption("12 folders");
  form.Show();
  // The label's text is found by window class among the form's direct children, and the same
  // handle is used to the end: later changes must update this window and not replace it.
  HWND shown = ::FindWindowExA(Hwnd(form), nullptr, "STATIC", nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(NativeText(shown), "12 folders");
  label.SetCaption("13 folders");
  EXPECT_EQ(NativeText(shown), "13 folders");
  label.SetVisible(false);
  EXPECT_FALSE(::IsWindowVisible(shown));
  // The label is hidden by now, and its window must take the new place all the same.
  label.SetBounds(5, 40, 100, 13);
  RECT r{};
  ::GetWindowRect(shown, &r);
  ::MapWindowPoints(nullptr, Hwnd(form), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 40);
}

TEST_F(FrontEndTest, TypingInAnEditBoxChangesItsText) {
  TEdit& edit = Add<TEdit>(0, 0, 200, 21);
  std::vector<std::string> changes;
  edit.OnChange = [&](TObject*) { changes.push_back(edit.Text()); };
  form.Show();
  edit.SetText("C:\\");
  EXPECT_EQ(NativeText(Hwnd(edit)), "C:\\");
  ::SendMessageA(Hwnd(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\DATA"));
  EXPECT_EQ(edit.Text(), "C:\\DATA");
  // One entry for each change, whether the program or the native box made it. SetText also passes
  // through the native box, and must not be reported a second time from there.
  EXPECT_EQ(changes, (std::vector<std::string>{"C:\\", "C:\\DATA"}));
}

TEST_F(FrontEndTest, MessageBoxesCarryTheTypesCaptionAndTheButtonsResult) {
  answer = mrYes;
  EXPECT_EQ(MessageDlg("Drive not available, switching to current drive", mtError, mbYes, 0),
            mrYes);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].caption, "Error");
  EXPECT_EQ(dialogs[0].buttons, static_cast<TMsgDlgButtons>(mbYes));
  ShowMessage("Hello");
  EXPECT_EQ(dialogs[1].caption, front_.Title());
  // With no handler set, the exception is shown in a box, which is recorded here as an error
  // report.
  Application().OnException = nullptr;
  Application().ShowException(Exception("File not found"));
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_TRUE(dialogs[2].is_error_report);
  EXPECT_EQ(dialogs[2].text, "File not found");
}

// What a shown box offered, read from its window by a timer that runs in the
// box's own message loop, which then presses one of its buttons.
struct ShownBox {
  std::string caption;
  std::vector<std::string> buttons;  // left to right
  std::string press;                 // the caption of the button to press
  std::string default_caption;       // the default button's caption
  // Kept apart from the caption because a button can be the default without having the keyboard
  // focus.
  bool default_has_focus = false;
  HWND pressed = nullptr;
};
// A timer procedure gets no pointer of the caller's, so the record is reached through this global.
// It is null while no box is expected, and the timer then does nothing.
ShownBox* shown_box = nullptr;

// "#32770" is the window class of the system's dialogs. Returning FALSE ends the enumeration at
// the first visible one; if there is none, the caller's handle stays null.
BOOL CALLBACK TakeDialog(HWND hwnd, LPARAM out) {
  char name[32] = {};
  ::GetClassNameA(hwnd, name, sizeof name);
  if (std::string(name) != "#32770" || !::IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(out) = hwnd;
  return FALSE;
}

// Searches this thread's windows only, so a box of another program is never picked up.
HWND FindBox() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &TakeDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Runs every 10 ms until the box is up, leaving the timer alive as long as there is none. Once
// found, the timer is stopped first, then everything is read, and the press comes last because it
// closes the box.
void CALLBACK ReadAndPress(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindBox();
  if (box == nullptr || shown_box == nullptr) return;
  ::KillTimer(nullptr, timer);
  ShownBox& seen = *shown_box;
  seen.caption = NativeText(box);
  const LRESULT id = ::SendMessageA(box, DM_GETDEFID, 0, 0);
  // The high word says whether there is a default button at all, and only then is the low word its
  // identifier.
  if (HIWORD(id) == DC_HASDEFID) {
    HWND default_button = ::GetDlgItem(box, LOWORD(id));
    seen.default_caption = NativeText(default_button);
    seen.default_has_focus = ::GetFocus() == default_button;
  }
  // Child windows come in their stacking order, so each button is paired with its left edge and
  // sorted into the order a person sees.
  std::vector<std::pair<int, HWND>> buttons;
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    char name[32] = {};
    ::GetClassNameA(child, name, sizeof name);
    if (std::string(name) != "Button" || !::IsWindowVisible(child)) continue;
    RECT r{};
    ::GetWindowRect(child, &r);
    buttons.emplace_back(r.left, child);
  }
  std::sort(buttons.begin(), buttons.end());
  for (const auto& [left, button] : buttons) {
    seen.buttons.push_back(NativeText(button));
    if (seen.buttons.back() == seen.press) seen.pressed = button;
  }
  // A box without the wanted button is cancelled, as Escape would do. Left open, it would keep
  // MessageDlg from returning and hang the test.
  if (seen.pressed != nullptr)
    ::SendMessageA(seen.pressed, BM_CLICK, 0, 0);
  else
    ::SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(FrontEndTest, AMessageBoxShowsExactlyTheButtonsAskedAndAnswersWithThePressedOne) {
  // Takes away the fixture's ready answer, so that real boxes open.
  front_.SetDialogAnswer(nullptr);
  form.Show();
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    std::string caption;
    std::vector<std::string> shown;
    std::string press;
    int result;
  };
  // The last row names no button to press, so its box is cancelled: the result is mrCancel
  // although the box shows no Cancel button.
  const Case cases[] = {
      {mtError, mbYes, "Error", {"&Yes"}, "&Yes", mrYes},
      {mtWarning, mbOK, "Warning", {"OK"}, "OK", mrOk},
      {mtConfirmation, mbYesNoCancel, "Confirm", {"&Yes", "&No", "Cancel"}, "&No", mrNo},
      {mtInformation, mbNo | mbAll, "Information", {"&No", "&All"}, "&All", mrAll},
      {mtCustom,
       mbOK | mbCancel | mbRetry | mbIgnore | mbHelp,
       front_.Title(),
       {"OK", "Cancel", "&Retry", "&Ignore", "&Help"},
       "&Ignore",
       mrIgnore},
      {mtCustom, mbAbortRetryIgnore, front_.Title(), {"&Abort", "&Retry", "&Ignore"}, "", mrCancel},
  };
  for (const Case& c : cases) {
    ShownBox seen;
    seen.press = c.press;
    shown_box = &seen;
    // Started before the call because MessageDlg does not return until the box is closed. The
    // timer belongs to no window, and the box's own message loop runs it.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &ReadAndPress);
    const int result =
        MessageDlg("Drive not available, switching to current drive", c.type, c.buttons, 0);
    ::KillTimer(nullptr, timer);
    // The record dies with this pass of the loop, so the pointer to it must not outlive it.
    shown_box = nullptr;
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.buttons, c.shown) << c.buttons;
    EXPECT_EQ(result, c.result) << c.buttons;
    EXPECT_EQ(seen.default_caption, c.shown.front());  // the first is the default
    EXPECT_TRUE(seen.default_has_focus);
  }
  EXPECT_TRUE(errors.empty());
}

// An empty set gets an OK button, and Help alone gets one in front of it. Escape prefers Cancel,
// then No, then OK; with Yes and Help it gives Yes. Abort, Retry and Ignore give mrCancel, which
// is none of the three.
TEST(Win32Dialogs, EscapeAnswersCancelNoOrOkAndABoxAlwaysHasAButton) {
  EXPECT_EQ(DialogButtons(0), std::vector<TMsgDlgBtn>{mbOK});
  EXPECT_EQ(DialogButtons(mbHelp), (std::vector<TMsgDlgBtn>{mbOK, mbHelp}));
  EXPECT_EQ(DialogButtons(mbAll | mbYes), (std::vector<TMsgDlgBtn>{mbYes, mbAll}));
  EXPECT_EQ(CancelResult(mbYesNoCancel), mrCancel);
  EXPECT_EQ(CancelResult(mbYes | mbNo), mrNo);
  EXPECT_EQ(CancelResult(mbOK | mbRetry), mrOk);
  EXPECT_EQ(CancelResult(mbYes | mbHelp), mrYes);
  EXPECT_EQ(CancelResult(mbAbortRetryIgnore), mrCancel);
  EXPECT_EQ(DialogCaption(mtWarning), "Warning");
  // Left empty here; the box itself then carries the application's title, as the custom cases of
  // the test above show.
  EXPECT_EQ(DialogCaption(mtCustom), "");
}

TEST_F(FrontEndTest, TheHourglassStandsWhileTheScreenAsksForIt) {
  // The system's own cursors are shared, so loading one again gives the same handle and handles
  // can be compared directly.
  HCURSOR wait = ::LoadCursorA(nullptr, IDC_WAIT);
  {
    CursorGuard busy(crHourGlass);
    EXPECT_TRUE(front_.Hourglass());
    EXPECT_EQ(::GetCursor(), wait);
  }
  EXPECT_FALSE(front_.Hourglass());
  EXPECT_NE(::GetCursor(), wait);
}

int form_paints = 0;
// Counts the paint messages and passes each one on, so that the window still paints and its area
// becomes valid again.
LRESULT CALLBACK CountPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
  if (message == WM_PAINT) ++form_paints;
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// Long work paints what it left unpainted as it ends, before whatever work
// follows (the tree reads the chosen folder, then the list lists it: each
// may be over before its first turn, and the window would wait for both).
TEST_F(FrontEndTest, LongWorkPaintsWhatItLeftUnpaintedAsItEnds) {
  form.Show();
  Pump();
  HWND h = Hwnd(form);
  ASSERT_TRUE(::SetWindowSubclass(h, CountPaints, 1, 0));
  // Set to 0 after the pump, so the paints of showing the form are not counted.
  form_paints = 0;
  {
    // Nothing pumps messages between here and the reading of the count, so the one paint expected
    // can only come from the end of this scope.
    const BusyScope work;
    ::InvalidateRect(h, nullptr, TRUE);
  }
  const int paints = form_paints;
  ::RemoveWindowSubclass(h, CountPaints, 1);
  EXPECT_EQ(paints, 1);
}

TEST_F(FrontEndTest, ASettingChangeMakesTheSeparatorBeReadAgain) {
  MemoryLocale locale('.');
  ScopedServices with(nullptr, nullptr, &locale);
  EXPECT_EQ(ThousandSeparator(), '.');
  locale.SetThousandSeparator(' ');
  EXPECT_EQ(ThousandSeparator(), '.');  // not announced yet
  ::SendMessageA(static_cast<HWND>(front_.AppWindow()), WM_WININICHANGE, 0,
                 reinterpret_cast<LPARAM>("intl"));
  // The separator is remembered between reads. The message named the section for regional
  // settings, and being sent it was handled at once, so the new value is seen without a pump.
  EXPECT_EQ(ThousandSeparator(), ' ');
}

TEST_F(FrontEndTest, CallsPostedRunInOrderOnceTheMessageIsDone) {
  std::vector<int> order;
  front_.PostCall([&] { order.push_back(1); });
  // A call that throws is reported through the application and must not stop those queued behind
  // it.
  front_.PostCall([&] { throw Exception("Disk full"); });
  front_.PostCall([&] { order.push_back(3); });
  EXPECT_TRUE(order.empty());
  Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(errors, std::vector<std::string>{"Disk full"});
}

// Long work holds the calls back while the windows paint; they run in order
// once it is over, none of them inside it.
TEST_F(FrontEndTest, CallsHeldBackRunInOrderOnceReleased) {
  std::vector<int> order;
  {
    const HoldPostedCalls hold;
    Post([&] { order.push_back(1); });
    {
      // Holds nest: the end of this one must not free the calls while the outer one stands.
      const HoldPostedCalls inner;
      Post([&] { order.push_back(2); });
    }
    RunHeldCallsLater();  // not yet: the outer hold is still there
    Pump();
    EXPECT_TRUE(order.empty());
  }
  Pump();
  // The end of the last hold does not release the calls by itself. They wait until
  // RunHeldCallsLater is called with no hold left.
  EXPECT_TRUE(order.empty());
  RunHeldCallsLater();
  // Posted after the release but before any message is handled. It must still run behind the two
  // held calls and not overtake them.
  Post([&] { order.push_back(3); });
  Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace dv
