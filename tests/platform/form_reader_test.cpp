/*
 * Feeds stored-form texts to the form reader and checks the order in which setters and Loaded run,
 * the state of the finished form, and the message and clean-up after an error. Some tests pass the
 * text to the TDemoForm constructor, others call ReadComponentText on an empty form so that it can
 * be examined after a failure. The sample classes write their steps to the shared test::Log(),
 * which the order checks compare line by line. The last group reads the description inside a main
 * form's constructor and goes through RunApplication, so that reading errors are also seen as exit
 * codes and front-end events.
 */
#include "platform/streaming/FormReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/published/ClassRegistry.h"
#include "platform/services/Services.h"
#include "sample_classes.h"

namespace dv {
namespace {

using test::kSampleForm;
using test::TDemoForm;
using Lines = std::vector<std::string>;

// Common ground for the tests here: an empty log and a headless front end in place of real
// windows.
class FormReaderTest : public ::testing::Test {
 protected:
  // The log outlives a single test, so it is emptied before a test, which then compares it whole,
  // and again afterwards so that nothing is left for tests in other files.
  FormReaderTest() { test::Log().clear(); }
  ~FormReaderTest() override { test::Log().clear(); }
  HeadlessFrontEnd front;
  // Must stay below front: members are destroyed in reverse order, so the services that point to
  // the front end go before it does.
  ScopedServices services{nullptr, nullptr, nullptr, &front};
};

// The bracketed words are the component's state while the setter ran. Properties are set under
// both loading and reading, whereas the reference comes with loading alone, after reading has
// ended. The loading state is then taken off component by component: when the tree's Loaded runs,
// the status bar has finished but the list is still loading, and the tree's change event fires
// before the list has had its own Loaded.
TEST_F(FormReaderTest, SampleFormIsReadInTheOrderOfItsSteps) {
  TDemoForm form(nullptr, kSampleForm);
  EXPECT_EQ(test::Log(), (Lines{
                             // a. the form's own properties come before any child exists
                             "create TDemoTree, form caption set",
                             // b. children in stored order, each property through its setter
                             "DirTree1.OpenDrive = True [loading reading]",
                             "DirTree1.Attributes = 3 [loading reading]",
                             "create TDemoList",
                             "FileListView1.FileType = 80 [loading reading]",
                             "FileListView1.ReadOnly = True [loading reading]",
                             "FileListView1.Header = 15 [loading reading]",
                             "FileListView1.ViewStyle = 3 [loading reading]",
                             // d. the reference, once all children are read
                             "FileListView1.DirectoryTree = DirTree1 [loading]",
                             // e. Loaded in reading order: the form, then each child
                             "Loaded Form1",
                             "Loaded DirTree1: StatusBar loaded, FileListView1 loading",
                             "DirTree1DirChange C:\\",
                             "Loaded FileListView1: DirectoryTree DirTree1",
                         }));
}

// Compares the finished form with the stored values, the links between its components and the
// resulting layout. Neither the form nor a child may keep a loading or reading flag, as setters
// can behave differently while one is set.
TEST_F(FormReaderTest, SampleFormEndsUpAsStored) {
  TDemoForm form(nullptr, kSampleForm);
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Caption(), "This is a demo of the TDirtree and TFileListView components...");
  EXPECT_EQ(form.Font().Color(), clWindowText);
  EXPECT_EQ(form.Font().Height(), -11);
  EXPECT_EQ(form.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form.Position(), poScreenCenter);
  EXPECT_EQ(form.ClientWidth(), 631);
  EXPECT_EQ(form.ClientHeight(), 273);
  EXPECT_EQ(form.ComponentState() & (csLoading | csReading), 0);

