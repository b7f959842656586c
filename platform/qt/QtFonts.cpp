#include "platform/qt/QtFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/qt/QtText.h"

namespace dv {
namespace {

// The stored layouts were made with narrow sans faces; where the system has
// none of that name, a face of the same widths keeps texts inside the stored
// column widths. Without one, the desktop's own face is used.
QString LookUpFamily(const QString& stored) {
  if (QFontDatabase::hasFamily(stored)) return stored;
  for (const char* alike : {"Liberation Sans", "Arimo", "Arial", "Helvetica", "Nimbus Sans"})
    if (QFontDatabase::hasFamily(QLatin1String(alike))) return QLatin1String(alike);
  return {};
}

// Each look-up asks the system's font configuration, and every window
// applies its font: the answer for a name is kept (on the user's thread).
QString FamilyFor(const QString& stored) {
  if (stored.isEmpty()) return {};
  static QHash<QString, QString> known;
  auto found = known.constFind(stored);
  if (found == known.constEnd()) found = known.insert(stored, LookUpFamily(stored));
  return *found;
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

std::optional<QColor> DrawnColor(TColor color) {
  if (const auto explicit_color = ExplicitColor(color)) return explicit_color;
  const QPalette palette = QApplication::palette();
  switch (static_cast<std::uint32_t>(color) & 0xFFu) {
    case 4:   // clMenu
    case 15:  // clBtnFace
      return palette.color(QPalette::Window);
    case 5:  // clWindow
      return palette.color(QPalette::Base);
    case 7:  // clMenuText
    case 8:  // clWindowText
      return palette.color(QPalette::Text);
    case 13:  // clHighlight
      return palette.color(QPalette::Highlight);
    case 14:  // clHighlightText
      return palette.color(QPalette::HighlightedText);
    case 18:  // clBtnText
      return palette.color(QPalette::ButtonText);
    case 24:  // clInfoBk
      return palette.color(QPalette::ToolTipBase);
    default:
      return std::nullopt;
  }
}

}  // namespace dv
