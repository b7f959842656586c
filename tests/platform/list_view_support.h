#pragma once
// Test support for the list view: a front end that records what each window
// is told, and a list view that counts its window creations.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/FrontEnd.h"
#include "platform/controls/ListView.h"
#include "platform/services/Services.h"

namespace dv::test {

class RecordingFrontEnd final : public FrontEnd {
 public:
  std::unique_ptr<ControlWindow> CreateWindow(TWinControl&) override {
    struct Window final : ControlWindow {
      explicit Window(RecordingFrontEnd& f) : front(f) {}
      void Notify(const WindowNotice& notice) override { front.notices.push_back(notice); }
      bool ShowsHeldRows() const override { return front.shows_held_rows; }
      RecordingFrontEnd& front;
    };
    return std::make_unique<Window>(*this);
  }
  int MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons, int) override { return mrOk; }
  void CursorChanged(TCursor) override {}
  void ShowException(const std::string&) override {}
  void Run(TForm&) override {}

  int Count(WindowChange change) const {
    return static_cast<int>(std::count_if(
        notices.begin(), notices.end(), [&](const WindowNotice& n) { return n.change == change; }));
  }
  std::vector<WindowChange> Changes() const {
    std::vector<WindowChange> r;
    for (const auto& n : notices) r.push_back(n.change);
    return r;
  }

  std::vector<WindowNotice> notices;
  // Its windows show a list's rows while the list holds its updates.
  bool shows_held_rows = true;
};

// A list view whose CreateWnd can run extra work (as a derived control's does).
class TestListView : public TCustomListView {
 public:
  using TCustomListView::TCustomListView;
  int created = 0;
  std::function<void()> on_create;
  std::vector<std::string> hooks;  // the virtual hooks that ran, in order

  using TCustomListView::Change;

 protected:
  void CreateWnd() override {
    TCustomListView::CreateWnd();
    ++created;
    if (on_create) on_create();
  }
  void ColClick(TListColumn* column) override {
    hooks.push_back("ColClick " + std::to_string(column->Index()));
    TCustomListView::ColClick(column);
  }
  void DblClick() override {
    hooks.push_back("DblClick");
    TCustomListView::DblClick();
  }
};

// The captions in display order.
inline std::vector<std::string> Captions(const TCustomListView& list) {
  std::vector<std::string> r;
  for (int i = 0; i < list.Items().Count(); ++i) r.push_back(list.Items().Item(i)->Caption());
  return r;
}

inline TListItem* AddRow(TCustomListView& list, const std::string& caption,
                         std::vector<std::string> subs = {}) {
  TListItem* row = list.Items().Add();
  row->SetCaption(caption);
  for (const auto& s : subs) row->SubItems().Add(s);
  return row;
}

// A fixture with the recording front end installed and one list view.
class ListViewTest : public ::testing::Test {
 protected:
  RecordingFrontEnd front;
  ScopedServices services{nullptr, nullptr, nullptr, &front};
  TestListView list{nullptr};
};

}  // namespace dv::test
