#pragma once
// A tree view on the system's tree view control. Its items mirror the
// control's nodes (texts, images and expand marks asked back from the nodes
// as they are drawn); what a person does (expanding, collapsing, selecting,
// editing a text) goes to the control, and the native tree then follows the
// control's state.

#include <unordered_map>

#include "platform/controls/OwedSync.h"
#include "platform/controls/TreeView.h"
#include "platform/win32/Win32Window.h"

namespace dv {

class Win32TreeWindow final : public Win32Window {
 public:
  Win32TreeWindow(Win32FrontEnd& front, TCustomTreeView& tree);

  bool OnNotify(const NMHDR& header, LRESULT& result) override;

  // The native item of node, or null.
  HTREEITEM ItemOf(const TTreeNode* node) const;
  const void* ItemAt(TPoint point) const override;

 protected:
  void Handle(const WindowNotice& notice) override;
  void Place() override;

 private:
  void Rebuild();
  // Inserts node with its subtree after the native item after.
  void Insert(const TTreeNode* node, HTREEITEM after);
  void InsertChildren(const TTreeNode* node);
  void Removed(const TTreeNode* parent, int first, int count);
  void Forget(HTREEITEM item);
  void Sorted(const TTreeNode* parent);
  void Redraw(const TTreeNode* node);
  void SyncExpansion(const TTreeNode* node);
  void SyncExpansionBelow(const TTreeNode* node);
  // Selects the control's node natively; it is scrolled into view when it
  // changed or show asks for it.
  void SyncSelection(bool show = false);
  // The same at once when no call is under way, else once the running call
  // is done: a walk through the nodes inside one call shows only where it
  // ends, to the eye and to assistive technology (each native step tells a
  // focus).
  void SyncSelectionWhenCallEnds();
  // Scrolls the selected node into view, its label's start included.
  void ShowSelected();
  void SyncSettings();
  template <class Item>
  void Describe(Item& item) const;
  // What a person asked, run once the native control is done with it.
  void PostUser(const TTreeNode* node, int action);

  TCustomTreeView& tree_;
  std::unordered_map<const TTreeNode*, HTREEITEM> items_;
  OwedSync selection_owed_;
};

}  // namespace dv
