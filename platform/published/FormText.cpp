/*
 * Turns the text of a form description into a tree of StoredObject and writes such a tree back as
 * text. Reading has two layers: Lexer cuts the text into tokens, with one token of lookahead, and
 * the Parse functions consume them by recursive descent. They share a single Lexer, which carries
 * the position, the line count and the nesting depth from call to call. Syntax errors leave
 * through Fail as an EReadError, so a caller gets a whole tree or none. For writing, FormatObject
 * walks the objects and FormatValue their values, putting properties before children as the parser
 * demands.
 */
#include "platform/published/FormText.h"

#include <cctype>
#include <limits>

#include "platform/base/Component.h"
#include "platform/base/Exceptions.h"

namespace dv {

StoredValue StoredValue::Integer(std::int64_t value) {
  StoredValue v;
  v.kind = Kind::Integer;
  v.integer = value;
  return v;
}

StoredValue StoredValue::String(std::string value) {
  StoredValue v;
  v.kind = Kind::String;
  v.text = std::move(value);
  return v;
}

StoredValue StoredValue::Identifier(std::string name) {
  StoredValue v;
  v.kind = Kind::Identifier;
  v.text = std::move(name);
  return v;
}

StoredValue StoredValue::Set(std::vector<std::string> members) {
  StoredValue v;
  v.kind = Kind::Set;
  v.members = std::move(members);
  return v;
}

StoredValue StoredValue::Collection() { return Collection(std::vector<StoredItem>()); }

StoredValue StoredValue::Collection(std::vector<StoredItem> items) {
  StoredValue v;
  v.kind = Kind::Collection;
  v.items = std::move(items);
  return v;
}

// Compares the fields of every kind, whatever the kind is; this works because the factories above
// leave the fields they don't use at their defaults. Code that fills a field foreign to the kind
// would make otherwise equal values differ. Comparing items leads into StoredItem::operator== and
// from there back here.
bool StoredValue::operator==(const StoredValue& other) const {
  return kind == other.kind && integer == other.integer && text == other.text &&
         members == other.members && items == other.items;
}

// Order counts, and names are compared exactly, so Width and width differ here although the parser
// matches keywords without regard to case. Line numbers are left out, so an item read from another
// place in a text still compares equal.
bool StoredItem::operator==(const StoredItem& other) const {
  if (properties.size() != other.properties.size()) return false;
  for (std::size_t i = 0; i < properties.size(); ++i)
    if (properties[i].name != other.properties[i].name ||
        !(properties[i].value == other.properties[i].value))
      return false;
  return true;
}

namespace {

// Being [[noreturn]], it may stand as the last statement of a function that returns a value, as in
// Scan and ParseValue.
[[noreturn]] void Fail(int line, const std::string& message) {
  throw EReadError("Line " + std::to_string(line) + ": " + message);
}

// The cast to unsigned char matters: passing a negative char to isalpha or isalnum is undefined,
// and bytes above 127 are negative where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Token {
  enum class Type { End, Ident, Integer, String, Symbol };
  Type type = Type::End;
  std::string text;  // Ident name, String characters, Symbol character
  std::int64_t integer = 0;
  int line = 1;
};

// Words a token for the "found ..." part of an error message. A string is named without its
// characters, which could be long or unprintable.
std::string Found(const Token& t) {
  switch (t.type) {
    case Token::Type::End:
      return "the end of the text";
    case Token::Type::Ident:
      return "'" + t.text + "'";
    case Token::Type::Integer:
      return std::to_string(t.integer);
    case Token::Type::String:
      return "a string";
    case Token::Type::Symbol:
      return "'" + t.text + "'";
  }
  return {};
}

// Keywords have no token type of their own: the lexer delivers them as Ident, and the parser
// decides by position whether a word is a keyword or a name.
bool IsKeyword(const Token& t, std::string_view word) {
  return t.type == Token::Type::Ident && SameIdent(t.text, word);
}

bool IsSymbol(const Token& t, char c) {
  return t.type == Token::Type::Symbol && t.text.size() == 1 && t.text[0] == c;
}

// Keeps a view of the text, not a copy, so the text must outlive the lexer. Tokens own their
// strings and don't depend on it.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : s_(text) {}

