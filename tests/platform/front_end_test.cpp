// The headless front end, the dialogs, the screen cursor and the application.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/services/Services.h"

namespace dv {
namespace {

using Lines = std::vector<std::string>;

class FrontEndTest : public ::testing::Test {
 protected:
  HeadlessFrontEnd front;
  // Stands below front so that it is destroyed first, while the front end it points to still
  // exists.
  ScopedServices services{nullptr, nullptr, nullptr, &front};
};

// Buttons are a bit mask, so the order in which a caller lists them is lost. The first one comes
// from a fixed order, in which No precedes Cancel: mbCancel | mbNo gives mrNo. With no button
// offered the result is mrNone. Answers given in advance are used up in the order they were
// queued.
TEST_F(FrontEndTest, MessageBoxGetsTheFirstButtonOfferedUnlessAnswered) {
  struct Case {
    TMsgDlgButtons buttons;
    int expected;
  };
  for (const Case& c :
       {Case{mbYes, mrYes}, Case{mbOKCancel, mrOk}, Case{mbYesNoCancel, mrYes},
        Case{mbCancel | mbNo, mrNo}, Case{mbAbortRetryIgnore, mrAbort}, Case{0, mrNone}})
    EXPECT_EQ(MessageDlg("?", mtConfirmation, c.buttons, 0), c.expected) << c.buttons;
  front.AnswerNext(mrNo);
  front.AnswerNext(mrCancel);
  EXPECT_EQ(MessageDlg("a", mtConfirmation, mbYesNoCancel, 0), mrNo);
  EXPECT_EQ(MessageDlg("b", mtConfirmation, mbYesNoCancel, 0), mrCancel);
  EXPECT_EQ(front.PendingAnswers(), 0);
}

// A scripted answer has to be one of the buttons shown, here only Yes. The logic_error marks a
// mistake in the test's script rather than an error of the program.
TEST_F(FrontEndTest, AnswerThatIsNotOfferedIsAnError) {
  front.AnswerNext(mrOk);
  EXPECT_THROW(MessageDlg("Drive not available, switching to current drive", mtError, mbYes, 0),
               std::logic_error);
}

// Messages, cursor changes and error reports go into one log, so their order can be compared.
// ShowMessage appears there as a mtCustom dialog with OK, and the help context is part of the line
// only when it is not zero.
TEST_F(FrontEndTest, LogShowsWhatAPersonSawInOrder) {
  MessageDlg("Drive not available, switching to current drive", mtError, mbYes, 0);
  { CursorGuard busy(crHourGlass); }
  ShowMessage("Done");
  MessageDlg("Sure?", mtWarning, mbYes | mbNo, 17);
  Application().ShowException(EInOutError(2));
  EXPECT_EQ(front.Events(),
            (Lines{"MessageDlg mtError [mbYes] Drive not available, switching to current drive",
                   "Cursor crHourGlass", "Cursor crDefault", "MessageDlg mtCustom [mbOK] Done",
                   "MessageDlg mtWarning [mbYes, mbNo] (help 17) Sure?", "Error File not found"}));
  const FrontEvent& first = front.Records().front();
  EXPECT_EQ(first.kind, FrontEvent::Kind::Message);
  EXPECT_EQ(first.type, mtError);
  EXPECT_EQ(first.buttons, static_cast<TMsgDlgButtons>(mbYes));
  EXPECT_EQ(first.help_context, 0);
  EXPECT_EQ(first.answer, mrYes);
  front.ClearEvents();
  EXPECT_TRUE(front.Events().empty());
}

// Recording is off at first, so Show and the first caption leave no trace. Once it is on, only the
// second caption counts.
TEST_F(FrontEndTest, WindowsRecordNothingUntilAsked) {
  TForm form(nullptr);
  form.Show();
  form.SetCaption("one");
  EXPECT_TRUE(front.Notices(form).empty());
  front.RecordNotices(true);
  form.SetCaption("two");
  ASSERT_EQ(front.Notices(form).size(), 1u);
  EXPECT_EQ(front.Notices(form)[0].change, WindowChange::TextChanged);
  front.ClearNotices();
  EXPECT_EQ(front.CountNotices(form, WindowChange::TextChanged), 0);
}

// Does without the fixture because the front end has to end before the form does. The form still
// has its window when the block closes, and the calls after it must cope with that. There is
// nothing to compare; the test passes by getting to its end.
TEST(FrontEndLifetime, WindowsOutlivingTheFrontEndStayQuiet) {
  TForm form(nullptr);
  {
    HeadlessFrontEnd front;
    ScopedServices services(nullptr, nullptr, nullptr, &front);
    front.RecordNotices(true);
    form.Show();
  }
  form.SetCaption("after");  // must not reach the front end that is gone
  form.DestroyHandle();
  SUCCEED();
}

// Setting the same cursor twice gives one event, since the second call changes nothing.
TEST_F(FrontEndTest, ScreenCursorTellsTheFrontEndOnlyOfChanges) {
  Screen().SetCursor(crHourGlass);
  Screen().SetCursor(crHourGlass);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(front.Events(), (Lines{"Cursor crHourGlass", "Cursor crDefault"}));
}

// The guard puts back the cursor it found, also when an exception leaves the scope. The first pair
// of events comes from the throwing lambda, the second from the outer guard. The inner guard finds
// the hourglass already set and adds no event.
TEST_F(FrontEndTest, CursorGuardRestoresOnEveryWayOut) {
  auto busy = [] {
    CursorGuard guard(crHourGlass);
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    throw EInOutError(5);
  };
  EXPECT_THROW(busy(), EInOutError);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  {
    // Nested: the inner one finds the hourglass and puts it back.
    CursorGuard outer(crHourGlass);
    { CursorGuard inner(crHourGlass); }
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
  }
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(front.Events(), (Lines{"Cursor crHourGlass", "Cursor crDefault", "Cursor crHourGlass",
                                   "Cursor crDefault"}));
}

// Frame and caption take 639 - 631 = 8 pixels of the width and 300 - 273 = 27 of the height.
// Setting the client size adds the same amounts, so the outer size comes out unchanged.
TEST(Form, ClientAreaIsTheOuterSizeLessFrameAndCaption) {
  TForm form(nullptr);
  form.SetBounds(58, 125, 639, 300);
  EXPECT_EQ(form.ClientRect().Width(), 631);
  EXPECT_EQ(form.ClientRect().Height(), 273);
  form.SetClientWidth(631);
  form.SetClientHeight(273);
  EXPECT_EQ(form.Width(), 639);
  EXPECT_EQ(form.Height(), 300);
}

// The stored place at 58, 125 gives way to the centred one when Show is called, while the size of
// 639 by 300 is kept and used to find the centre.
TEST_F(FrontEndTest, ScreenCenterPlacesTheFormWhenFirstShown) {
  TForm form(nullptr);
  form.SetName("Form1");
  form.SetBounds(58, 125, 639, 300);
  form.SetPosition(poScreenCenter);
  EXPECT_FALSE(form.Visible());
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.HandleAllocated());
  EXPECT_EQ(form.Left(), (Screen().Width() - 639) / 2);
  EXPECT_EQ(form.Top(), (Screen().Height() - 300) / 2);
}

// A form whose creation or handlers fail on demand.
struct Failing {
  // Static because RunApplication constructs the form itself, so a test has no instance on which
  // to set the flag beforehand.
  static inline bool in_constructor = false;
};

class TTestMain : public TForm {
 public:
  explicit TTestMain(TComponent* AOwner) : TForm(AOwner) {
    SetName("Form1");
    if (Failing::in_constructor) throw Exception("Directory not valid !!!");
  }
  void Click() { throw EInOutError(3); }
};

class ApplicationTest : public FrontEndTest {
 protected:
  // Switches the flag off even after a failed test, so that the next one can create its form.
  ~ApplicationTest() override { Failing::in_constructor = false; }
};

TEST_F(ApplicationTest, NormalRunEndsWithExitCodeZero) {
  TForm* seen = nullptr;
  // Runs while the loop is active, the only time when MainForm can be compared with the form.
  // Afterwards the form is destroyed, so seen may be tested against null but not followed.
  front.AddStep([&seen](TForm& f) { seen = Application().MainForm() == &f ? &f : nullptr; });
  EXPECT_EQ(RunApplication<TTestMain>(), 0);
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(front.Events(), (Lines{"Show Form1"}));
  EXPECT_EQ(Application().MainForm(), nullptr);  // the forms are gone after the run
  EXPECT_EQ(Application().ComponentCount(), 0);
}

// The constructor throws before there is a form to show, so the log has the error but no Show
// event, and the application keeps no component.
TEST_F(ApplicationTest, ErrorCreatingTheMainFormIsShownAndGivesExitCodeOne) {
  Failing::in_constructor = true;
  EXPECT_EQ(RunApplication<TTestMain>(), 1);
  EXPECT_EQ(front.Events(), (Lines{"Error Directory not valid !!!"}));
  EXPECT_EQ(Application().ComponentCount(), 0);
}

// An error in a step is reported and the next step still runs. As the start itself succeeded, the
// exit code stays 0.
TEST_F(ApplicationTest, ErrorInAHandlerIsReportedAndTheProgramGoesOn) {
  bool went_on = false;
  front.AddStep([](TForm& f) { static_cast<TTestMain&>(f).Click(); });
  front.AddStep([&went_on](TForm&) { went_on = true; });
  EXPECT_EQ(RunApplication<TTestMain>(), 0);
  EXPECT_TRUE(went_on);
  EXPECT_EQ(front.Events(), (Lines{"Show Form1", "Error Invalid filename"}));
}

// Close ends the loop although another step is waiting, and that step is dropped.
TEST_F(ApplicationTest, ClosingTheMainFormEndsTheLoop) {
  bool ran_after_close = false;
  front.AddStep([](TForm& f) { f.Close(); });
  front.AddStep([&ran_after_close](TForm&) { ran_after_close = true; });
  EXPECT_EQ(RunApplication<TTestMain>(), 0);
  EXPECT_FALSE(ran_after_close);
}

// Only the main form gets its window on creation; the second form has none until it is needed.
// Freeing the main form sets MainForm to null, and the second form does not take its place.
TEST_F(ApplicationTest, FirstFormCreatedIsTheMainFormAndGetsItsWindow) {
  TApplication& app = Application();
  app.Initialize();
  TTestMain& first = app.CreateForm<TTestMain>();
  TForm* second = nullptr;
  app.CreateForm(second);
  EXPECT_EQ(app.MainForm(), &first);
  EXPECT_TRUE(first.HandleAllocated());
  EXPECT_FALSE(second->HandleAllocated());
  app.FreeComponent(&first);
  EXPECT_EQ(app.MainForm(), nullptr);
  // The application object is shared, so the second form must not be left behind for later tests.
  app.DestroyForms();
}

TEST_F(ApplicationTest, OnExceptionTakesTheReportInstead) {
  std::string taken;
  Application().OnException = [&taken](TObject*, const std::exception& e) {
    taken = ExceptionMessage(e);
  };
  try {
    throw EInOutError(101);
  } catch (...) {
    // Receives only the sender, not the exception, so it has to be called inside a catch block,
    // where the exception is still the current one.
    Application().HandleException(nullptr);
  }
  // The handler refers to the local variable taken, so it must be removed from the shared
  // application object before the test ends.
  Application().OnException = nullptr;
  EXPECT_EQ(taken, "Disk full");
  EXPECT_TRUE(front.Events().empty());
}

}  // namespace
}  // namespace dv
