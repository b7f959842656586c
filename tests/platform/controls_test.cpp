/*
 * Checks when a control's window is created and destroyed, how aligned children share a form's
 * client area, and how colour and font pass from parent to child. The window tests run on
 * HeadlessFrontEnd, which counts live windows, while Counting controls log creations and
 * destructions through their CreateWnd and DestroyWnd overrides. Owner and parent are separate
 * links: the first decides who destroys a control, the second where it is shown. The layout and
 * colour tests set up no front end and read their results straight from the controls.
 */
#include "platform/controls/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/services/Services.h"

namespace dv {
namespace {

// Counts and logs its window's creations and destructions.
class Counting : public TWinControl {
 public:
  Counting(TComponent* owner, std::string name, std::vector<std::string>* log)
      : TWinControl(owner), log_(log) {
    SetName(std::move(name));
  }
  ~Counting() override {
    // Tells whether the parent still has its window at this moment, so the log shows if the child
    // went before it.
    const bool parent_window = Parent() != nullptr && Parent()->HandleAllocated();
    log_->push_back(Name() + " goes" + (parent_window ? " inside its parent's window" : ""));
  }
  int created = 0;
  int destroyed = 0;

 protected:
  void CreateWnd() override {
    TWinControl::CreateWnd();
    ++created;
    log_->push_back("create " + Name());
  }
  void DestroyWnd() override {
    // Asked before the base call, which takes the handle away; a call without a window is
    // therefore not counted.
    if (HandleAllocated()) {
      ++destroyed;
      log_->push_back("destroy " + Name());
    }
    TWinControl::DestroyWnd();
  }

 private:
  std::vector<std::string>* log_;
};

class WindowTest : public ::testing::Test {
 protected:
  HeadlessFrontEnd front;
  // Takes a pointer to front, so front is declared first and outlives it. The owner comes last, so
  // its controls go while the front end, the services and the log still exist.
  ScopedServices services{nullptr, nullptr, nullptr, &front};
  std::vector<std::string> log;
  TComponent owner{nullptr};
};

TEST_F(WindowTest, CreateWndRunsOnceAndAgainOnRecreate) {
  Counting& c = MakeComponent<Counting>(owner, "C", &log);
  EXPECT_FALSE(c.HandleAllocated());
  c.RecreateWnd();  // without a window there is nothing to re-create
  EXPECT_EQ(c.created, 0);
  c.HandleNeeded();
  c.HandleNeeded();
  EXPECT_EQ(c.created, 1);
  EXPECT_EQ(front.LiveWindows(), 1);
  c.RecreateWnd();
  EXPECT_EQ(c.created, 2);
  EXPECT_EQ(c.destroyed, 1);
  EXPECT_EQ(front.LiveWindows(), 1);
  c.DestroyHandle();
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_EQ(front.LiveWindows(), 0);
}

TEST_F(WindowTest, ChildWindowNeedsItsParentsFirst) {
  Counting& parent = MakeComponent<Counting>(owner, "Parent", &log);
  Counting& child = MakeComponent<Counting>(owner, "Child", &log);
  child.SetParent(&parent);
  // Only the child is asked; its parent's window has to come first and is made on the way.
  child.HandleNeeded();
  EXPECT_EQ(log, (std::vector<std::string>{"create Parent", "create Child"}));
}

TEST_F(WindowTest, RecreatingAParentRecreatesTheChildWindowsThatExisted) {
  Counting& parent = MakeComponent<Counting>(owner, "Parent", &log);
  Counting& child = MakeComponent<Counting>(owner, "Child", &log);
  Counting& other = MakeComponent<Counting>(owner, "Other", &log);
  child.SetParent(&parent);
  other.SetParent(&parent);
  child.HandleNeeded();
  log.clear();
  // Child windows go before the parent's and come back after it. Other never had a window, so it
  // gets none now.
  parent.RecreateWnd();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy Child", "destroy Parent", "create Parent",
                                           "create Child"}));
  EXPECT_FALSE(other.HandleAllocated());
}

