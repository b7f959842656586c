/*
 * Checks simple controls and image lists by their visible effects: the notices a headless front
 * end records, and counters of destroyed image-list handles. The control tests share a form that
 * is already shown, and they set the same value twice to prove that only a real change is
 * reported. The image-list tests need no form; they compare the counters before and after a scope,
 * because the counters are not reset between tests.
 */
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

#include "platform/controls/Forms.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/ImgList.h"
#include "platform/services/Services.h"

namespace dv {
namespace {

// The member order is needed: the form is destroyed first, while the front end is still installed
// and alive.
class SimpleControlsTest : public ::testing::Test {
 protected:
  SimpleControlsTest() {
    front.RecordNotices(true);
    form.Show();
  }
  HeadlessFrontEnd front;
  ScopedServices services{nullptr, nullptr, nullptr, &front};
  TForm form{nullptr};
};

// A label has no window of its own, so its notices are looked up by the control. An invisible
// label reports no repaint, which is why the count stays at 2.
TEST_F(SimpleControlsTest, LabelPaintsThroughItsParentsWindow) {
  TLabel& label = MakeComponent<TLabel>(form);
  label.SetParent(&form);
  label.SetCaption("1,234");
  label.Repaint();
  label.Repaint();
  EXPECT_EQ(label.Caption(), "1,234");
  EXPECT_EQ(front.NoticesAbout(&label, WindowChange::TextChanged), 1);
  EXPECT_EQ(front.NoticesAbout(&label, WindowChange::Repaint), 2);
  label.SetCaption("1,234");  // the same text again: nothing to show
  EXPECT_EQ(front.NoticesAbout(&label, WindowChange::TextChanged), 1);
  label.SetVisible(false);
  label.Repaint();
  EXPECT_EQ(front.NoticesAbout(&label, WindowChange::Repaint), 2);
}

TEST_F(SimpleControlsTest, StatusBarDefaultsAndSimpleText) {
  TStatusBar& bar = MakeComponent<TStatusBar>(form);
  EXPECT_EQ(bar.Align(), alBottom);
  EXPECT_EQ(bar.Height(), 19);
  EXPECT_FALSE(bar.SimplePanel());
  EXPECT_EQ(bar.Panels().Count(), 0);
  bar.SetParent(&form);
  // The parent form is already shown, so giving the bar a parent is enough to create its window;
  // without one there would be no text notices to count.
  ASSERT_TRUE(bar.HandleAllocated());
  bar.SetSimplePanel(true);
  bar.SetSimpleText("C:\\");
  bar.SetSimpleText("C:\\");
  EXPECT_EQ(bar.SimpleText(), "C:\\");
  EXPECT_EQ(front.CountNotices(bar, WindowChange::TextChanged), 1);
  bar.SetSimpleText("C:\\TOOLS\\");
  EXPECT_EQ(front.CountNotices(bar, WindowChange::TextChanged), 2);
}

TEST_F(SimpleControlsTest, StatusPanels) {
  TStatusBar& bar = MakeComponent<TStatusBar>(form);
  TStatusPanel& panel = bar.Panels().Add();
  panel.SetText("x");
  EXPECT_EQ(bar.Panels().Count(), 1);
  EXPECT_EQ(bar.Panels().Items(0).Text(), "x");
  EXPECT_EQ(bar.Panels().Items(0).Width(), 50);
  bar.Panels().Clear();
  EXPECT_EQ(bar.Panels().Count(), 0);
}

TEST_F(SimpleControlsTest, EditTextReportsChanges) {
  TEdit& edit = MakeComponent<TEdit>(form);
  int changes = 0;
  edit.OnChange = [&changes](TObject*) { ++changes; };
  edit.SetText("*.*");
  edit.SetText("*.*");
  EXPECT_EQ(edit.Text(), "*.*");
  EXPECT_EQ(changes, 1);
}

// Both lists die with their owner at the end of the scope. Only the one that does not share its
// images may destroy its handle, since the system list belongs to everybody.
TEST(ImageList, SharedListIsNeverDestroyedOwnOneIs) {
  const int system_before = DestroyedImageLists(SYSTEM_SMALL_IMAGES);
  constexpr ImageListHandle kOwn = 0x5151;
  const int own_before = DestroyedImageLists(kOwn);
  {
    TComponent owner(nullptr);
    TImageList& shared = MakeComponent<TImageList>(owner);
    shared.SetHandle(SYSTEM_SMALL_IMAGES);
    shared.SetShareImages(true);
    TImageList& own = MakeComponent<TImageList>(owner);
    own.SetHandle(kOwn);
    EXPECT_EQ(own.Handle(), kOwn);
    EXPECT_EQ(own.Width(), 16);
  }
  EXPECT_EQ(DestroyedImageLists(SYSTEM_SMALL_IMAGES), system_before);
  EXPECT_EQ(DestroyedImageLists(kOwn), own_before + 1);
}

// Setting kOld again must not destroy it, as the list would then hold a dead handle. Only the move
// to kNew releases kOld. Sharing is switched on last and still spares kNew, so the flag counts at
// the moment of destruction.
TEST(ImageList, AdoptingAnotherHandleDestroysTheOwnListOnce) {
  constexpr ImageListHandle kOld = 0x6161, kNew = 0x6262;
  const int old_before = DestroyedImageLists(kOld);
  const int new_before = DestroyedImageLists(kNew);
  {
    TImageList list(nullptr);
    list.SetHandle(kOld);
    list.SetHandle(kOld);
    list.SetHandle(kNew);
    list.SetShareImages(true);  // from here on it only borrows kNew
  }
  EXPECT_EQ(DestroyedImageLists(kOld), old_before + 1);
  EXPECT_EQ(DestroyedImageLists(kNew), new_before);
}

TEST(ImageList, EmptyListDestroysNothing) {
  // The total is compared, not one handle's counter, so that destroying an empty handle would show
  // too.
  const int before = DestroyedImageListsTotal();
  { TImageList list(nullptr); }
  EXPECT_EQ(DestroyedImageListsTotal(), before);
}

}  // namespace
}  // namespace dv
