/*
 * Stores font settings and fires OnChange only when a value really differs; Assign compares the
 * whole font first, so copying several settings notifies once.
 */
#include "platform/controls/Graphics.h"

#include <cstdlib>

namespace dv {

void TFont::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (value == height_) return;
  height_ = value;
  Changed();
}

void TFont::SetName(const std::string& value) {
  if (value == name_) return;
  name_ = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

// Adding half the divisor rounds to the nearest point: height -11 at 96 gives (792 + 48) / 96 = 8.
int TFont::Size(int pixels_per_inch) const {
  if (pixels_per_inch <= 0) return 0;
  return (std::abs(height_) * 72 + pixels_per_inch / 2) / pixels_per_inch;
}

void TFont::Assign(const TFont& source) {
  if (*this == source) return;
  color_ = source.color_;
  height_ = source.height_;
  name_ = source.name_;
  style_ = source.style_;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace dv
