#pragma once
// Which kind of window mirrors a control, the same for every front end: a
// front end names its window class for each kind and this picks one.

#include <memory>

#include "platform/controls/Forms.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TreeView.h"

namespace dv {

// A front end's window classes, one a kind; each is made from the front end
// and the control of its kind.
template <class Form, class Tree, class List, class StatusBar, class Edit, class Container>
struct WindowClasses {
  template <class Front>
  static std::unique_ptr<ControlWindow> Make(Front& front, TWinControl& control) {
    if (auto* form = dynamic_cast<TForm*>(&control)) return std::make_unique<Form>(front, *form);
    if (auto* tree = dynamic_cast<TCustomTreeView*>(&control))
      return std::make_unique<Tree>(front, *tree);
    if (auto* list = dynamic_cast<TCustomListView*>(&control))
      return std::make_unique<List>(front, *list);
    if (auto* bar = dynamic_cast<TStatusBar*>(&control))
      return std::make_unique<StatusBar>(front, *bar);
    if (auto* edit = dynamic_cast<TEdit*>(&control)) return std::make_unique<Edit>(front, *edit);
    return std::make_unique<Container>(front, control);
  }
};

}  // namespace dv
