/*
 * Checks what the form writer puts into a description and what it leaves out. DescribeComponent
 * gives the stored tree, which LinesOf turns into property lines for single checks, while
 * WriteComponentText gives the whole text. The round-trip tests feed text to the reader and
 * compare it with what is written afterwards, so reader and writer are held to the same format.
 */
#include "platform/streaming/FormWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/ImgList.h"
#include "platform/published/ClassRegistry.h"
#include "platform/published/FormText.h"
#include "platform/services/Services.h"
#include "platform/streaming/FormReader.h"
#include "sample_classes.h"

namespace dv {
namespace {

using test::TDemoForm;
using test::TDemoList;

class FormWriterTest : public ::testing::Test {
 protected:
  ~FormWriterTest() override { test::Log().clear(); }

  // The property lines written for the component named name.
  static std::vector<std::string> LinesOf(const TComponent& root, const std::string& name) {
    const StoredObject doc = DescribeComponent(root);
    const StoredObject* obj = &doc;
    // Only direct children of the root are searched. If none has the name, obj stays on the root,
    // which is how LinesOf(form, "") yields the form's own lines.
    for (const StoredObject& child : doc.children)
      if (child.name == name) obj = &child;
    std::vector<std::string> lines;
    for (const StoredProperty& p : obj->properties)
      lines.push_back(p.name + " = " + FormatValue(p.value));
    return lines;
  }