  int depth = 0;  // objects and collections open around the next token

  // Scans at most one token ahead and keeps it until Next takes it. The reference points at the
  // lexer's own slot, which the next scan overwrites, so use it at once or take a copy with Next.
  const Token& Peek() {
    if (!peeked_) {
      next_ = Scan();
      peeked_ = true;
    }
    return next_;
  }

  Token Next() {
    Peek();
    peeked_ = false;
    return next_;
  }

  int Line() const { return line_; }

 private:
  // Reads '\0' past the end, which is neither a letter, a digit nor a quote, so lookahead such as
  // At(pos_ + 1) needs no bounds check of its own.
  char At(std::size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

  void SkipSpace() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else {
        break;
      }
    }
  }

  // Reads digits from pos_ on, after the caller has consumed any '-' and '$'. The sign is passed
  // in because it moves the limit: 9223372036854775807 for positive numbers, one more for negative
  // ones. Hexadecimal numbers obey the same limit, so $FFFFFFFFFFFFFFFF is refused rather than
  // read as -1.
  std::int64_t ScanNumber(bool hex, bool negative) {
    const std::size_t start = pos_;
    std::uint64_t value = 0;
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        break;
      const std::uint64_t base = hex ? 16 : 10;
      // Tested before multiplying, so value never passes the limit or wraps. For a positive
      // decimal with next digit 8, (9223372036854775807 - 8) / 10 is 922337203685477579, so a
      // value of 922337203685477580 is refused here, while a digit 7 would still fit.
      if (value > (limit - static_cast<std::uint64_t>(digit)) / base)
        Fail(line_, "the number is too large");
      value = value * base + static_cast<std::uint64_t>(digit);
      ++pos_;
    }
    if (pos_ == start)
      Fail(line_, hex ? "hexadecimal digits expected after '$'" : "digits expected");
    if (At(pos_) == '.') Fail(line_, "floating-point numbers are not supported");
    if (IsIdentChar(At(pos_))) Fail(line_, "invalid number");
    // The magnitude 9223372036854775808 has no positive std::int64_t counterpart, so it can't be
    // negated like the others and is mapped to the minimum directly.
    if (negative)
      return value == limit ? std::numeric_limits<std::int64_t>::min()
                            : -static_cast<std::int64_t>(value);
    return static_cast<std::int64_t>(value);
  }

  Token Scan() {
    SkipSpace();
    Token t;
    t.line = line_;
    if (pos_ >= s_.size()) return t;
    const char c = s_[pos_];
    if (IsIdentStart(c)) {
      t.type = Token::Type::Ident;
      const std::size_t start = pos_;
      while (IsIdentChar(At(pos_)) || (At(pos_) == '.' && IsIdentStart(At(pos_ + 1)))) ++pos_;
      t.text = std::string(s_.substr(start, pos_ - start));
      return t;
    }
    // A minus belongs to a number only directly before a digit or '$'. In "- 5" it stands alone
    // and is reported as an unexpected character.
    if ((c >= '0' && c <= '9') || c == '$' ||
        (c == '-' && ((At(pos_ + 1) >= '0' && At(pos_ + 1) <= '9') || At(pos_ + 1) == '$'))) {
      t.type = Token::Type::Integer;
      const bool negative = c == '-';
      if (negative) ++pos_;
      const bool hex = At(pos_) == '$';
      if (hex) ++pos_;
      t.integer = ScanNumber(hex, negative);
      return t;
    }
    if (c == '\'' || c == '#') {
      t.type = Token::Type::String;
      // Adjacent quoted pieces and character codes form one token: 'It''s'#13#10'ok' gives It's, a
      // carriage return, a line feed and ok, eight characters in all. A space between pieces ends
      // the token.
      while (At(pos_) == '\'' || At(pos_) == '#') {
        if (At(pos_) == '\'') {
          ++pos_;
          for (;;) {
            if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r')
              Fail(t.line, "unterminated string");
            if (s_[pos_] == '\'') {
              if (At(pos_ + 1) == '\'') {
                t.text += '\'';
                pos_ += 2;
                continue;
              }
              ++pos_;
              break;
            }
            t.text += s_[pos_++];
          }
        } else {
          ++pos_;
          const bool hex = At(pos_) == '$';
          if (hex) ++pos_;
          // Checked ahead of ScanNumber so that a bare '#' or '#$' gets a message about character
          // codes instead of the general one about digits.
          if (!(hex ? std::isxdigit(static_cast<unsigned char>(At(pos_)))
                    : std::isdigit(static_cast<unsigned char>(At(pos_)))))
            Fail(line_, "a character code expected after '#'");
          const std::int64_t code = ScanNumber(hex, false);
          // A code stands for a single byte, so #255 is the highest accepted and #256 fails.
          // Characters beyond that have to be spelled as several bytes.
          if (code > 255) Fail(line_, "character code " + std::to_string(code) + " out of range");
          t.text += static_cast<char>(static_cast<unsigned char>(code));
        }
      }
      return t;
    }
    // The braces and parentheses are let through as tokens although no value may begin with them,
    // so that ParseValue can name the unsupported construct in its message.
    static constexpr std::string_view kSymbols = "=:[],<>+(){}";
    if (kSymbols.find(c) != std::string_view::npos) {
      t.type = Token::Type::Symbol;
      t.text = std::string(1, c);
      ++pos_;
      return t;
    }
    // Bytes outside printable ASCII are reported by number to keep the message readable; a UTF-8
    // byte order mark at the start, for instance, gives "unexpected character #239".
    const unsigned char u = static_cast<unsigned char>(c);
    Fail(line_, u >= 32 && u < 127 ? std::string("unexpected character '") + c + "'"
                                   : "unexpected character #" + std::to_string(u));
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Token next_;
  bool peeked_ = false;
};

