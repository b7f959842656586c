// The stored-form text at the edges: nesting far deeper than any form, which
// must give a clear error instead of exhausting the stack.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Exceptions.h"
#include "platform/published/FormText.h"

namespace dv {
namespace {

std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "object O" + std::to_string(i) + ": TEdit\n";
  for (int i = 0; i < levels; ++i) text += "end\n";
  return text;
}

// A status bar whose panel's property holds a collection, and so on.
std::string NestedCollections(int levels) {
  std::string text = "object Bar: TStatusBar\n  Panels = ";
  for (int i = 0; i < levels; ++i) text += "<item Text = ";
  text += "'x'";
  for (int i = 0; i < levels; ++i) text += " end>";
  return text + "\nend\n";
}

std::string ReadError(const std::string& text) {
  try {
    ParseFormText(text);
  } catch (const EReadError& e) {
    return e.Message();
  }
  return "";
}

TEST(FormTextLimits, NestingBeyondTwoHundredLevelsIsAReadError) {
  for (const int levels : {201, 100'000}) {
    EXPECT_EQ(ReadError(NestedObjects(levels)),
              "Line 201: objects and collections nest more than 200 levels deep")
        << levels;
    EXPECT_EQ(ReadError(NestedCollections(levels)),
              "Line 2: objects and collections nest more than 200 levels deep")
        << levels;
  }
}

TEST(FormTextLimits, TwoHundredLevelsAreRead) {
  const StoredObject objects = ParseFormText(NestedObjects(200));
  const StoredObject* deepest = &objects;
  int depth = 1;
  while (!deepest->children.empty()) deepest = &deepest->children.front(), ++depth;
  EXPECT_EQ(depth, 200);
  EXPECT_EQ(deepest->name, "O199");
  // The object itself is one level; its collections may take the other 199.
  EXPECT_NO_THROW(ParseFormText(NestedCollections(199)));
  EXPECT_NE(ReadError(NestedCollections(200)), "");
}

}  // namespace
}  // namespace dv
