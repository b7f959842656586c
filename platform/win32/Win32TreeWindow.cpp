#include "platform/win32/Win32TreeWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/TreeWalk.h"
#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32ImageLists.h"
#include "platform/win32/Win32Text.h"

namespace dv {
namespace {

enum UserAction { kExpand, kCollapse, kSelect };

constexpr DWORD kStyle =
    WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

// The reverse of what Insert stores in lParam; ItemOf goes the other way through items_.
TTreeNode* NodeOf(LPARAM param) { return reinterpret_cast<TTreeNode*>(param); }

// Sorting calls this with the lParams of two siblings. Nodes at index 2 and 5 give -3, so the
// first stays ahead.
int CALLBACK ByIndex(LPARAM a, LPARAM b, LPARAM) { return NodeOf(a)->Index() - NodeOf(b)->Index(); }

}  // namespace

Win32TreeWindow::Win32TreeWindow(Win32FrontEnd& front, TCustomTreeView& tree)
    : Win32Window(front, tree), tree_(tree) {
  Create(WC_TREEVIEWA,
         kStyle | (tree.ReadOnly() ? 0 : TVS_EDITLABELS) |
             (tree.HideSelection() ? 0 : TVS_SHOWSELALWAYS),
         WS_EX_CLIENTEDGE);
}

const void* Win32TreeWindow::ItemAt(TPoint point) const {
  TVHITTESTINFO hit{};
  hit.pt = {point.X, point.Y};
  const auto item = reinterpret_cast<HTREEITEM>(
      ::SendMessageA(Hwnd(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item == nullptr || (hit.flags & TVHT_ONITEM) == 0) return nullptr;
  TVITEMA tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (::SendMessageA(Hwnd(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)) == 0) return nullptr;
  return NodeOf(tv.lParam);
}

// Null for a null node too, since null is not a key in the map; SyncSelection relies on this when
// nothing is selected.
HTREEITEM Win32TreeWindow::ItemOf(const TTreeNode* node) const {
  const auto found = items_.find(node);
  return found != items_.end() ? found->second : nullptr;
}

void Win32TreeWindow::Insert(const TTreeNode* node, HTREEITEM after) {
  const TTreeNode* parent = node->Parent();
  HTREEITEM native_parent = parent != nullptr ? ItemOf(parent) : TVI_ROOT;
  if (native_parent == nullptr) return;  // the parent is not shown: nor is node
  TVINSERTSTRUCTA insert{};
  insert.hParent = native_parent;
  insert.hInsertAfter = after;
  // Everything shown is asked back from the node as it is drawn.
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  // The callback values make the control send TVN_GETDISPINFO when it needs them, which Describe
  // answers. A changed text or image therefore needs only a redraw, no update of the item.
  insert.item.pszText = LPSTR_TEXTCALLBACKA;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.cChildren = I_CHILDRENCALLBACK;
  insert.item.lParam = reinterpret_cast<LPARAM>(node);
  const auto item = reinterpret_cast<HTREEITEM>(
      ::SendMessageA(Hwnd(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  if (item == nullptr) return;
  // Recorded before the children go in, because their own Insert looks this item up as the parent.
  // When the native insertion fails, the whole subtree stays out of the map.
  items_[node] = item;
  InsertChildren(node);
}

void Win32TreeWindow::InsertChildren(const TTreeNode* node) {
  HTREEITEM after = TVI_FIRST;
  for (int i = 0; i < node->Count(); ++i) {
    const TTreeNode* child = node->Item(i);
    Insert(child, after);
    // Only a child that really went in becomes the next one's predecessor, so a failed insertion
    // does not spoil the order of the rest.
    if (HTREEITEM item = ItemOf(child)) after = item;
  }
}

// Starts from nothing: native items and map are emptied together, since handles of deleted items
// must not be used again. Expansion and selection come last because they need the items in place.
void Win32TreeWindow::Rebuild() {
  ::SendMessageA(Hwnd(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  items_.clear();
  HTREEITEM after = TVI_FIRST;
  for (int i = 0; i < tree_.Items().TopLevelCount(); ++i) {
    const TTreeNode* node = tree_.Items().TopLevelItem(i);
    Insert(node, after);
    if (HTREEITEM item = ItemOf(node)) after = item;
  }
  SyncExpansionBelow(nullptr);
  SyncSelection();
}

// Drops an item and everything below it from the map. It must run before the native deletion, as
// it reads the lParam and the children from the native items. The node pointer serves only as a
// key here and is not followed.
void Win32TreeWindow::Forget(HTREEITEM item) {
  TVITEMA tv{};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  if (::SendMessageA(Hwnd(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)))
    items_.erase(NodeOf(tv.lParam));
  for (auto child = TreeView_GetChild(Hwnd(), item); child != nullptr;
       child = TreeView_GetNextSibling(Hwnd(), child))
    Forget(child);
}

// Works by position in the native tree. With first 1 and count 2 among A, B, C, D, the first loop
// steps past A and the second deletes B and C.
void Win32TreeWindow::Removed(const TTreeNode* parent, int first, int count) {
  HTREEITEM native_parent = parent != nullptr ? ItemOf(parent) : TVI_ROOT;
  if (native_parent == nullptr) return;
  // The nodes have left their parent already; the native children still
  // stand where they stood.
  HTREEITEM item =
      parent != nullptr ? TreeView_GetChild(Hwnd(), native_parent) : TreeView_GetRoot(Hwnd());
  for (int i = 0; i < first && item != nullptr; ++i) item = TreeView_GetNextSibling(Hwnd(), item);
  for (int i = 0; i < count && item != nullptr; ++i) {
    // Fetched before the deletion, after which item can no longer be asked for its sibling.
    HTREEITEM next = TreeView_GetNextSibling(Hwnd(), item);
    Forget(item);
    ::SendMessageA(Hwnd(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    item = next;
  }
}

// Puts the native children of one parent into the order the nodes already have, by comparing their
// indexes. A null parent means the top level; a parent without a native item has nothing to sort.
void Win32TreeWindow::Sorted(const TTreeNode* parent) {
  TVSORTCB sort{};
  sort.hParent = parent != nullptr ? ItemOf(parent) : TVI_ROOT;
  if (sort.hParent == nullptr) return;
  sort.lpfnCompare = &ByIndex;
  ::SendMessageA(Hwnd(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

void Win32TreeWindow::Redraw(const TTreeNode* node) {
  HTREEITEM item = ItemOf(node);
  if (item == nullptr) return;
  // The message takes the item in the rectangle's place.
  RECT rect{};
  // The handle is written over the first bytes of the rectangle, and the reply then overwrites it
  // with the item's bounds. A zero reply means the item is not visible, so there is nothing to
  // repaint.
  std::memcpy(&rect, &item, sizeof item);
  // The whole line: the expand mark may have changed too.
  if (::SendMessageA(Hwnd(), TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rect)))
    ::InvalidateRect(Hwnd(), &rect, TRUE);
}

// Compares the native state with the node's and sends a message only where they differ, so it can
// be called after any user action, even one the control refused.
void Win32TreeWindow::SyncExpansion(const TTreeNode* node) {
  HTREEITEM item = ItemOf(node);
  if (item == nullptr) return;
  const bool expanded = (TreeView_GetItemState(Hwnd(), item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  if (expanded == node->Expanded()) return;
  SyncScope sync(*this);
  ::SendMessageA(Hwnd(), TVM_EXPAND, node->Expanded() ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(item));
}

void Win32TreeWindow::SyncExpansionBelow(const TTreeNode* node) {
  ForEachExpandedBelow(tree_, node, [this](const TTreeNode* child) { SyncExpansion(child); });
}

void Win32TreeWindow::SyncSelection(bool show) {
  selection_owed_.Paid();
  SyncScope sync(*this);
  HTREEITEM want = ItemOf(tree_.Selected());
  if (TreeView_GetSelection(Hwnd()) != want) {
    ::SendMessageA(Hwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(want));
    show = true;
  }
  if (show) ShowSelected();
}

void Win32TreeWindow::SyncSelectionWhenCallEnds() {
  selection_owed_.Request(
      CallRunning(), [this] { SyncSelection(); },
      [this] {
        Post([tree = &tree_, alive = tree_.LifetimeToken()] {
          if (alive.expired()) return;
          auto* window = dynamic_cast<Win32TreeWindow*>(Win32Window::Of(tree));
          if (window != nullptr && window->selection_owed_.Take()) window->SyncSelection();
        });
      });
}

void Win32TreeWindow::ShowSelected() {
  HTREEITEM item = TreeView_GetSelection(Hwnd());
  if (item == nullptr) return;
  // The native control scrolls a node into view only from top to bottom.
  ::SendMessageA(Hwnd(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RECT label{};
  std::memcpy(&label, &item, sizeof item);
  if (!::SendMessageA(Hwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) return;
  RECT client{};
  ::GetClientRect(Hwnd(), &client);
  // The icon before the label is part of what must show.
  int icon = 0;
  if (HIMAGELIST images = TreeView_GetImageList(Hwnd(), TVSIL_NORMAL)) {
    int height = 0;
    ImageList_GetIconSize(images, &icon, &height);
    icon += 3;
  }
  int shift = 0;
  if (label.right > client.right) shift = label.right - client.right;
  if (label.left - icon - shift < 0) shift = label.left - icon;
  if (shift == 0) return;
  const int at = std::max(0, ::GetScrollPos(Hwnd(), SB_HORZ) + shift);
  ::SendMessageA(Hwnd(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, at), 0);
}

void Win32TreeWindow::Place() {
  RECT before{};
  ::GetClientRect(Hwnd(), &before);
  Win32Window::Place();
  RECT after{};
  ::GetClientRect(Hwnd(), &after);
  // A window made larger or restored from an icon shows its selection again.
  if (after.right != before.right || after.bottom != before.bottom) ShowSelected();
}

void Win32TreeWindow::SyncSettings() {
  ::SendMessageA(Hwnd(), TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(NativeImageList(tree_.Images())));
  // The control's own colour (the window colour unless ParentColor follows the parent's).
  ::SendMessageA(Hwnd(), TVM_SETBKCOLOR, 0, static_cast<LPARAM>(NativeColor(tree_.Color())));
  const LONG_PTR style = ::GetWindowLongPtrA(Hwnd(), GWL_STYLE);
  // Only these four bits are taken from the control; all others, such as the expand buttons, keep
  // their present value. The style is written and the tree repainted only if the result differs.
  LONG_PTR want = style & ~static_cast<LONG_PTR>(TVS_EDITLABELS | TVS_HASLINES | TVS_LINESATROOT |
                                                 TVS_SHOWSELALWAYS);
  if (!tree_.ReadOnly()) want |= TVS_EDITLABELS;
  if (tree_.ShowLines()) want |= TVS_HASLINES;
  if (tree_.ShowRoot()) want |= TVS_LINESATROOT;
  if (!tree_.HideSelection()) want |= TVS_SHOWSELALWAYS;
  if (want != style) {
    ::SetWindowLongPtrA(Hwnd(), GWL_STYLE, want);
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
  }
}

void Win32TreeWindow::Handle(const WindowNotice& notice) {
  const auto* node = static_cast<const TTreeNode*>(notice.item);
  SyncScope sync(*this);
  switch (notice.change) {
    case WindowChange::Created:
      SyncSettings();
      Rebuild();
      break;
    case WindowChange::ItemsReset:
      Rebuild();
      break;
    case WindowChange::ItemsInserted: {
      if (node == nullptr) break;
      const TTreeNode* before = node->GetPrevSibling();
      HTREEITEM after = before != nullptr ? ItemOf(before) : TVI_FIRST;
      Insert(node, after != nullptr ? after : TVI_LAST);
      if (const TTreeNode* parent = node->Parent()) Redraw(parent);
      break;
    }
    case WindowChange::ItemsRemoved:
      // The selection, when it was inside, has moved in the control already
      // (a SelectionChanged notice follows).
      Removed(node, notice.index, notice.count);
      if (node != nullptr) Redraw(node);
      break;
    case WindowChange::ItemChanged:
      Redraw(node);
      break;
    case WindowChange::ItemsSorted:
      Sorted(node);
      break;
    case WindowChange::SelectionChanged:
      SyncSelectionWhenCallEnds();
      break;
    case WindowChange::Expanded:
    case WindowChange::Collapsed:
      if (node != nullptr) SyncExpansion(node);
      break;
    case WindowChange::ScrolledTo:
      if (HTREEITEM item = ItemOf(node)) {
        ::SendMessageA(Hwnd(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        if (item == TreeView_GetSelection(Hwnd())) ShowSelected();
      }
      break;
    case WindowChange::UpdatesHeld:
      ::SendMessageA(Hwnd(), WM_SETREDRAW, FALSE, 0);
      break;
    case WindowChange::UpdatesReleased:
      ::SendMessageA(Hwnd(), WM_SETREDRAW, TRUE, 0);
      ::InvalidateRect(Hwnd(), nullptr, TRUE);
      break;
    case WindowChange::PropertyChanged:
      if (notice.item == nullptr) SyncSettings();
      break;
    case WindowChange::Repaint:
      ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      break;
    default:
      break;
  }
}

// Fills in just the fields the mask asks for. Item is the ANSI or the wide structure, and the type
// of its pszText picks the matching CopyText.
template <class Item>
void Win32TreeWindow::Describe(Item& item) const {
  const TTreeNode* node = NodeOf(item.lParam);
  if (node == nullptr) return;
  if (item.mask & TVIF_TEXT) CopyText(node->Text(), item.pszText, item.cchTextMax);
  if (item.mask & TVIF_IMAGE) item.iImage = node->ImageIndex();
  if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = node->SelectedIndex();
  // A node may claim children before it has any, so that its mark can be clicked and the node
  // filled on expanding.
  if (item.mask & TVIF_CHILDREN) item.cChildren = node->HasChildren() || node->Count() > 0;
}

void Win32TreeWindow::PostUser(const TTreeNode* node, int action) {
  TCustomTreeView* tree = &tree_;
  Post([tree, alive = tree->LifetimeToken(), node = const_cast<TTreeNode*>(node),
        node_alive = node->LifetimeToken(), action] {
    if (alive.expired() || node_alive.expired()) return;
    // Whatever the control decides (or an error), the native tree shows
    // the control's state afterwards.
    struct Follow {
      TCustomTreeView* tree;
      const std::weak_ptr<void>& alive;
      const std::weak_ptr<void>& node_alive;
      TTreeNode* node;
      bool selecting;
      ~Follow() {
        if (alive.expired()) return;
        auto* window = dynamic_cast<Win32TreeWindow*>(Win32Window::Of(tree));
        if (window == nullptr) return;
        if (!node_alive.expired()) window->SyncExpansion(node);
        // A node a person chose comes into view; one expanded elsewhere
        // leaves the view where the person put it.
        window->SyncSelection(selecting);
      }
    } follow{tree, alive, node_alive, node, action == kSelect};
    switch (action) {
      case kExpand:
        tree->UserExpand(node);
        break;
      case kCollapse:
        tree->UserCollapse(node);
        break;
      default:
        tree->UserSelect(node);
        break;
    }
  });
}

bool Win32TreeWindow::OnNotify(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case TVN_GETDISPINFOA:
      Describe(reinterpret_cast<NMTVDISPINFOA*>(const_cast<NMHDR*>(&header))->item);
      return true;
    case TVN_GETDISPINFOW:
      Describe(reinterpret_cast<NMTVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
      return true;
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
      // Both forms share the layout up to the texts, which are not read.
      const auto& nm = reinterpret_cast<const NMTREEVIEWA&>(header);
      result = FALSE;
      // Expansion caused by SyncExpansion goes ahead: FALSE lets the native control carry on and
      // nothing is posted.
      if (Syncing()) return true;
      const TTreeNode* node = NodeOf(nm.itemNew.lParam);
      if (node == nullptr) return true;
      // Drops modifier flags such as TVE_COLLAPSERESET. A toggle has both bits set and is settled
      // by the node's state: on an expanded node it becomes a collapse.
      const UINT action = nm.action & (TVE_EXPAND | TVE_COLLAPSE);
      const bool expand = action == TVE_EXPAND || (action == TVE_TOGGLE && !node->Expanded());
      // The control decides, after the before-events (which may fill the
      // node); the native tree follows it then.
      PostUser(node, expand ? kExpand : kCollapse);
      // TRUE stops the native change; it is made later by SyncExpansion if the control agrees.
      result = TRUE;
      return true;
    }
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: {
      const auto& nm = reinterpret_cast<const NMTREEVIEWA&>(header);
      if (Syncing()) return true;
      // This notification comes after the native selection has moved and cannot refuse it, so a
      // selection the control rejects is put back by the posted action. Without a new node there
      // is nothing to ask the control, and its own selection is simply restored.
      if (const TTreeNode* node = NodeOf(nm.itemNew.lParam))
        PostUser(node, kSelect);
      else
        Post([tree = &tree_, alive = tree_.LifetimeToken()] {
          if (alive.expired()) return;
          if (auto* window = dynamic_cast<Win32TreeWindow*>(Win32Window::Of(tree)))
            window->SyncSelection();
        });
      return true;
    }
    case TVN_BEGINLABELEDITA:
    case TVN_BEGINLABELEDITW: {
      const auto& nm = reinterpret_cast<const NMTVDISPINFOA&>(header);
      // The answer is needed before the native editor opens, so the control is asked directly and
      // not through Post. TRUE cancels the edit.
      result = TRUE;  // refused unless the control allows it
      if (TTreeNode* node = NodeOf(nm.item.lParam))
        result = tree_.UserBeginEdit(node) ? FALSE : TRUE;
      return true;
    }
    case TVN_ENDLABELEDITA: {
      const auto& nm = reinterpret_cast<const NMTVDISPINFOA&>(header);
      result = FALSE;  // the text shown is asked back from the node
      // A null text means the edit was cancelled, and the control is not told.
      if (TTreeNode* node = NodeOf(nm.item.lParam); node != nullptr && nm.item.pszText != nullptr)
        tree_.UserEndEdit(node, nm.item.pszText);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dv