  // The published fields hold the children, which the form owns and parents.
  ASSERT_NE(form.StatusBar, nullptr);
  // ASSERT rather than EXPECT, because the lines below go through these pointers.
  ASSERT_NE(form.DirTree1, nullptr);
  ASSERT_NE(form.FileListView1, nullptr);
  EXPECT_EQ(form.ComponentCount(), 3);
  for (TControl* c : {static_cast<TControl*>(form.StatusBar), static_cast<TControl*>(form.DirTree1),
                      static_cast<TControl*>(form.FileListView1)}) {
    EXPECT_EQ(c->Owner(), &form);
    EXPECT_EQ(c->Parent(), &form);
    EXPECT_EQ(c->ComponentState() & (csLoading | csReading), 0) << c->Name();
  }
  EXPECT_TRUE(form.StatusBar->SimplePanel());
  // This text does not come from the description: the report made while the tree is loaded puts it
  // there.
  EXPECT_EQ(form.StatusBar->SimpleText(), "C:\\");
  EXPECT_EQ(form.DirTree1->Attributes(), 3);
  EXPECT_FALSE(form.DirTree1->ParentColor());
  EXPECT_EQ(form.DirTree1->Color(), clWindow);
  EXPECT_EQ(form.FileListView1->DirectoryTree(), form.DirTree1);
  EXPECT_EQ(form.FileListView1->TabOrder(), 2);

