#pragma once
// A text that its owner keeps in storage of its own (a list row's caption):
// a view, always followed by a NUL, that converts to a std::string wherever
// one is wanted. It stays valid until the owner changes or frees the text;
// keep a std::string to hold the text longer.

#include <ostream>
#include <string>
#include <string_view>

namespace dv {

class TextView : public std::string_view {
 public:
  constexpr TextView() noexcept : std::string_view("") {}
  // A literal stands in for a text (as in a choice between a caption and "none").
  constexpr TextView(const char* text) noexcept : std::string_view(text) {}

  // The owner's bytes [text, text + size), with a NUL at text[size].
  static constexpr TextView Stored(const char* text, std::size_t size) noexcept {
    return TextView(text, size);
  }

  const char* c_str() const noexcept { return data(); }
  std::string str() const { return std::string(*this); }
  // A part, as a std::string's would be (a copy).
  std::string substr(size_type pos = 0, size_type count = npos) const {
    return std::string(std::string_view::substr(pos, count));
  }
  // Wherever a std::string is wanted.
  operator std::string() const { return str(); }

  friend std::string operator+(TextView a, std::string_view b) { return Joined(a, b); }
  friend std::string operator+(std::string_view a, TextView b) { return Joined(a, b); }
  friend std::string operator+(TextView a, TextView b) { return Joined(a, b); }
  friend std::string operator+(TextView a, const char* b) { return Joined(a, b); }
  friend std::string operator+(const char* a, TextView b) { return Joined(a, b); }
  friend std::string operator+(TextView a, char b) { return Joined(a, std::string_view(&b, 1)); }
  friend std::string operator+(char a, TextView b) { return Joined(std::string_view(&a, 1), b); }

  // How a test report shows it: as the text in quotes, like a std::string.
  friend void PrintTo(const TextView& text, std::ostream* out) {
    *out << '"' << static_cast<std::string_view>(text) << '"';
  }

 private:
  constexpr TextView(const char* text, std::size_t size) noexcept : std::string_view(text, size) {}
  static std::string Joined(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
  }
};

}  // namespace dv