TEST_F(WindowTest, ChangingTheParentTakesTheWindowDown) {
  Counting& a = MakeComponent<Counting>(owner, "A", &log);
  Counting& b = MakeComponent<Counting>(owner, "B", &log);
  Counting& child = MakeComponent<Counting>(owner, "Child", &log);
  child.SetParent(&a);
  child.HandleNeeded();
  child.SetParent(&b);
  EXPECT_FALSE(child.HandleAllocated());
  EXPECT_EQ(child.destroyed, 1);
}

TEST_F(WindowTest, ControlPutIntoAShowingFormShowsAtOnce) {
  TForm& form = MakeComponent<TForm>(owner);
  form.Show();
  Counting& late = MakeComponent<Counting>(owner, "Late", &log);
  late.SetParent(&form);
  EXPECT_EQ(late.created, 1);
  TForm& hidden = MakeComponent<TForm>(owner);
  Counting& early = MakeComponent<Counting>(owner, "Early", &log);
  // A parent that is not showing gives the child no window yet; the form's Show() makes it.
  early.SetParent(&hidden);
  EXPECT_EQ(early.created, 0);
  hidden.Show();
  EXPECT_EQ(early.created, 1);
}

TEST_F(WindowTest, HiddenFormNoLongerShowsItsControls) {
  TForm& form = MakeComponent<TForm>(owner);
  Counting& child = MakeComponent<Counting>(owner, "Child", &log);
  child.SetParent(&form);
  form.Show();
  ASSERT_TRUE(child.Showing());
  form.Hide();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(child.Showing());
}

TEST_F(WindowTest, ParentDestroysItsChildControlsAndTheirWindowsFirst) {
  auto* form = &MakeComponent<TForm>(owner);
  form->SetName("Form");
  Counting& child = MakeComponent<Counting>(*form, "Child", &log);
  child.SetParent(form);
  form->Show();
  EXPECT_EQ(front.LiveWindows(), 2);
  owner.FreeComponent(form);
  // There is no "destroy Child" entry because once ~Counting has finished, virtual calls no longer
  // reach its DestroyWnd. The live window count shows that the window went all the same.
  EXPECT_EQ(log,
            (std::vector<std::string>{"create Child", "Child goes inside its parent's window"}));
  EXPECT_EQ(front.LiveWindows(), 0);
}

TEST_F(WindowTest, ControlWithoutOwnerOnlyLosesItsParent) {
  // Lives on the stack and outlasts the form, so the form must not delete it, only clear its
  // parent.
  Counting loose(nullptr, "Loose", &log);
  {
    TForm form(nullptr);
    loose.SetParent(&form);
  }
  EXPECT_EQ(loose.Parent(), nullptr);
}

// The stored form's sizes: a 639 x 300 form with a bottom status bar, a
// tree on the left and a list filling the rest.
class AlignLayoutTest : public ::testing::Test {
 protected:
  AlignLayoutTest() {
    // The frame takes 8 by 27, which leaves a client area of 631 x 273. The bar's 19 rows start at
    // 254, and the tree's 151 and the list's 480 columns add up to 631.
    form.SetBounds(58, 125, 639, 300);
    status = &MakeComponent<TStatusBar>(form);
    status->SetParent(&form);
    status->SetBounds(0, 254, 631, 19);
    tree = &MakeComponent<TWinControl>(form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 151, 254);
    tree->SetAlign(alLeft);
    list = &MakeComponent<TWinControl>(form);
    list->SetParent(&form);
    list->SetBounds(151, 0, 480, 254);
    list->SetAlign(alClient);
  }

  static std::vector<int> Box(const TControl& c) {
    return {c.Left(), c.Top(), c.Width(), c.Height()};
  }