  // The align layout of the stored sizes.
  EXPECT_EQ(form.StatusBar->BoundsRect().Top, 254);
  // The client area is 631 by 273. The bar starts at 254 and so takes the bottom 19 pixels over
  // the full width, the tree gets the 254 above it, and the list fills the rest of the width, 151
  // + 480 = 631.
  EXPECT_EQ(form.StatusBar->Width(), 631);
  EXPECT_EQ(form.DirTree1->Height(), 254);
  EXPECT_EQ(form.FileListView1->Left(), 151);
  EXPECT_EQ(form.FileListView1->Width(), 480);
}

// An event bound to a method of the form must notice that the form is gone, even in a copy held
// elsewhere, and then test as empty instead of calling into a destroyed object.
TEST_F(FormReaderTest, BoundEventGoesQuietWithTheForm) {
  auto form = std::make_unique<TDemoForm>(nullptr, kSampleForm);
  // A copy is needed, because the tree and its own OnDirChange are destroyed along with the form.
  TDirChangeEvent handler = form->DirTree1->OnDirChange;
  ASSERT_TRUE(handler);
  EXPECT_EQ(handler.Object(), form.get());
  EXPECT_EQ(handler.MethodName(), "DirTree1DirChange");
  form.reset();
  EXPECT_FALSE(handler);
}

// Freeing a child must set the form's pointer to it back to null, or the field would dangle. The
// fields of the other children stay as they were.
TEST_F(FormReaderTest, PublishedFieldIsForgottenWhenItsComponentGoes) {
  TDemoForm form(nullptr, kSampleForm);
  form.FreeComponent(form.StatusBar);
  EXPECT_EQ(form.StatusBar, nullptr);
  EXPECT_NE(form.DirTree1, nullptr);
}

// Puts the less common value forms into one description: joined and escaped strings, dotted
// property paths, sets, a negative number, a collection, nil, an event and a reference to a
// component that is only created further down.
TEST_F(FormReaderTest, StringsNestedObjectsCollectionsAndNil) {
  TDemoForm form(nullptr, R"(object F: TDemoForm
  Caption = 'It''s'#9'tabbed' +
    ' and continued'#$21
  Font.Style = [fsBold, fsItalic]
  Font.Color = clRed
  Font.Height = -20
  Left = -5
  OnShow = FormShow
  object Bar: TStatusBar
    Panels = <
      item
        Text = 'one'
      end
      item
        Text = 'two'
        Width = 80
      end>
  end
  object L: TDemoList
    DirectoryTree = nil
    FileEdit = E
  end
  object E: TEdit
    Text = '*.*'
  end
end
)");
  // The doubled quote gives one quote, #9 is a tab, the plus sign joins the literal on the next
  // line, and #$21 is hexadecimal for 33, the exclamation mark.
  EXPECT_EQ(form.Caption(), "It's\ttabbed and continued!");
  // A set becomes a bit mask with one bit for each member, at the position of its enumeration
  // value.
  EXPECT_EQ(form.Font().Style(), (1 << fsBold) | (1 << fsItalic));
  EXPECT_EQ(form.Font().Color(), clRed);
  EXPECT_EQ(form.Left(), -5);
  ASSERT_TRUE(form.OnShow);
  auto* bar = dynamic_cast<TStatusBar*>(form.FindComponent("Bar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Panels().Count(), 2);
  EXPECT_EQ(bar->Panels().Items(0).Text(), "one");
  EXPECT_EQ(bar->Panels().Items(1).Width(), 80);
  auto* list = dynamic_cast<test::TDemoList*>(form.FindComponent("L"));
  ASSERT_NE(list, nullptr);
  // The name nil is not looked up as a component; it stands for a null reference.
  EXPECT_EQ(list->DirectoryTree(), nullptr);
  EXPECT_EQ(list->FileEdit(), form.FindComponent("E"));  // a reference forward
}

// Nesting in the text decides only the parent. The owner is the root at any depth, which is why
// FindComponent on the form finds Inner although it lies inside Outer.
TEST_F(FormReaderTest, NestedObjectsGetTheEnclosingOneAsParentAndTheRootAsOwner) {
  TDemoForm form(nullptr, R"(object F: TDemoForm
  object Outer: TStatusBar
    object Inner: TEdit
    end
  end
end
)");
  TComponent* outer = form.FindComponent("Outer");
  auto* inner = dynamic_cast<TEdit*>(form.FindComponent("Inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Owner(), &form);
  EXPECT_EQ(inner->Parent(), outer);
}

// A setter that fails while reading: the error passes out as it is and the
// components made by the read are gone again.
class TFailingEdit : public TEdit {
 public:
  using TEdit::TEdit;
  // Throws only for True, so a description decides by its value whether reading fails.
  void SetFailing(bool value) {
    if (value) throw EInOutError(5);
  }
  bool Failing() const { return false; }
};

// Registered during static initialisation, so the reader can find the class by its name when the
// test runs.
const ClassRegistration<TFailingEdit, TEdit> kFailingEdit("TFailingEdit",
                                                          [](PropertyTable<TFailingEdit>& t) {
                                                            t.Boolean("Failing",
                                                                      &TFailingEdit::Failing,
                                                                      &TFailingEdit::SetFailing);
                                                          });

// StatusBar is complete by the time E fails, so the test shows that components read earlier are
// removed too and that the published field already filled is null again. The error keeps its own
// type instead of turning into an EReadError.
TEST_F(FormReaderTest, SetterErrorPassesOutAndTheReadIsTakenBack) {
  TDemoForm form(nullptr);
  EXPECT_THROW(ReadComponentText(form, R"(object Form1: TDemoForm
  object StatusBar: TStatusBar
  end
  object E: TFailingEdit
    Failing = True
  end
end
)"),
               EInOutError);
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.StatusBar, nullptr);
  EXPECT_EQ(form.ComponentState() & (csLoading | csReading), 0);
}

// One faulty text with the whole message it must give. The field what names the test and marks its
// failures.
struct BadInput {
  const char* what;
  std::string text;
  std::string message;
  // False for the cases where the fault shows only once components exist; by then the caption has
  // been set, so it cannot be expected to be empty.
  bool changes_nothing = true;  // found before anything is set
};

std::string Wrap(const std::string& body) {
  return "object Form1: TDemoForm\n  Caption = 'x'\n" + body + "end\n";
}

// Takes the front end and the cleared log from FormReaderTest and adds only the parameter.
class ReaderErrorTest : public FormReaderTest, public ::testing::WithParamInterface<BadInput> {};

// Checks the full message and that the form is left without children or loading flags. Only
// EReadError is caught, so an error of another type fails the test by escaping from it.
TEST_P(ReaderErrorTest, GivesAClearErrorWithTheLine) {
  const BadInput& bad = GetParam();
  TDemoForm form(nullptr);
  try {
    ReadComponentText(form, bad.text);
    // FAIL returns from the test at once, so a text that is wrongly accepted is reported here and
    // the checks below are skipped.
    FAIL() << "no error for " << bad.what;
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), bad.message) << bad.what;
  }
  EXPECT_EQ(form.ComponentCount(), 0) << bad.what;
  EXPECT_EQ(form.ComponentState() & (csLoading | csReading), 0) << bad.what;
  // Wrap sets the caption ahead of the faulty body, so an empty caption shows that the whole text
  // was checked before the first setter ran.
  if (bad.changes_nothing) {
    EXPECT_EQ(form.Caption(), "") << bad.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    BadInputs, ReaderErrorTest,
    ::testing::Values(
        BadInput{"empty text", "", "Line 1: 'object' expected, found the end of the text"},
        BadInput{"unknown class", Wrap("  object X: TNoSuchClass\n  end\n"),
                 "Line 3: X: class TNoSuchClass not found"},
        BadInput{"class that is no component", Wrap("  object F: TFont\n  end\n"),
                 "Line 3: F: class TFont cannot be created here"},
        BadInput{"root of another class", "object Form1: TForm\nend\n",
                 "Line 1: Form1: class TForm does not match TDemoForm"},
        BadInput{"unknown property",
                 Wrap("  object StatusBar: TStatusBar\n    SimplePanell = True\n  end\n"),
                 "Line 4: StatusBar.SimplePanell: property SimplePanell does not exist in "
                 "TStatusBar"},
        BadInput{"unpublished property", Wrap("  object L: TLabel\n    TabOrder = 1\n  end\n"),
                 "Line 4: L.TabOrder: property TabOrder does not exist in TLabel"},
        BadInput{"bad boolean",
                 Wrap("  object StatusBar: TStatusBar\n    SimplePanel = Maybe\n  end\n"),
                 "Line 4: StatusBar.SimplePanel: True or False expected, found Maybe"},
        BadInput{"bad enumeration member", Wrap("  Position = poMiddle\n"),
                 "Line 3: Form1.Position: one of poDesigned, poDefault, poDefaultPosOnly, "
                 "poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, "
                 "poOwnerFormCenter expected, found poMiddle"},
        BadInput{"bad set member",
                 Wrap("  object T: TDemoTree\n    Attributes = [daHidden, daArchive]\n  end\n"),
                 "Line 4: T.Attributes: daArchive is not one of daHidden, daSystem"},
        BadInput{"integer out of range", Wrap("  Left = 99999999999\n"),
                 "Line 3: Form1.Left: the value 99999999999 is out of range"},
        BadInput{"string expected", Wrap("  Caption = 12\n"),
                 "Line 3: Form1.Caption: a string expected, found 12"},
        BadInput{"integer expected", Wrap("  Left = 'x'\n"),
                 "Line 3: Form1.Left: an integer expected, found 'x'"},
        BadInput{"missing end", "object Form1: TDemoForm\n  object S: TStatusBar\n  end\n",
                 "Line 4: 'end' expected to close Form1 (begun on line 1)"},
        BadInput{"missing '='", Wrap("  Left 5\n"), "Line 3: '=' expected after Left, found 5"},
        BadInput{"missing value", "object Form1: TDemoForm\n  Left =",
                 "Line 2: a value expected for Left, found the end of the text"},
        BadInput{"unterminated string", Wrap("  Caption = 'abc\n"), "Line 3: unterminated string"},
        BadInput{"character code out of range", Wrap("  Caption = #300\n"),
                 "Line 3: character code 300 out of range"},
        BadInput{"floating-point number", Wrap("  Left = 1.5\n"),
                 "Line 3: floating-point numbers are not supported"},
        BadInput{"binary data", Wrap("  Left = {00}\n"),
                 "Line 3: binary data is not supported (Left)"},
        BadInput{"unexpected character", Wrap("  Left = 5 ;\n"),
                 "Line 3: unexpected character ';'"},
        BadInput{"property after the children",
                 "object Form1: TDemoForm\n  object S: TStatusBar\n  end\n  Left = 1\nend\n",
                 "Line 4: property Left of Form1 must come before its child objects"},
        BadInput{"text after the end", "object Form1: TDemoForm\nend\nend\n",
                 "Line 3: text after the end of Form1"},
        BadInput{"set without its bracket", Wrap("  Font.Style = [fsBold\n"),
                 "Line 4: ',' or ']' expected, found 'end'"},
        BadInput{"reference to no component",
                 Wrap("  object L: TDemoList\n    DirectoryTree = DirTree9\n  end\n"),
                 "Line 4: L.DirectoryTree: there is no component named DirTree9"},
        BadInput{"reference to a component of another class",
                 Wrap("  object S: TStatusBar\n  end\n  object L: TDemoList\n"
                      "    DirectoryTree = S\n  end\n"),
                 "Line 6: L.DirectoryTree: S is not a component of the class it takes", false},
        BadInput{"unknown method", Wrap("  object T: TDemoTree\n    OnDirChange = Nope\n  end\n"),
                 "Line 4: T.OnDirChange: TDemoForm has no published method Nope"},
        BadInput{"method of another shape",
                 Wrap("  object T: TDemoTree\n    OnDirChange = FormShow\n  end\n"),
                 "Line 4: T.OnDirChange: the method FormShow does not fit the event"},
        BadInput{"event given a string",
                 Wrap("  object T: TDemoTree\n    OnDirChange = 'DirTree1DirChange'\n  end\n"),
                 "Line 4: T.OnDirChange: a name expected, found 'DirTree1DirChange'"},
        BadInput{"duplicate name", Wrap("  object A: TEdit\n  end\n  object a: TEdit\n  end\n"),
                 "Line 5: a component named a already exists"},
        BadInput{"child named like the root", Wrap("  object Form1: TEdit\n  end\n"),
                 "Line 3: a component named Form1 already exists"},
        BadInput{"unknown nested property", Wrap("  Font.Colour = clRed\n"),
                 "Line 3: Form1.Font.Colour: property Colour does not exist in TFont"},
        BadInput{"nested object given a value", Wrap("  Font = 3\n"),
                 "Line 3: Form1.Font: Font is set through its own properties (Font.Name = ...)"},
        BadInput{"path through a plain property", Wrap("  Caption.Size = 3\n"),
                 "Line 3: Form1.Caption.Size: Caption has no properties of its own"},
        BadInput{"collection given a value",
                 Wrap("  object S: TStatusBar\n    Panels = 3\n  end\n"),
                 "Line 4: S.Panels: a collection (<...>) expected, found 3"},
        BadInput{"unknown item property",
                 Wrap("  object S: TStatusBar\n    Panels = <\n      item\n        Txt = 'a'\n"
                      "      end>\n  end\n"),
                 "Line 6: S.Panels[0].Txt: property Txt does not exist in TStatusPanel"},
        BadInput{
            "field given a component of another class", Wrap("  object StatusBar: TLabel\n  end\n"),
            "Line 3: StatusBar: a TLabel does not fit the field StatusBar of TDemoForm", false}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so each other
      // character becomes an underscore: "missing '='" turns into "missing____". The names must
      // also stay distinct after that, or the suite cannot be registered.
      std::string name;
      // The cast below is needed because isalnum is undefined for negative values, which a plain
      // char can hold.
      for (const char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The class matches the name in the text but was never registered, and the reader relies on the
// registry, not on the C++ type alone.
TEST_F(FormReaderTest, UnregisteredRootIsAnError) {
  class TUnknownForm : public TForm {
   public:
    using TForm::TForm;
  };
  TUnknownForm form(nullptr);
  EXPECT_THROW(ReadComponentText(form, "object F: TUnknownForm\nend\n"), EReadError);
}

}  // namespace
}  // namespace dv

namespace dv {
namespace {

// Swaps the root's class name, the first place where the nine letters of TDemoForm occur, since
// the reader refuses a root whose class differs from that of the form. The text must contain the
// name: otherwise find gives npos and replace throws.
std::string AsMain(std::string text) {
  return text.replace(text.find("TDemoForm"), 9, "TSampleMain");
}

// A main form that reads its description in its constructor.
class TSampleMain : public TDemoForm {
 public:
  // The base is built without a description and the text is read only in this body, when the
  // object already is a TSampleMain. An error while reading leaves the constructor, so no form
  // comes into being.
  explicit TSampleMain(TComponent* AOwner) : TDemoForm(AOwner) {
    ReadComponentText(*this, AsMain(kSampleForm));
  }
};

// No property table of its own: the published fields and methods come from TDemoForm, named here
// as the parent class.
const ClassRegistration<TSampleMain, TDemoForm> kSampleMain("TSampleMain");

class StartUpTest : public FormReaderTest {
 protected:
  // The flag is static and would make the tree fail in later tests. Resetting it here also covers
  // a test that ends early at an ASSERT.
  ~StartUpTest() override { test::TDemoTree::fail_loaded = false; }
};

// The step runs inside the application loop with the main form, after the start has finished. The
// single event shows that the form was shown and that no error was reported on the way.
TEST_F(StartUpTest, MainFormFromItsDescriptionRunsAndShows) {
  front.AddStep([](TForm& f) {
    auto& main = static_cast<TSampleMain&>(f);
    EXPECT_EQ(main.StatusBar->SimpleText(), "C:\\");
    EXPECT_TRUE(main.FileListView1->HandleAllocated());
  });
  EXPECT_EQ(RunApplication<TSampleMain>(), 0);
  EXPECT_EQ(front.Events(), (Lines{"Show Form1"}));
}

// The error thrown in the tree's Loaded passes out of the form's constructor and reaches
// RunApplication, which reports it and returns 1. No Show event is recorded, and the application
// owns nothing afterwards.
TEST_F(StartUpTest, ErrorInLoadedEndsTheStartWithExitCodeOneAndItsMessage) {
  test::TDemoTree::fail_loaded = true;
  EXPECT_EQ(RunApplication<TSampleMain>(), 1);
  EXPECT_EQ(front.Events(), (Lines{"Error Directory not valid !!!"}));
  EXPECT_EQ(Application().ComponentCount(), 0);
}

// Unlike an error in a setter, one in Loaded comes after all components have been read, so the
// three children stay. What must not stay is the loading state, not even on the list, whose turn
// for Loaded never came.
TEST_F(StartUpTest, LoadedErrorLeavesNoComponentLoading) {
  test::TDemoTree::fail_loaded = true;
  TDemoForm form(nullptr);
  EXPECT_THROW(ReadComponentText(form, kSampleForm), Exception);
  ASSERT_EQ(form.ComponentCount(), 3);
  for (int i = 0; i < form.ComponentCount(); ++i)
    EXPECT_EQ(form.Components(i)->ComponentState() & (csLoading | csReading), 0);
  // The list's Loaded never ran, but its reference was resolved before.
  EXPECT_EQ(form.FileListView1->DirectoryTree(), form.DirTree1);
  EXPECT_EQ(test::Log().back(), "Loaded DirTree1: StatusBar loaded, FileListView1 loading");
}

// The stored sizes belong to 96 pixels per inch, so 120 scales them by 1.25, rounded to the
// nearest whole number: 631 gives 788.75 and thus 789, 273 gives 341, the font height -11 gives
// -14, and the tree's width 151 gives 189.
TEST_F(StartUpTest, AtAnotherResolutionTheFormIsScaledAndTheBarSpansTheBottom) {
  Screen().SetPixelsPerInch(120);
  TDemoForm form(nullptr, kSampleForm);
  // The screen is shared with other tests, so its value is put back before the first check. The
  // form has been scaled by then and keeps its 120.
  Screen().SetPixelsPerInch(96);
  EXPECT_EQ(form.PixelsPerInch(), 120);
  EXPECT_EQ(form.ClientWidth(), 789);
  EXPECT_EQ(form.ClientHeight(), 341);
  EXPECT_EQ(form.Font().Height(), -14);
  const TRect bar = form.StatusBar->BoundsRect();
  EXPECT_EQ(bar.Left, 0);
  // The edges are compared with the client area itself, so that rounding cannot leave a gap at the
  // right or the bottom.
  EXPECT_EQ(bar.Right, form.ClientWidth());
  EXPECT_EQ(bar.Bottom, form.ClientHeight());
  EXPECT_EQ(form.DirTree1->Width(), 189);
  EXPECT_EQ(form.FileListView1->BoundsRect().Right, form.ClientWidth());
}

}  // namespace
}  // namespace dv