// How deep objects and collections may nest. A form is a few levels deep;
// reading, laying out and destroying a much deeper one would run out of stack.
constexpr int kMaxNesting = 200;

// One more level open while it lives.
class Nesting {
 public:
  // The check comes before the increment: if it throws, the destructor doesn't run, and depth must
  // not have been raised. Levels 1 to 200 pass and the 201st fails.
  Nesting(Lexer& lx, int line) : lx_(lx) {
    if (lx_.depth >= kMaxNesting)
      Fail(line, "objects and collections nest more than " + std::to_string(kMaxNesting) +
                     " levels deep");
    ++lx_.depth;
  }
  ~Nesting() { --lx_.depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  Lexer& lx_;
};

StoredValue ParseValue(Lexer& lx, const std::string& property);

// Reads up to and including the item's 'end'; the word 'item' has already been taken by the
// caller. The opening line is passed in for the message about a missing 'end'. An item without
// properties is accepted.
std::vector<StoredProperty> ParseItemProperties(Lexer& lx, int item_line) {
  std::vector<StoredProperty> props;
  for (;;) {
    Token t = lx.Next();
    if (IsKeyword(t, "end")) return props;
    if (t.type == Token::Type::End)
      Fail(t.line, "'end' expected to close the item begun on line " + std::to_string(item_line));
    if (t.type != Token::Type::Ident || IsKeyword(t, "object") || IsKeyword(t, "item"))
      Fail(t.line, "property or 'end' expected, found " + Found(t));
    Token eq = lx.Next();
    if (!IsSymbol(eq, '=')) Fail(eq.line, "'=' expected after " + t.text);
    props.push_back({t.text, ParseValue(lx, t.text), t.line});
  }
}

// Takes exactly the tokens of one value and leaves the following one in the lexer. The property
// name serves only for messages.
StoredValue ParseValue(Lexer& lx, const std::string& property) {
  Token t = lx.Next();
  switch (t.type) {
    case Token::Type::Integer:
      return StoredValue::Integer(t.integer);
    case Token::Type::String: {
      std::string text = t.text;
      // Peeks rather than takes, because any token other than '+' belongs to the caller. 'ab' +
      // 'cd' becomes abcd, with or without a line break between the pieces.
      while (IsSymbol(lx.Peek(), '+')) {
        lx.Next();
        Token more = lx.Next();
        if (more.type != Token::Type::String) Fail(more.line, "a string expected after '+'");
        text += more.text;
      }
      return StoredValue::String(std::move(text));
    }
    case Token::Type::Ident:
      return StoredValue::Identifier(t.text);
    case Token::Type::End:
      Fail(t.line, "a value expected for " + property + ", found the end of the text");
    case Token::Type::Symbol:
      break;
  }
  if (IsSymbol(t, '[')) {
    std::vector<std::string> members;
    // The empty set is settled here because the loop below insists on a member after '[' and after
    // every comma, which also makes [a,] an error.
    if (IsSymbol(lx.Peek(), ']')) {
      lx.Next();
      return StoredValue::Set({});
    }
    for (;;) {
      Token m = lx.Next();
      if (m.type != Token::Type::Ident || m.text.find('.') != std::string::npos)
        Fail(m.line, "a set member expected, found " + Found(m));
      members.push_back(m.text);
      Token sep = lx.Next();
      if (IsSymbol(sep, ']')) return StoredValue::Set(std::move(members));
      if (!IsSymbol(sep, ',')) Fail(sep.line, "',' or ']' expected, found " + Found(sep));
    }
  }
  if (IsSymbol(t, '<')) {
    // Counts the collection as a level until this block is left, by return or by exception. Items
    // add no level of their own.
    const Nesting nesting(lx, t.line);
    std::vector<StoredItem> items;
    for (;;) {
      Token i = lx.Next();
      if (IsSymbol(i, '>')) return StoredValue::Collection(std::move(items));
      if (!IsKeyword(i, "item")) Fail(i.line, "'item' or '>' expected, found " + Found(i));
      StoredItem item;
      item.line = i.line;
      item.properties = ParseItemProperties(lx, i.line);
      items.push_back(std::move(item));
    }
  }
  if (IsSymbol(t, '{')) Fail(t.line, "binary data is not supported (" + property + ")");
  if (IsSymbol(t, '(')) Fail(t.line, "lists of values are not supported (" + property + ")");
  Fail(t.line, "a value expected for " + property + ", found " + Found(t));
}

bool IsPlainName(const Token& t) {
  return t.type == Token::Type::Ident && t.text.find('.') == std::string::npos;
}

// Called with 'object' already consumed; takes everything up to the matching 'end'. Each child
// object is a recursive call, which is why the level is opened first, before anything else is
// read.
StoredObject ParseObject(Lexer& lx, int line) {
  const Nesting nesting(lx, line);
  StoredObject obj;
  obj.line = line;
  Token first = lx.Next();
  if (!IsPlainName(first))
    Fail(first.line, "an object name or class expected, found " + Found(first));
  // Whether the first word was a name or a class shows only at the next token: "object Form1:
  // TForm1" sets both, "object TLabel" leaves the name empty.
  if (IsSymbol(lx.Peek(), ':')) {
    lx.Next();
    Token cls = lx.Next();
    if (!IsPlainName(cls)) Fail(cls.line, "a class name expected, found " + Found(cls));
    obj.name = first.text;
    obj.class_name = cls.text;
  } else {
    obj.class_name = first.text;
  }
  const std::string what = obj.name.empty() ? obj.class_name : obj.name;
  for (;;) {
    Token t = lx.Next();
    if (t.type == Token::Type::End)
      Fail(t.line,
           "'end' expected to close " + what + " (begun on line " + std::to_string(line) + ")");
    if (IsKeyword(t, "end")) return obj;
    if (IsKeyword(t, "object")) {
      obj.children.push_back(ParseObject(lx, t.line));
      continue;
    }
    if (t.type != Token::Type::Ident || IsKeyword(t, "item"))
      Fail(t.line, "a property, 'object' or 'end' expected, found " + Found(t));
    if (!obj.children.empty())
      Fail(t.line, "property " + t.text + " of " + what + " must come before its child objects");
    Token eq = lx.Next();
    if (!IsSymbol(eq, '=')) Fail(eq.line, "'=' expected after " + t.text + ", found " + Found(eq));
    obj.properties.push_back({t.text, ParseValue(lx, t.text), t.line});
  }
}

std::string Pad(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

// Inverse of the string scan: printable ASCII goes into quotes, other bytes become decimal codes
// outside them. It's followed by bytes 13 and 10 gives 'It''s'#13#10, and a two-byte character
// with bytes 195 and 169 gives #195#169. An empty string needs its own case, since the loop would
// write nothing.
std::string Quote(const std::string& s) {
  if (s.empty()) return "''";
  std::string out;
  bool open = false;
  for (const char ch : s) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u >= 32 && u < 127) {
      if (!open) out += '\'';
      open = true;
      out += ch;
      if (ch == '\'') out += '\'';
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(u);
    }
  }
  if (open) out += '\'';
  return out;
}

