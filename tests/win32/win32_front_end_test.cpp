// The native front end's forms, status bar, labels and edit boxes, its
// message boxes and hourglass, and the system's setting changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/model/Exceptions.h"
#include "platform/text/Locale.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32FormWindow.h"
#include "platform/win32/Win32WindowClasses.h"

namespace dv {
namespace {

using test::FrontEndTest;

std::string NativeText(HWND hwnd) {
  char text[260] = {};
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

TEST_F(FrontEndTest, AFormIsATopLevelWindowWithItsCaptionAndClientArea) {
  TStatusBar& bar = Add<TStatusBar>(0, 0, 0, 19);
  bar.SetAlign(alBottom);
  form_.Show();
  HWND h = Hwnd(form_);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(::GetParent(h), nullptr);
  EXPECT_TRUE(::IsWindowVisible(h));
  EXPECT_EQ(NativeText(h), "Test form");
  RECT client{};
  ::GetClientRect(h, &client);
  EXPECT_EQ(client.right, form_.ClientWidth());
  EXPECT_EQ(client.bottom, form_.ClientHeight());
  form_.SetCaption("Renamed");
  EXPECT_EQ(NativeText(h), "Renamed");

  // A person resizes the window: the form and its aligned children follow.
  RECT outer{0, 0, 500, 200};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrA(h, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrA(h, GWL_EXSTYLE)));
  ::SetWindowPos(h, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(form_.ClientWidth(), 500);
  EXPECT_EQ(form_.ClientHeight(), 200);
  EXPECT_EQ(bar.Top(), 200 - 19);
  RECT bar_rect{};
  ::GetWindowRect(Hwnd(bar), &bar_rect);
  ::MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&bar_rect), 2);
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
  form_.Show();
  Pump();
  auto* window = dynamic_cast<Win32FormWindow*>(Win32Window::Of(&form_));
  ASSERT_NE(window, nullptr);
  window->AddSplitters();
  HWND grip = ::FindWindowExA(Hwnd(form_), nullptr, kSplitterWindowClass, nullptr);
  ASSERT_NE(grip, nullptr);
  const auto grip_x = [&] {
    RECT r{};
    ::GetWindowRect(grip, &r);
    POINT p{(r.left + r.right) / 2, 0};
    ::ScreenToClient(Hwnd(form_), &p);
    return static_cast<int>(p.x);
  };
  EXPECT_NEAR(grip_x(), 151, 3);
  ::SendMessageA(grip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
  ::SendMessageA(grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(62, 10));
  ::SendMessageA(grip, WM_LBUTTONUP, 0, MAKELPARAM(62, 10));
  Pump();
  EXPECT_NEAR(left.Width(), 211, 3);
  EXPECT_EQ(rest.Left(), left.Width());
  EXPECT_EQ(rest.Left() + rest.Width(), form_.ClientWidth());
  EXPECT_NEAR(grip_x(), left.Width(), 3);
}

TEST_F(FrontEndTest, ClosingTheWindowClosesTheForm) {
  int closed = 0;
  form_.OnClose = [&](TObject*) { ++closed; };
  form_.Show();
  ::SendMessageA(Hwnd(form_), WM_CLOSE, 0, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(form_.Visible());
  EXPECT_FALSE(::IsWindowVisible(Hwnd(form_)));
  EXPECT_TRUE(::IsWindow(Hwnd(form_)));  // the window stays until the form goes
}

TEST_F(FrontEndTest, TheStatusBarShowsItsSimpleTextOrItsPanels) {
  TStatusBar& bar = Add<TStatusBar>(0, 280, 400, 19);
  bar.SetSimplePanel(true);
  form_.Show();
  bar.SetSimpleText("C:\\DATA\\");
  char text[260] = {};
  // In simple mode the bar answers for its one part.
  ::SendMessageA(Hwnd(bar), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "C:\\DATA\\");
  EXPECT_TRUE(::SendMessageA(Hwnd(bar), SB_ISSIMPLE, 0, 0));

  bar.SetSimplePanel(false);
  bar.Panels().Add().SetText("one");
  bar.Panels().Add().SetText("two");
  EXPECT_FALSE(::SendMessageA(Hwnd(bar), SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(::SendMessageA(Hwnd(bar), SB_GETPARTS, 0, 0), 2);
  ::SendMessageA(Hwnd(bar), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "two");
}

TEST_F(FrontEndTest, LabelsAreShownByTheirParentsWindow) {
  TLabel& label = MakeComponent<TLabel>(form_);
  label.SetParent(&form_);
  label.SetCaption("12 folders");
  form_.Show();
  HWND shown = ::FindWindowExA(Hwnd(form_), nullptr, "STATIC", nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(NativeText(shown), "12 folders");
  label.SetCaption("13 folders");
  EXPECT_EQ(NativeText(shown), "13 folders");
  label.SetVisible(false);
  EXPECT_FALSE(::IsWindowVisible(shown));
  label.SetBounds(5, 40, 100, 13);
  RECT r{};
  ::GetWindowRect(shown, &r);
  ::MapWindowPoints(nullptr, Hwnd(form_), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 40);
}

TEST_F(FrontEndTest, TypingInAnEditBoxChangesItsText) {
  TEdit& edit = Add<TEdit>(0, 0, 200, 21);
  std::vector<std::string> changes;
  edit.OnChange = [&](TObject*) { changes.push_back(edit.Text()); };
  form_.Show();
  edit.SetText("C:\\");
  EXPECT_EQ(NativeText(Hwnd(edit)), "C:\\");
  ::SendMessageA(Hwnd(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\DATA"));
  EXPECT_EQ(edit.Text(), "C:\\DATA");
  EXPECT_EQ(changes, (std::vector<std::string>{"C:\\", "C:\\DATA"}));
}

TEST_F(FrontEndTest, MessageBoxesCarryTheTypesCaptionAndTheButtonsResult) {
  answer_ = mrYes;
  EXPECT_EQ(MessageDlg("Drive not available, switching to current drive", mtError, mbYes, 0),
            mrYes);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].Caption, "Error");
  EXPECT_EQ(dialogs_[0].Buttons, static_cast<TMsgDlgButtons>(mbYes));
  ShowMessage("Hello");
  EXPECT_EQ(dialogs_[1].Caption, front_.Title());
  Application().OnException = nullptr;
  Application().ShowException(Exception("File not found"));
  ASSERT_EQ(dialogs_.size(), 3u);
  EXPECT_TRUE(dialogs_[2].IsErrorReport);
  EXPECT_EQ(dialogs_[2].Text, "File not found");
}

TEST(Win32Dialogs, StylesOfferTheButtonsAskedAndResultsNameTheButtonPressed) {
  struct Case {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    UINT Style;
  };
  const Case cases[] = {
      {mtError, mbYes, MB_ICONERROR | MB_OK},  // one button: the box's single one
      {mtWarning, mbOK, MB_ICONWARNING | MB_OK},
      {mtConfirmation, mbYes | mbNo, MB_ICONQUESTION | MB_YESNO},
      {mtConfirmation, mbYesNoCancel, MB_ICONQUESTION | MB_YESNOCANCEL},
      {mtInformation, mbOKCancel, MB_ICONINFORMATION | MB_OKCANCEL},
      {mtCustom, mbRetry | mbCancel, MB_RETRYCANCEL},
      {mtCustom, mbAbortRetryIgnore, MB_ABORTRETRYIGNORE},
      {mtCustom, mbYes | mbCancel, MB_YESNOCANCEL},
      {mtCustom, mbOK | mbHelp, MB_OK | MB_HELP},
      {mtCustom, 0, MB_OK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageBoxStyle(c.Type, c.Buttons), c.Style) << c.Type << " " << c.Buttons;
  EXPECT_EQ(DialogCaption(mtWarning), "Warning");
  EXPECT_EQ(DialogCaption(mtInformation), "Information");
  EXPECT_EQ(DialogCaption(mtConfirmation), "Confirm");
  EXPECT_EQ(ModalResultOfBoxResult(IDOK, mbYes), mrYes);
  EXPECT_EQ(ModalResultOfBoxResult(IDOK, mbOKCancel), mrOk);
  EXPECT_EQ(ModalResultOfBoxResult(IDNO, mbYesNoCancel), mrNo);
  EXPECT_EQ(ModalResultOfBoxResult(IDCANCEL, mbYesNoCancel), mrCancel);
  EXPECT_EQ(ModalResultOfBoxResult(IDIGNORE, mbAbortRetryIgnore), mrIgnore);
}

TEST_F(FrontEndTest, TheHourglassStandsWhileTheScreenAsksForIt) {
  HCURSOR wait = ::LoadCursorA(nullptr, IDC_WAIT);
  {
    CursorGuard busy(crHourGlass);
    EXPECT_TRUE(front_.Hourglass());
    EXPECT_EQ(::GetCursor(), wait);
  }
  EXPECT_FALSE(front_.Hourglass());
  EXPECT_NE(::GetCursor(), wait);
}

TEST_F(FrontEndTest, ASettingChangeMakesTheSeparatorBeReadAgain) {
  MemoryLocale locale('.');
  ScopedServices with(nullptr, nullptr, &locale);
  EXPECT_EQ(ThousandSeparator(), '.');
  locale.SetThousandSeparator(' ');
  EXPECT_EQ(ThousandSeparator(), '.');  // not announced yet
  ::SendMessageA(static_cast<HWND>(front_.AppWindow()), WM_WININICHANGE, 0,
                 reinterpret_cast<LPARAM>("intl"));
  EXPECT_EQ(ThousandSeparator(), ' ');
}

TEST_F(FrontEndTest, CallsPostedRunInOrderOnceTheMessageIsDone) {
  std::vector<int> order;
  front_.PostCall([&] { order.push_back(1); });
  front_.PostCall([&] { throw Exception("Disk full"); });
  front_.PostCall([&] { order.push_back(3); });
  EXPECT_TRUE(order.empty());
  Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(errors_, std::vector<std::string>{"Disk full"});
}

}  // namespace
}  // namespace dv
