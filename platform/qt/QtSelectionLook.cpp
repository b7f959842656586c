/*
 * Recolours a view's selection for the time it lacks the focus, leaving its active colours alone.
 */
#include "platform/qt/QtSelectionLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>

namespace dv {

void ApplyInactiveSelection(QAbstractItemView& view, bool hide_selection) {
  QPalette palette = view.palette();
  // Colours come from the application's palette, not the view's, so repeated calls do not build on
  // earlier results.
  const QPalette normal = QApplication::palette(&view);
  const QColor highlight = hide_selection ? normal.color(QPalette::Inactive, QPalette::Base)
                                          : normal.color(QPalette::Active, QPalette::Mid);
  palette.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   normal.color(QPalette::Inactive, QPalette::Text));
  view.setPalette(palette);
}

}  // namespace dv
