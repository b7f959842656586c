/*
 * Checks the stored-form text by itself, without creating a component. ParseFormText turns text
 * into a StoredObject tree, whose values, structure and line numbers are compared, and FormatValue
 * writes values back for the round trip. Class names are not looked up at this stage, so invented
 * ones will do.
 */
#include "platform/published/FormText.h"

#include <gtest/gtest.h>

#include <string>

namespace dv {
namespace {

// Places text as the only property of a minimal object. The call to at throws if the parser
// delivered no property.
StoredValue ValueOf(const std::string& text) {
  const StoredObject obj = ParseFormText("object X: T\n  P = " + text + "\nend\n");
  return obj.properties.at(0).value;
}

TEST(FormText, ValuesOfEveryKind) {
  EXPECT_EQ(ValueOf("58"), StoredValue::Integer(58));
  EXPECT_EQ(ValueOf("-11"), StoredValue::Integer(-11));
  EXPECT_EQ(ValueOf("$FF"), StoredValue::Integer(255));
  // The digits alone are one more than INT64_MAX, so the sign has to be taken into account while
  // converting.
  EXPECT_EQ(ValueOf("-9223372036854775808"), StoredValue::Integer(INT64_MIN));
  EXPECT_EQ(ValueOf("'MS Sans Serif'"), StoredValue::String("MS Sans Serif"));
  EXPECT_EQ(ValueOf("''"), StoredValue::String(""));
  EXPECT_EQ(ValueOf("'It''s'#13#10'ok'#$41"), StoredValue::String("It's\r\nokA"));
  EXPECT_EQ(ValueOf("'one' +\n    ' two'"), StoredValue::String("one two"));
  EXPECT_EQ(ValueOf("True"), StoredValue::Identifier("True"));
  EXPECT_EQ(ValueOf("Form2.Button1"), StoredValue::Identifier("Form2.Button1"));
  EXPECT_EQ(ValueOf("[]"), StoredValue::Set({}));
  EXPECT_EQ(ValueOf("[daHidden, daSystem]"), StoredValue::Set({"daHidden", "daSystem"}));
  EXPECT_EQ(ValueOf("<>"), StoredValue::Collection());
  const StoredValue items = ValueOf("<\n item\n  A = 1\n end\n item\n end>");
  ASSERT_EQ(items.items.size(), 2u);
  EXPECT_EQ(items.items[0].properties.at(0).name, "A");
  EXPECT_TRUE(items.items[1].properties.empty());
}

TEST(FormText, StructureAndLines) {
  // Keywords are accepted in any case, an object may lack a name, and the last line needs no line
  // break.
  const StoredObject root = ParseFormText(
      "OBJECT Form1: TForm1\n  Font.Color = clWindowText\n  object TLabel\n  END\n"
      "  object B: TEdit\n    Text = 'x'\n  end\nend");
  EXPECT_EQ(root.name, "Form1");
  EXPECT_EQ(root.class_name, "TForm1");
  EXPECT_EQ(root.properties.at(0).name, "Font.Color");
  EXPECT_EQ(root.properties.at(0).line, 2);
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, "");
  EXPECT_EQ(root.children[0].class_name, "TLabel");
  EXPECT_EQ(root.children[1].line, 5);
  EXPECT_EQ(root.children[1].properties.at(0).line, 6);
}

TEST(FormText, FormattedValuesParseBackToThemselves) {
  const StoredValue values[] = {
      StoredValue::Integer(-2147483640),
      StoredValue::String("a'b\x01\xff"),
      StoredValue::String(""),
      StoredValue::Identifier("poScreenCenter"),
      StoredValue::Set({"fsBold", "fsItalic"}),
      StoredValue::Collection(),
      StoredValue::Collection({StoredItem{{{"Width", StoredValue::Integer(5), 0}}, 0}}),
  };
  for (const StoredValue& v : values) EXPECT_EQ(ValueOf(FormatValue(v, 2)), v) << FormatValue(v, 2);
}

}  // namespace
}  // namespace dv
