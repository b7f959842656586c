#pragma once
// The simple controls: a label, an edit box and a status bar.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace dv {

// A text drawn on its parent; it has no window of its own, so what it shows
// reaches its parent's window (as notices about the label).
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  // A different text is stored and shown (TextChanged); the same text
  // changes nothing.
  void SetCaption(const std::string& value);

 private:
  std::string caption_;
};

// A one-line edit box.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);

  const std::string& Text() const { return text_; }
  // A different text is stored, shown and reported through OnChange.
  void SetText(const std::string& value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  // Selects the whole text in the window, so that typing replaces it.
  void SelectAll();

  TNotifyEvent OnChange;

 private:
  std::string text_;
  bool read_only_ = false;
};

class TStatusBar;

class TStatusPanel : public TPersistent {
 public:
  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  int Width() const { return width_; }
  void SetWidth(int value);

 private:
  friend class TStatusPanels;
  explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
  TStatusBar* bar_;
  std::string text_;
  int width_ = 50;
};

// The panels of a status bar, in order.
class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar& bar) : bar_(&bar) {}
  int Count() const { return static_cast<int>(panels_.size()); }
  TStatusPanel& Items(int index) const { return *panels_.at(static_cast<std::size_t>(index)); }
  TStatusPanel& Add();
  void Clear();

 private:
  TStatusBar* bar_;
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

// A bar along the bottom edge (alBottom, 19 pixels high by default). With
// SimplePanel on it shows one text, SimpleText, across its whole width;
// otherwise its panels.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* AOwner);

  TStatusPanels& Panels() { return panels_; }
  const TStatusPanels& Panels() const { return panels_; }
  bool SimplePanel() const { return simple_panel_; }
  void SetSimplePanel(bool value);
  const std::string& SimpleText() const { return simple_text_; }
  // A different text is stored and shown; the same text changes nothing.
  void SetSimpleText(const std::string& value);

 private:
  friend class TStatusPanels;
  friend class TStatusPanel;
  void PanelsChanged();

  TStatusPanels panels_;
  bool simple_panel_ = false;
  std::string simple_text_;
};

}  // namespace dv
