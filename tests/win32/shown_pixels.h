#pragma once
// What a window shows: its pixels of one colour, read back from the screen
// once it has painted what it owes (the null display driver keeps them too).

#include <cstdint>

#include "platform/win32/WindowsApi.h"

namespace dv::test {

inline int ShownPixels(HWND hwnd, COLORREF color) {
  ::UpdateWindow(hwnd);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = ::SelectObject(dc, bitmap);
  HDC shown = ::GetDC(hwnd);
  ::BitBlt(dc, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
  ::ReleaseDC(hwnd, shown);
  ::GdiFlush();
  const auto* pixel = static_cast<const std::uint32_t*>(bits);
  const std::uint32_t want = (std::uint32_t{GetRValue(color)} << 16) |
                             (std::uint32_t{GetGValue(color)} << 8) | GetBValue(color);
  int count = 0;
  for (long i = 0; i < long{client.right} * client.bottom; ++i)
    if ((pixel[i] & 0xFFFFFFu) == want) ++count;
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return count;
}

}  // namespace dv::test
