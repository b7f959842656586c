// dirlist on Windows: a console gets Unicode, a file or pipe the ANSI bytes.
#include "tools/dirlist/StandardStreams.h"

#include <iostream>
#include <memory>

#include "tools/dirlist/win32/ConsoleBuffer.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

// The console stream for one of the standard handles, or the standard stream
// itself when that handle is no console.
std::ostream& StreamFor(DWORD which, std::ostream& standard) {
  HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode))
    return standard;
  struct Console {
    explicit Console(HANDLE h)
        : buffer([h](std::wstring_view text) {
            DWORD written = 0;
            ::WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
          }) {}
    ConsoleBuffer buffer;
    std::ostream stream{&buffer};
  };
  // Kept to the end of the process; what is left is written when it ends.
  static std::unique_ptr<Console> consoles[2];
  auto& console = consoles[which == STD_OUTPUT_HANDLE ? 0 : 1];
  console = std::make_unique<Console>(handle);
  return console->stream;
}

}  // namespace

std::ostream& StandardOutput() {
  static std::ostream& out = StreamFor(STD_OUTPUT_HANDLE, std::cout);
  return out;
}

std::ostream& StandardError() {
  static std::ostream& err = StreamFor(STD_ERROR_HANDLE, std::cerr);
  return err;
}

TextCoding OutputCoding() {
  static const TextCoding coding = ::GetACP() == CP_UTF8 ? TextCoding::Utf8 : TextCoding::Ansi;
  return coding;
}

}  // namespace dv