  // Compares whole lines, so "Left = 1" is not found in "Left = 10".
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  HeadlessFrontEnd front;
  // Declared after front so that it is destroyed first and never points to a front end that is
  // gone.
  ScopedServices services{nullptr, nullptr, nullptr, &front};
};

TEST_F(FormWriterTest, SampleFormIsWrittenBackAsStored) {
  TDemoForm form(nullptr, test::kSampleForm);
  form.StatusBar->SetSimpleText("");  // the start-up report put the root there
  EXPECT_EQ(WriteComponentText(form), test::kSampleForm);
}

TEST_F(FormWriterTest, FreshComponentWritesOnlyWhatHasNoDefaultOrDiffersFromIt) {
  TDemoForm form(nullptr);
  form.SetName("Form1");
  TDemoList& list = MakeComponent<TDemoList>(form);
  list.SetName("L");
  // ReadOnly has no streaming default; ViewStyle starts as vsReport while its
  // streaming default is vsIcon; Mask "*.*" is not stored; FileType and
  // Header equal their defaults.
  EXPECT_EQ(LinesOf(form, "L"),
            (std::vector<std::string>{"Left = 0", "Top = 0", "Width = 0", "Height = 0",
                                      "ReadOnly = True", "ViewStyle = vsReport"}));
}

// Each case makes one change to a fresh list and asks whether the given line appears. Equality
// with the streaming default suppresses a line, not equality with the value a new list starts
// with, so ViewStyle vanishes when set to vsIcon. "*.*X" makes sure that the mask is compared in
// full and not just by its beginning, and an empty set is still written when the default is not
// empty.
TEST_F(FormWriterTest, DefaultsAndStoredTestsDecideEachLine) {
  struct Case {
    const char* what;
    void (*change)(TDemoList&);
    std::string line;
    bool written;
  };
  const Case cases[] = {
      {"ViewStyle equal to its default", [](TDemoList& l) { l.SetViewStyle(test::vsIcon); },
       "ViewStyle = vsIcon", false},
      {"Mask at *.*", [](TDemoList& l) { l.SetMask("*.*"); }, "Mask = '*.*'", false},
      {"Mask differing", [](TDemoList& l) { l.SetMask("*.TXT"); }, "Mask = '*.TXT'", true},
      {"Mask longer", [](TDemoList& l) { l.SetMask("*.*X"); }, "Mask = '*.*X'", true},
      {"FileType differing", [](TDemoList& l) { l.SetFileType(80); },
       "FileType = [ftDirectory, ftNormal]", true},
      {"FileType empty", [](TDemoList& l) { l.SetFileType(0); }, "FileType = []", true},
      {"Header at its default", [](TDemoList& l) { l.SetHeader(13); },
       "Header = [hdrSize, hdrDateTime, hdrAttr]", false},
      {"ReadOnly False", [](TDemoList& l) { l.SetReadOnly(false); }, "ReadOnly = False", true},
      {"TabOrder at -1", [](TDemoList& l) { l.SetTabOrder(-1); }, "TabOrder = -1", false},
      {"Align alClient", [](TDemoList& l) { l.SetAlign(alClient); }, "Align = alClient", true},
  };
  for (const Case& c : cases) {
    TDemoForm form(nullptr);
    TDemoList& list = MakeComponent<TDemoList>(form);
    list.SetName("L");
    c.change(list);
    EXPECT_EQ(Has(LinesOf(form, "L"), c.line), c.written) << c.what;
  }
}

// While colour and font follow the parent they are not written, as reading would take them from
// the parent again. Setting one of its own turns the matching Parent property off, and then both
// lines must appear, or the value would be lost on reading.
TEST_F(FormWriterTest, ParentFontAndParentColorDecideWhetherFontAndColorAreWritten) {
  TDemoForm form(nullptr);
  TLabel& label = MakeComponent<TLabel>(form);
  label.SetName("L");
  label.SetParent(&form);
  EXPECT_FALSE(Has(LinesOf(form, "L"), "Color = clBtnFace"));
  EXPECT_FALSE(Has(LinesOf(form, "L"), "Font.Name = 'MS Sans Serif'"));
  label.SetColor(clRed);
  label.Font().SetName("Arial");
  const auto lines = LinesOf(form, "L");
  EXPECT_TRUE(Has(lines, "Color = clRed"));
  EXPECT_TRUE(Has(lines, "ParentColor = False"));
  EXPECT_TRUE(Has(lines, "Font.Name = 'Arial'"));
  EXPECT_TRUE(Has(lines, "ParentFont = False"));
  // The client size follows the outer size and is never written.
  for (const std::string& line : LinesOf(form, ""))
    EXPECT_EQ(line.rfind("Client", 0), std::string::npos) << line;
}

TEST_F(FormWriterTest, ReferencesEventsAndCollectionsRoundTrip) {
  TDemoForm form(nullptr);
  form.SetName("Form1");
  // Holds the characters that cannot stand plainly in a literal: the quote is doubled, the tab
  // becomes #9 and the byte C9 becomes #201.
  form.SetCaption("Quote ' tab\t high \xC9 end");
  TStatusBar& bar = MakeComponent<TStatusBar>(form);
  bar.SetName("StatusBar");
  bar.SetParent(&form);
  bar.Panels().Add().SetText("one");
  bar.Panels().Add().SetWidth(80);
  TEdit& edit = MakeComponent<TEdit>(form);
  edit.SetName("E");
  edit.SetParent(&form);
  TDemoList& list = MakeComponent<TDemoList>(form);
  list.SetName("L");
  list.SetParent(&form);
  list.SetFileEdit(&edit);
  // The method name has to be attached to the handler, since the description stores an event by
  // name. The lambda on OnChange has none and is left out.
  form.OnShow = TNotifyEvent::Bind(&form, &TDemoForm::FormShow).SetMethodName("FormShow");
  edit.OnChange = [](TObject*) {};  // not a published method: not written

  const std::string text = WriteComponentText(form);
  EXPECT_NE(text.find("  Caption = 'Quote '' tab'#9' high '#201' end'\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("    Panels = <\n      item\n        Text = 'one'\n      end\n      item\n"
                      "        Width = 80\n      end>\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    FileEdit = E\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  OnShow = FormShow\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("OnChange"), std::string::npos) << text;

  // Reads the text into a second form. The reference must lead to the copy's own E, not to the
  // edit of the first form.
  TDemoForm copy(nullptr, text);
  EXPECT_EQ(copy.Caption(), form.Caption());
  ASSERT_NE(copy.StatusBar, nullptr);
  ASSERT_EQ(copy.StatusBar->Panels().Count(), 2);
  EXPECT_EQ(copy.StatusBar->Panels().Items(1).Width(), 80);
  auto* copied_list = dynamic_cast<TDemoList*>(copy.FindComponent("L"));
  ASSERT_NE(copied_list, nullptr);
  EXPECT_EQ(copied_list->FileEdit(), copy.FindComponent("E"));
  EXPECT_TRUE(copy.OnShow);
  // Writing the copy must give the same text, which also catches differences in properties not
  // checked one by one.
  EXPECT_EQ(WriteComponentText(copy), text);
}

// The form owns all three components, yet the description follows the parents: Inner appears under
// Outer and not beside it. The image list has no parent control and is therefore written directly
// under the root.
TEST_F(FormWriterTest, ChildrenAreWrittenInsideTheirParentControl) {
  TDemoForm form(nullptr);
  form.SetName("F");
  TStatusBar& outer = MakeComponent<TStatusBar>(form);
  outer.SetName("Outer");
  outer.SetParent(&form);
  TEdit& inner = MakeComponent<TEdit>(form);
  inner.SetName("Inner");
  inner.SetParent(&outer);
  TImageList& images = MakeComponent<TImageList>(form);
  images.SetName("Images");
  const StoredObject doc = DescribeComponent(form);
  ASSERT_EQ(doc.children.size(), 2u);
  EXPECT_EQ(doc.children[0].name, "Outer");
  ASSERT_EQ(doc.children[0].children.size(), 1u);
  EXPECT_EQ(doc.children[0].children[0].name, "Inner");
  EXPECT_EQ(doc.children[1].name, "Images");
}

}  // namespace
}  // namespace dv
