#pragma once
// A stream buffer that writes ANSI texts to a console as UTF-16, converted
// from the ANSI code page (UTF-8 where the program's manifest gets it), in
// whole characters (one cut by the buffer's end waits for its last bytes), in large blocks: at a
// line's end only when nothing was written for a moment, else when the
// buffer is full, on a flush and at the end.

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace dv {

class ConsoleBuffer final : public std::streambuf {
 public:
  // write gets each converted piece (WriteConsoleW for a console).
  using Writer = std::function<void(std::wstring_view)>;
  explicit ConsoleBuffer(Writer write);
  ~ConsoleBuffer() override;
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  // A whole piece at once: text written by the block costs no call per character.
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Flush();

  // Written now: the buffer is full, or a line ended after a pause.
  bool Due(bool line_ended) const;

  Writer write_;
  std::string pending_;
  unsigned long long last_write_ = 0;  // GetTickCount64 at the last write
};

// How many bytes of text make whole characters of the code page (a
// double-byte one's lead byte or a UTF-8 sequence cut at the end is left).
std::size_t WholeCharacters(std::string_view text, unsigned code_page);

// The UTF-16 text of ANSI bytes, converted from the ANSI code page.
std::wstring WideFromAnsi(std::string_view text);

}  // namespace dv
