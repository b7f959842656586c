#include "tools/dirlist/win32/ConsoleBuffer.h"

#include <algorithm>
#include <utility>

#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {
// A console write costs about as much whatever its length: the text goes in
// large blocks, and at a line's end only when the last write is a while
// ago, so that a slow listing still shows its lines as they come.
constexpr std::size_t kFlushAt = 64 * 1024;
constexpr ULONGLONG kLineAfterMs = 100;
}  // namespace

std::wstring WideFromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int needed = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), needed);
  return wide;
}

std::size_t WholeCharacters(std::string_view text, unsigned code_page) {
  if (code_page == CP_UTF8) {
    // Only the last sequence may be cut: its lead byte is among the last four.
    for (std::size_t back = 1; back <= std::min<std::size_t>(4, text.size()); ++back) {
      const auto byte = static_cast<BYTE>(text[text.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      return length > back ? text.size() - back : text.size();
    }
    return text.size();
  }
  // A code page of single bytes has no lead bytes to look for.
  if (CPINFO info{}; ::GetCPInfo(code_page, &info) && info.MaxCharSize == 1) return text.size();
  std::size_t whole = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<BYTE>(text[i]);
    std::size_t length = 1;
    if (::IsDBCSLeadByteEx(code_page, byte)) length = 2;
    if (i + length > text.size()) break;
    i += length;
    whole = i;
  }
  return whole;
}

ConsoleBuffer::ConsoleBuffer(Writer write)
    : write_(std::move(write)), last_write_(::GetTickCount64()) {
  pending_.reserve(kFlushAt);
}

ConsoleBuffer::~ConsoleBuffer() {
  Flush();
  // A lead byte left at the very end is shown as what it is.
  if (!pending_.empty()) write_(WideFromAnsi(pending_));
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_.push_back(traits_type::to_char_type(c));
  if (Due(c == '\n')) Flush();
  return c;
}

std::streamsize ConsoleBuffer::xsputn(const char* text, std::streamsize count) {
  const std::string_view piece(text, static_cast<std::size_t>(count));
  pending_.append(piece);
  if (Due(piece.find('\n') != std::string_view::npos)) Flush();
  return count;
}

bool ConsoleBuffer::Due(bool line_ended) const {
  return pending_.size() >= kFlushAt ||
         (line_ended && ::GetTickCount64() - last_write_ >= kLineAfterMs);
}

int ConsoleBuffer::sync() {
  Flush();
  return 0;
}

void ConsoleBuffer::Flush() {
  // Keep a character whose last bytes have not come yet.
  const std::size_t whole = WholeCharacters(pending_, ::GetACP());
  if (whole == 0) return;
  write_(WideFromAnsi(std::string_view(pending_).substr(0, whole)));
  pending_.erase(0, whole);
  last_write_ = ::GetTickCount64();
}

}  // namespace dv
