// Popup menus as QMenus: one action per visible item, in order, with its
// caption ("&" marks the accelerator as in Qt), its short-cut's text, a
// check mark, a greyed state or a sub-menu; "-" gives a separator.

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Menus.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindow.h"

namespace dv {
namespace {

// The position of an action's item among those offered.
constexpr const char* kItemProperty = "dvMenuItem";

struct Offered {
  TMenuItem* item;
  std::weak_ptr<void> alive;
};

void AddItems(QMenu& menu, const TMenuItem& parent, std::vector<Offered>& offered) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      menu.addSeparator();
      continue;
    }
    QString text = ToQString(item->Caption());
    if (const std::string keys = ShortCutToText(item->ShortCut()); !keys.empty())
      text += QStringLiteral("\t") + ToQString(keys);
    if (item->Count() > 0) {
      QMenu* sub = menu.addMenu(text);
      sub->setEnabled(item->Enabled());
      AddItems(*sub, *item, offered);
      continue;
    }
    QAction* action = menu.addAction(text);
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    action->setProperty(kItemProperty, static_cast<int>(offered.size()));
    offered.push_back({item, item->LifetimeToken()});
  }
}

}  // namespace

TMenuItem* QtFrontEnd::TrackPopupMenu(TPopupMenu& menu, TControl* control, int x, int y) {
  QMenu shown;
  shown.setObjectName(ToQString(menu.Name()));
  std::vector<Offered> offered;
  AddItems(shown, menu.Items(), offered);
  if (shown.isEmpty()) return nullptr;
  QPoint at(static_cast<int>(x * scale_), static_cast<int>(y * scale_));
  // A control without a window of its own is placed by its parent's.
  const TControl* placed = control;
  while (placed != nullptr && QtWindow::Of(placed) == nullptr) {
    at +=
        QPoint(static_cast<int>(placed->Left() * scale_), static_cast<int>(placed->Top() * scale_));
    placed = placed->Parent();
  }
  if (QtWindow* window = QtWindow::Of(placed)) at = window->ClientWidget()->mapToGlobal(at);
  // The items may go while the menu is open (a handler of a timer, a
  // watcher): only a living item is handed back.
  QAction* chosen = shown.exec(at);
  if (chosen == nullptr) return nullptr;
  bool ok = false;
  const int index = chosen->property(kItemProperty).toInt(&ok);
  if (!ok || index < 0 || index >= static_cast<int>(offered.size())) return nullptr;
  const Offered& pick = offered[static_cast<std::size_t>(index)];
  return pick.alive.expired() ? nullptr : pick.item;
}

}  // namespace dv