void FormatObject(const StoredObject& obj, int indent, std::string& out) {
  out +=
      Pad(indent) + "object " + (obj.name.empty() ? "" : obj.name + ": ") + obj.class_name + "\n";
  for (const StoredProperty& p : obj.properties)
    out += Pad(indent + 2) + p.name + " = " + FormatValue(p.value, indent + 2) + "\n";
  for (const StoredObject& child : obj.children) FormatObject(child, indent + 2, out);
  out += Pad(indent) + "end\n";
}

}  // namespace

StoredObject ParseFormText(std::string_view text) {
  Lexer lx(text);
  Token t = lx.Next();
  if (!IsKeyword(t, "object")) Fail(t.line, "'object' expected, found " + Found(t));
  StoredObject root = ParseObject(lx, t.line);
  // Only the end may follow the root's 'end'; a second root object is refused as well.
  Token after = lx.Next();
  if (after.type != Token::Type::End)
    Fail(after.line, "text after the end of " + (root.name.empty() ? root.class_name : root.name));
  return root;
}

// The indent is that of the property owning the value, and only collections use it. For a property
// at 2, 'item' goes to column 4 and the item's properties to 6. No newline follows the last 'end',
// so the closing bracket gives "end>", and an empty collection gives "<>".
std::string FormatValue(const StoredValue& value, int indent) {
  switch (value.kind) {
    case StoredValue::Kind::Integer:
      return std::to_string(value.integer);
    case StoredValue::Kind::String:
      return Quote(value.text);
    case StoredValue::Kind::Identifier:
      return value.text;
    case StoredValue::Kind::Set: {
      std::string out = "[";
      for (std::size_t i = 0; i < value.members.size(); ++i)
        out += (i > 0 ? ", " : "") + value.members[i];
      return out + "]";
    }
    case StoredValue::Kind::Collection: {
      std::string out = "<";
      for (const StoredItem& item : value.items) {
        out += "\n" + Pad(indent + 2) + "item";
        for (const StoredProperty& p : item.properties)
          out += "\n" + Pad(indent + 4) + p.name + " = " + FormatValue(p.value, indent + 4);
        out += "\n" + Pad(indent + 2) + "end";
      }
      return out + ">";
    }
  }
  return {};
}

std::string FormatFormText(const StoredObject& root) {
  std::string out;
  FormatObject(root, 0, out);
  return out;
}

std::string DescribeValue(const StoredValue& value) {
  // A collection is merely named, since its full text would spread over several lines of a
  // message.
  if (value.kind == StoredValue::Kind::Collection) return "a collection";
  return FormatValue(value);
}

}  // namespace dv
