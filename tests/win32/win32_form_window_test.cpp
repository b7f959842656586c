// The form follows its native window wherever a person or the system puts it
// (moved, sized, maximized, minimized, restored), its aligned children follow
// the form, and whatever a resize uncovers is drawn anew.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "front_end_fixture.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TreeView.h"

namespace dv {
namespace {

// "left,top,right,bottom", to compare and show.
std::string Text(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}
std::string Text(const RECT& r) { return Text(TRect{r.left, r.top, r.right, r.bottom}); }

class FormWindowTest : public test::FrontEndTest {
 protected:
  FormWindowTest()
      : bar_(Add<TStatusBar>(0, 0, 0, 19)),
        tree_(Add<TCustomTreeView>(0, 0, 151, 100)),
        list_(Add<TCustomListView>(151, 0, 200, 100)) {
    bar_.SetAlign(alBottom);
    tree_.SetAlign(alLeft);
    list_.SetAlign(alClient);
    list_.SetViewStyle(vsReport);
    list_.Columns().Add()->SetCaption("File Name");
    form.Show();
    hwnd_ = Hwnd(form);
  }

  RECT WindowRect() const {
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    return r;
  }
  RECT ClientRect() const {
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    return r;
  }
  // A child's native rectangle in the form's client co-ordinates.
  RECT ChildRect(const TWinControl& child) const {
    RECT r{};
    ::GetWindowRect(Hwnd(child), &r);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // The form's bounds are the window's, its client area the window's, and
  // the children fill it as aligned, natively too.
  void ExpectFollowsWindow(const char* step) const {
    SCOPED_TRACE(step);
    const RECT outer = WindowRect();
    const RECT client = ClientRect();
    EXPECT_EQ(form.Left(), outer.left);
    EXPECT_EQ(form.Top(), outer.top);
    EXPECT_EQ(form.ClientWidth(), client.right);
    EXPECT_EQ(form.ClientHeight(), client.bottom);
    const TRect bar{0, client.bottom - 19, client.right, client.bottom};
    const TRect tree{0, 0, 151, client.bottom - 19};
    const TRect list{151, 0, client.right, client.bottom - 19};
    for (const auto& [control, want] :
         {std::pair<const TWinControl*, TRect>{&bar_, bar}, {&tree_, tree}, {&list_, list}}) {
      EXPECT_EQ(Text(control->BoundsRect()), Text(want));
      EXPECT_EQ(Text(ChildRect(*control)), Text(want));
    }
  }
  // True when all of hwnd waits to be drawn.
  static bool AllInvalid(HWND hwnd) {
    RECT client{};
    RECT update{};
    ::GetClientRect(hwnd, &client);
    return ::GetUpdateRect(hwnd, &update, FALSE) != FALSE && ::EqualRect(&client, &update);
  }

  TStatusBar& bar_;
  TCustomTreeView& tree_;
  TCustomListView& list_;
  HWND hwnd_ = nullptr;
};

TEST_F(FormWindowTest, TheFormFollowsItsWindowMovedSizedMaximizedMinimizedAndRestored) {
  // Moved by its caption, then sized by its corner: it stays where it was moved.
  ::SetWindowPos(hwnd_, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(form.Left(), 50);
  EXPECT_EQ(form.Top(), 60);
  ExpectFollowsWindow("moved");
  const RECT moved = WindowRect();
  ::SetWindowPos(hwnd_, nullptr, 0, 0, moved.right - moved.left + 100,
                 moved.bottom - moved.top + 80, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(WindowRect().left, 50);
  EXPECT_EQ(WindowRect().top, 60);
  ExpectFollowsWindow("sized");
  const TRect restored = form.BoundsRect();

  ::ShowWindow(hwnd_, SW_MAXIMIZE);
  ASSERT_TRUE(::IsZoomed(hwnd_));
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(form.Left(), work.left);
  EXPECT_GE(form.Left() + form.Width(), work.right);
  ExpectFollowsWindow("maximized");
  const TRect maximized = form.BoundsRect();

  ::ShowWindow(hwnd_, SW_MINIMIZE);
  EXPECT_EQ(Text(form.BoundsRect()), Text(maximized));
  ::ShowWindow(hwnd_, SW_RESTORE);  // to the maximized window
  ::ShowWindow(hwnd_, SW_RESTORE);  // to the window as it was sized
  EXPECT_EQ(Text(form.BoundsRect()), Text(restored));
  ExpectFollowsWindow("restored");

  // The program sets the bounds: the window follows the form.
  form.SetBounds(20, 30, 500, 320);
  EXPECT_EQ(WindowRect().left, 20);
  EXPECT_EQ(WindowRect().top, 30);
  ExpectFollowsWindow("set by the program");
  EXPECT_TRUE(errors.empty());
}

TEST_F(FormWindowTest, GrowingTheWindowRedrawsTheStatusBarAndTheListHeaderWhole) {
  Pump();
  for (HWND painted : {Hwnd(bar_), ListView_GetHeader(Hwnd(list_))}) {
    ::ValidateRect(painted, nullptr);
    EXPECT_FALSE(AllInvalid(painted));
  }
  const RECT outer = WindowRect();
  ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left + 120,
                 outer.bottom - outer.top + 40, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(AllInvalid(Hwnd(bar_)));  // the size grip stands at the new corner
  EXPECT_TRUE(AllInvalid(ListView_GetHeader(Hwnd(list_))));  // no divider at the old edge
}

}  // namespace
}  // namespace dv
