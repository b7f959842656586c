#pragma once
// The front end without a screen: the default one, and the one tests drive.
//
// What a person would see (message boxes, the cursor, error reports, a form
// being shown) goes into an ordered log, one record per event, each also
// available as a line of text:
//
//   HeadlessFrontEnd front;
//   ScopedServices services(nullptr, nullptr, nullptr, &front);
//   front.AnswerNext(mrNo);                  // the next message box gets No
//   ... drive the controls ...
//   EXPECT_EQ(front.Events(), (std::vector<std::string>{
//       "Cursor crHourGlass", "Cursor crDefault",
//       "MessageDlg mtError [mbYes] Drive not available, switching to current drive",
//       "Error File not found"}));
//
// A message box takes the queued answers first, then the first button it
// offers (in the order mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry,
// mbIgnore, mbAll). Windows record nothing unless RecordNotices is on; then
// each control's window keeps the notices it was sent, and a control without
// a window of its own is found through the notices its parent's window got
// about it (NoticesAbout).
//
// Run shows the form and plays the session steps queued with AddStep, each
// as one user action inside the loop: an error that escapes a step goes to
// the application's error report and the loop goes on.

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/FrontEnd.h"

namespace dv {

struct FrontEvent {
  enum class Kind { Message, Cursor, Error, Show, Popup };
  Kind kind = Kind::Message;
  std::string text;  // the message, the error's message, or the form's name
  TMsgDlgType type = mtCustom;
  TMsgDlgButtons buttons = 0;
  int help_context = 0;
  int answer = mrNone;  // the button pressed (a TModalResult)
  TCursor cursor = crDefault;

  // "MessageDlg mtError [mbYes] text" (with " (help n)" before the text for a
  // help context other than 0), "Cursor crHourGlass", "Error text",
  // "Show Form1", "Popup PopupMenu1 over FileListView1 at 10,20: Open" (or
  // ": closed" when nothing was chosen).
  std::string ToString() const;
};

std::string CursorName(TCursor cursor);
std::string MsgDlgTypeName(TMsgDlgType type);
// "[mbYes, mbNo]"
std::string MsgDlgButtonsText(TMsgDlgButtons buttons);
// The result a button gives when pressed (mrNone for mbHelp).
int ModalResultOf(TMsgDlgBtn button);

class HeadlessFrontEnd : public FrontEnd {
 public:
  struct Options {
    bool log_events = true;        // keep the ordered log
    std::ostream* echo = nullptr;  // also write message boxes and errors here
  };

  HeadlessFrontEnd();
  explicit HeadlessFrontEnd(Options options);
  ~HeadlessFrontEnd() override;
  HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
  HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

  // --- What a person saw, in order ---
  std::vector<std::string> Events() const;
  const std::vector<FrontEvent>& Records() const { return records_; }
  void ClearEvents() { records_.clear(); }

  // --- Answers to message boxes ---
  // Queues the button the next message box gets; it must be one it offers
  // (std::logic_error otherwise, as the test is wrong).
  void AnswerNext(int modal_result) { answers_.push_back(modal_result); }
  int PendingAnswers() const { return static_cast<int>(answers_.size()); }

  // --- Popup menus ---
  // The next popup menu chooses the item of this caption (without its "&";
  // the first visible, enabled one, sub-menus included), std::logic_error
  // when it offers none; an empty caption closes it. Without a queued
  // choice a menu closes unchosen.
  void ChooseNext(std::string caption) { choices_.push_back(std::move(caption)); }

  // --- Windows ---
  void RecordNotices(bool on);
  // The notices the windows of this control received (all its windows, in
  // order, Created and Destroyed included), while recording.
  std::vector<WindowNotice> Notices(const TWinControl& control) const;
  // How many notices of this kind the windows of control received.
  int CountNotices(const TWinControl& control, WindowChange change) const;
  // How many notices of this kind any window received about item (a control
  // without a window, a node, a row).
  int NoticesAbout(const void* item, WindowChange change) const;
  void ClearNotices();
  // Windows that exist now (always counted).
  int LiveWindows() const;

  // --- The session that Run plays ---
  void AddStep(std::function<void(TForm&)> step) { steps_.push_back(std::move(step)); }

  // FrontEnd
  std::unique_ptr<ControlWindow> CreateWindow(TWinControl& control) override;
  int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                 int help_context) override;
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, TControl* control, int x, int y) override;
  void CursorChanged(TCursor cursor) override;
  void ShowException(const std::string& message) override;
  // Kept for the test to read.
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  const std::string& ClipboardText() const { return clipboard_; }
  void Run(TForm& main_form) override;

 private:
  struct WindowLog;
  class Window;
  void Record(FrontEvent event, bool echo);

  Options options_;
  std::vector<FrontEvent> records_;
  std::deque<int> answers_;
  std::string clipboard_;
  std::deque<std::string> choices_;
  std::deque<std::function<void(TForm&)>> steps_;
  std::shared_ptr<WindowLog> windows_;  // shared with the windows, which may outlive us
};

}  // namespace dv
