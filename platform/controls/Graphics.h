#pragma once
// Colours and fonts as a control holds them: plain values that the front end
// maps to what it draws with.

#include <cstdint>
#include <string>

#include "platform/base/Component.h"
#include "platform/base/Event.h"

namespace dv {

// An RGB value (0x00BBGGRR) or, with the top bit set, a system colour.
using TColor = std::int32_t;

inline constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::uint8_t;  // bit n for member n

// A control's font. Height is in pixels, negative for the height of the
// characters without the internal leading (-11 is an 8-point font at 96 dpi).
class TFont : public TPersistent {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  int Height() const { return height_; }
  void SetHeight(int value);
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);
  // The size in points at the given screen resolution.
  int Size(int pixels_per_inch = 96) const;
  void SetSize(int points, int pixels_per_inch = 96) {
    SetHeight(-(points * pixels_per_inch + 36) / 72);
  }

  // Takes all settings of source; fires OnChange once when anything differs.
  void Assign(const TFont& source);
  bool operator==(const TFont& other) const {
    return color_ == other.color_ && height_ == other.height_ && name_ == other.name_ &&
           style_ == other.style_;
  }

  // Fired after each change of a setting.
  TNotifyEvent OnChange;

 private:
  void Changed();

  TColor color_ = clWindowText;
  int height_ = -11;
  std::string name_ = "MS Sans Serif";
  TFontStyles style_ = 0;
};

}  // namespace dv