  TForm form{nullptr};
  TStatusBar* status;
  TWinControl* tree;
  TWinControl* list;
};

TEST_F(AlignLayoutTest, StoredSizes) {
  EXPECT_EQ(form.ClientWidth(), 631);
  EXPECT_EQ(form.ClientHeight(), 273);
  EXPECT_EQ(Box(*status), (std::vector<int>{0, 254, 631, 19}));
  EXPECT_EQ(Box(*tree), (std::vector<int>{0, 0, 151, 254}));
  EXPECT_EQ(Box(*list), (std::vector<int>{151, 0, 480, 254}));
}

TEST_F(AlignLayoutTest, ResizeKeepsBottomBarTreeWidthAndGivesTheRestToTheList) {
  // 600 - 19 = 581 rows stay above the bar, and 800 - 151 = 649 columns beside the tree.
  form.SetBounds(form.Left(), form.Top(), 808, 627);  // client 800 x 600
  EXPECT_EQ(Box(*status), (std::vector<int>{0, 581, 800, 19}));
  EXPECT_EQ(Box(*tree), (std::vector<int>{0, 0, 151, 581}));
  EXPECT_EQ(Box(*list), (std::vector<int>{151, 0, 649, 581}));
  form.SetClientWidth(100);  // narrower than the tree: the list gets nothing
  EXPECT_EQ(Box(*tree), (std::vector<int>{0, 0, 151, 581}));
  EXPECT_EQ(list->Width(), 0);
}

TEST_F(AlignLayoutTest, HiddenStatusBarGivesItsRowBack) {
  status->SetVisible(false);
  EXPECT_EQ(Box(*tree), (std::vector<int>{0, 0, 151, 273}));
  EXPECT_EQ(Box(*list), (std::vector<int>{151, 0, 480, 273}));
}

TEST_F(AlignLayoutTest, ScalingKeepsTheBarAlongTheBottomEdge) {
  // The factor is 1.25: the client width 631 gives 788.75, so 789, and the height 273 gives
  // 341.25, so 341. The bar becomes 24 high and the tree 189 wide. The rest follows from the
  // layout, 341 - 24 = 317 and 789 - 189 = 600, so rounding leaves no gap.
  form.ScaleBy(120, 96);
  EXPECT_EQ(form.ClientWidth(), 789);
  EXPECT_EQ(form.ClientHeight(), 341);
  EXPECT_EQ(Box(*status), (std::vector<int>{0, 317, 789, 24}));
  EXPECT_EQ(Box(*tree), (std::vector<int>{0, 0, 189, 317}));
  EXPECT_EQ(Box(*list), (std::vector<int>{189, 0, 600, 317}));
}

TEST(ParentSettings, ColorAndFontFollowTheParentUntilSetOwnValues) {
  TForm form(nullptr);
  TLabel label(nullptr);
  label.SetParent(&form);
  EXPECT_EQ(label.Color(), clBtnFace);
  form.SetColor(clWhite);
  EXPECT_EQ(label.Color(), clWhite);
  EXPECT_TRUE(label.ParentColor());
  label.SetColor(clRed);
  EXPECT_FALSE(label.ParentColor());
  form.SetColor(clBlack);
  EXPECT_EQ(label.Color(), clRed);
  // Takes the form's present colour, not the white it followed earlier.
  label.SetParentColor(true);
  EXPECT_EQ(label.Color(), clBlack);

  form.Font().SetName("Arial");
  EXPECT_EQ(label.Font().Name(), "Arial");
  EXPECT_TRUE(label.ParentFont());
  // Changing one attribute makes the whole font the label's own, so the name stays Arial below.
  label.Font().SetHeight(-20);
  EXPECT_FALSE(label.ParentFont());
  form.Font().SetName("Courier");
  EXPECT_EQ(label.Font().Name(), "Arial");
  label.SetParent(nullptr);
}

}  // namespace
}  // namespace dv
