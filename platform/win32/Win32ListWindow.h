#pragma once
// A list view on the system's list view control, as a virtual list
// (LVS_OWNERDATA): the native control holds only the number of rows and asks
// each cell's text and image back from the control's rows as it draws them.
// One count is set per listing (the update that fills the rows). Header
// clicks, double clicks and a person's selection go to the control.

#include <string>

#include "platform/controls/ListView.h"
#include "platform/win32/Win32ListNote.h"
#include "platform/win32/Win32Window.h"

namespace dv {

class Win32ListWindow final : public Win32Window {
 public:
  Win32ListWindow(Win32FrontEnd& front, TCustomListView& list);

  // The note shown over the rows (its window is null while there was none).
  const Win32ListNote& Note() const { return note_; }
  // Draws the control's empty text into dc when there are no rows.
  void DrawEmptyText(HDC dc) const;

  bool OnNotify(const NMHDR& header, LRESULT& result) override;
  bool OnInnerNotify(const NMHDR& header, LRESULT& result) override;

 protected:
  void Handle(const WindowNotice& notice) override;
  void Place() override;

 private:
  void SyncCount();
  void SyncColumns();
  // The header's sort arrow from the control's indicator.
  void SyncSortIndicator();
  // The control's filling column takes the width the others leave, and
  // never less than its own.
  void Fill();
  // The row the control's type-ahead finds for typed, or -1.
  LRESULT FoundIndex(const std::string& typed) const;
  void SyncSelection();
  void SyncRowState(int index);
  void SyncSettings();
  void ApplyUserSelection();
  void PostUserSelection();
  template <class Item>
  void Describe(Item& item) const;

  TCustomListView& list_;
  Win32ListNote note_;
  int held_ = 0;
  bool count_owed_ = false;
  bool selection_posted_ = false;
  int filled_ = -1;  // the column Fill sized last
};

}  // namespace dv
