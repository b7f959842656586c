#pragma once
// The text of a stored form description, as a syntax tree:
//
//   object Form1: TForm1            an object: its name, its class
//     Left = 58                     integers (negative too, $hex)
//     Caption = 'It''s'#13#10'ok'   strings: quoted pieces ('' for a quote)
//                                   and #nnn character codes, joined; a
//                                   '+' at a line's end continues a string
//     Visible = True                identifiers: True/False, enumeration
//                                   members, component and method names
//     Font.Style = [fsBold]         sets; Name.Sub sets a nested property
//     Panels = <                    collections: items with properties
//       item
//         Width = 50
//       end>
//     object StatusBar: TStatusBar  children, after the properties
//     end
//   end
//
// Keywords (object, end, item) and identifiers are compared without regard
// to ASCII letter case. ParseFormText checks only the syntax; what the names
// mean is the reader's business (FormReader.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

struct StoredItem;

struct StoredValue {
  enum class Kind { Integer, String, Identifier, Set, Collection };
  Kind kind = Kind::Identifier;
  std::int64_t integer = 0;
  std::string text;                  // String: the characters; Identifier: the name
  std::vector<std::string> members;  // Set, in the order written
  std::vector<StoredItem> items;     // Collection

  static StoredValue Integer(std::int64_t value);
  static StoredValue String(std::string value);
  static StoredValue Identifier(std::string name);
  static StoredValue Set(std::vector<std::string> members);
  // No default argument: StoredItem is not complete here, which clang holds
  // against building the empty vector.
  static StoredValue Collection();
  static StoredValue Collection(std::vector<StoredItem> items);

  bool operator==(const StoredValue& other) const;
};

struct StoredProperty {
  std::string name;  // may be a path: Font.Color
  StoredValue value;
  int line = 0;
};

struct StoredItem {
  std::vector<StoredProperty> properties;
  int line = 0;
  bool operator==(const StoredItem& other) const;
};

struct StoredObject {
  std::string name;  // may be empty: "object TLabel"
  std::string class_name;
  int line = 0;
  std::vector<StoredProperty> properties;
  std::vector<StoredObject> children;
};

// Parses a whole description with one root object. Bad syntax raises
// EReadError "Line n: ...".
StoredObject ParseFormText(std::string_view text);

// The value as it is written: 58, 'It''s'#13, True, [a, b], <> ...
std::string FormatValue(const StoredValue& value, int indent = 0);
// The whole description, two spaces of indent per level, ending in a newline.
std::string FormatFormText(const StoredObject& root);

// What a value looks like, for messages: "the integer 5", "the string 'x'"...
std::string DescribeValue(const StoredValue& value);

}  // namespace dv
