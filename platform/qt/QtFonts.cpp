#include "platform/qt/QtFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <cmath>
#include <cstdlib>

#include "platform/qt/QtText.h"

namespace dv {
namespace {

// The stored layouts were made with narrow sans faces; where the system has
// none of that name, a face of the same widths keeps texts inside the stored
// column widths. Without one, the desktop's own face is used.
QString FamilyFor(const QString& stored) {
  if (stored.isEmpty()) return {};
  if (QFontDatabase::hasFamily(stored)) return stored;
  for (const char* alike : {"Liberation Sans", "Arimo", "Arial", "Helvetica", "Nimbus Sans"})
    if (QFontDatabase::hasFamily(QLatin1String(alike))) return QLatin1String(alike);
  return {};
}

}  // namespace

QFont ToQFont(const TFont& font, double scale) {
  QFont q = QApplication::font();
  const QString family = FamilyFor(ToQString(font.Name()));
  if (!family.isEmpty()) q.setFamily(family);
  // A negative height is that of the characters; a positive one that of the
  // cell, whose internal leading is about a fifth of it.
  const int height = font.Height();
  const double pixels = height < 0 ? -height : height * 0.8;
  if (pixels > 0) q.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * scale))));
  const TFontStyles style = font.Style();
  q.setBold((style & (1u << fsBold)) != 0);
  q.setItalic((style & (1u << fsItalic)) != 0);
  q.setUnderline((style & (1u << fsUnderline)) != 0);
  q.setStrikeOut((style & (1u << fsStrikeOut)) != 0);
  return q;
}

std::optional<QColor> ExplicitColor(TColor color) {
  if ((static_cast<std::uint32_t>(color) & 0x80000000u) != 0) return std::nullopt;
  const auto bgr = static_cast<std::uint32_t>(color);
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace dv
