#pragma once
// Helpers for the tree view tests: a front end whose windows record what
// they are told, data that counts its destruction, and a small tree builder.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/FrontEnd.h"
#include "platform/controls/TreeView.h"
#include "platform/services/Services.h"

namespace dv::test {

// Every window it makes appends the notices it hears to one shared log.
class RecordingFrontEnd final : public FrontEnd {
 public:
  std::vector<WindowNotice> notices;

  std::unique_ptr<ControlWindow> CreateWindow(TWinControl&) override {
    struct Window final : ControlWindow {
      explicit Window(std::vector<WindowNotice>& into) : log(into) {}
      void Notify(const WindowNotice& notice) override { log.push_back(notice); }
      std::vector<WindowNotice>& log;
    };
    return std::make_unique<Window>(notices);
  }
  int MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons, int) override { return mrOk; }
  void CursorChanged(TCursor) override {}
  void ShowException(const std::string&) override {}
  void Run(TForm&) override {}

  std::vector<WindowChange> Changes() const {
    std::vector<WindowChange> result;
    for (const auto& n : notices) result.push_back(n.change);
    return result;
  }
  int CountOf(WindowChange change) const {
    int n = 0;
    for (const auto& notice : notices) n += notice.change == change ? 1 : 0;
    return n;
  }
};

// Data that adds one to a counter when it is destroyed.
class Tracked final : public TObject {
 public:
  Tracked(int& destroyed, std::string name) : destroyed_(destroyed), name_(std::move(name)) {}
  ~Tracked() override { ++destroyed_; }
  const std::string& Name() const { return name_; }

 private:
  int& destroyed_;
  std::string name_;
};

// The texts of parent's direct children (the top level for null), in order.
inline std::vector<std::string> ChildTexts(TCustomTreeView& tree, TTreeNode* parent) {
  std::vector<std::string> texts;
  const int n = parent != nullptr ? parent->Count() : tree.Items().TopLevelCount();
  for (int i = 0; i < n; ++i)
    texts.push_back(parent != nullptr ? parent->Item(i)->Text()
                                      : tree.Items().TopLevelItem(i)->Text());
  return texts;
}

// All texts in document order through GetNext.
inline std::vector<std::string> WalkTexts(const TTreeNodes& items) {
  std::vector<std::string> texts;
  for (TTreeNode* n = items.GetFirstNode(); n != nullptr; n = n->GetNext())
    texts.push_back(n->Text());
  return texts;
}

}  // namespace dv::test
