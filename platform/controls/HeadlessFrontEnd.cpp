/*
 * Stands in for a person at the screen: message boxes and popup menus are answered from queues,
 * and what would be seen becomes FrontEvent records. The overridden calls that show something
 * build an event and pass it to Record, which echoes and stores it as the options say. Answers,
 * choices and steps are taken from the front of their queues, so they must be queued before the
 * call that uses them. Windows made by CreateWindow write to one WindowLog that they share with
 * the front end, and the notice queries read that log.
 */
#include "platform/controls/HeadlessFrontEnd.h"

#include "platform/controls/Menus.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <unordered_map>

#include "platform/controls/Forms.h"

namespace dv {
namespace {

// Sets both the order in which buttons are printed and the order in which the default answer is
// sought. With mbHelp last, an unqueued box answers mrNone only when it offers no other button.
constexpr TMsgDlgBtn kButtonOrder[] = {mbYes,   mbNo,     mbOK,  mbCancel, mbAbort,
                                       mbRetry, mbIgnore, mbAll, mbHelp};

const char* ButtonName(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return "mbYes";
    case mbNo:
      return "mbNo";
    case mbOK:
      return "mbOK";
    case mbCancel:
      return "mbCancel";
    case mbAbort:
      return "mbAbort";
    case mbRetry:
      return "mbRetry";
    case mbIgnore:
      return "mbIgnore";
    case mbAll:
      return "mbAll";
    case mbHelp:
      return "mbHelp";
  }
  return "?";
}

}  // namespace

// Only four cursors have names here; another one prints as its number, so crArrow gives "-2".
std::string CursorName(TCursor cursor) {
  switch (cursor) {
    case crDefault:
      return "crDefault";
    case crHourGlass:
      return "crHourGlass";
    case crDrag:
      return "crDrag";
    case crNoDrop:
      return "crNoDrop";
    default:
      return std::to_string(static_cast<int>(cursor));
  }
}

std::string MsgDlgTypeName(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "mtWarning";
    case mtError:
      return "mtError";
    case mtInformation:
      return "mtInformation";
    case mtConfirmation:
      return "mtConfirmation";
    case mtCustom:
      return "mtCustom";
  }
  return std::to_string(static_cast<int>(type));
}

// The text follows kButtonOrder, not the bit values or the caller's order: mbCancel | mbYes gives
// "[mbYes, mbCancel]", and an empty set gives "[]".
std::string MsgDlgButtonsText(TMsgDlgButtons buttons) {
  std::string out = "[";
  bool first = true;
  for (TMsgDlgBtn b : kButtonOrder) {
    if ((buttons & b) == 0) continue;
    out += first ? "" : ", ";
    out += ButtonName(b);
    first = false;
  }
  return out + "]";
}

// Button bits and results are different numberings that overlap: mbNo is 2, and so is mrCancel.
// Convert here before comparing the two.
int ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbAll:
      return mrAll;
    case mbHelp:
      return mrNone;
  }
  return mrNone;
}

std::string FrontEvent::ToString() const {
  switch (kind) {
    case Kind::Message:
      return "MessageDlg " + MsgDlgTypeName(type) + " " + MsgDlgButtonsText(buttons) +
             (help_context != 0 ? " (help " + std::to_string(help_context) + ")" : "") + " " + text;
    case Kind::Cursor:
      return "Cursor " + CursorName(cursor);
    case Kind::Error:
      return "Error " + text;
    case Kind::Show:
      return "Show " + text;
    case Kind::Popup:
      return "Popup " + text;
  }
  return {};
}

// The control's address serves only as a key and is never dereferenced here, so notices can still
// be counted after their control is gone.
struct HeadlessFrontEnd::WindowLog {
  bool recording = false;
  int live = 0;
  std::unordered_map<const TWinControl*, std::vector<WindowNotice>> notices;
};

// Holds a share of the log, so that Notify and the count in the destructor still have a target
// when the window outlives the front end.
class HeadlessFrontEnd::Window final : public ControlWindow {
 public:
  Window(std::shared_ptr<WindowLog> log, const TWinControl& control)
      : log_(std::move(log)), control_(&control) {
    ++log_->live;
  }
  ~Window() override { --log_->live; }
  void Notify(const WindowNotice& notice) override {
    if (log_->recording) log_->notices[control_].push_back(notice);
  }

 private:
  std::shared_ptr<WindowLog> log_;
  const TWinControl* control_;
};

HeadlessFrontEnd::HeadlessFrontEnd() : HeadlessFrontEnd(Options{}) {}

HeadlessFrontEnd::HeadlessFrontEnd(Options options)
    : options_(options), windows_(std::make_shared<WindowLog>()) {}

HeadlessFrontEnd::~HeadlessFrontEnd() {
  // Windows that outlive the front end stay quiet.
  windows_->recording = false;
  // Frees the notices now, since surviving windows may keep the log itself alive much longer.
  windows_->notices.clear();
}

std::vector<std::string> HeadlessFrontEnd::Events() const {
  std::vector<std::string> lines;
  lines.reserve(records_.size());
  for (const FrontEvent& e : records_) lines.push_back(e.ToString());
  return lines;
}

// Windows read this flag at each notice, so it also takes effect for those already made. Switching
// it off keeps the notices gathered so far.
void HeadlessFrontEnd::RecordNotices(bool on) { windows_->recording = on; }

// Returns a copy, which later notices or ClearNotices do not touch; a control without an entry
// gives an empty list.
std::vector<WindowNotice> HeadlessFrontEnd::Notices(const TWinControl& control) const {
  auto it = windows_->notices.find(&control);
  return it == windows_->notices.end() ? std::vector<WindowNotice>{} : it->second;
}

int HeadlessFrontEnd::CountNotices(const TWinControl& control, WindowChange change) const {
  auto it = windows_->notices.find(&control);
  if (it == windows_->notices.end()) return 0;
  return static_cast<int>(
      std::count_if(it->second.begin(), it->second.end(),
                    [change](const WindowNotice& n) { return n.change == change; }));
}

int HeadlessFrontEnd::NoticesAbout(const void* item, WindowChange change) const {
  int count = 0;
  for (const auto& [control, notices] : windows_->notices)
    for (const WindowNotice& n : notices)
      if (n.item == item && n.change == change) ++count;
  return count;
}

void HeadlessFrontEnd::ClearNotices() { windows_->notices.clear(); }

int HeadlessFrontEnd::LiveWindows() const { return windows_->live; }

std::unique_ptr<ControlWindow> HeadlessFrontEnd::CreateWindow(TWinControl& control) {
  return std::make_unique<Window>(windows_, control);
}

// The echo needs both the caller's consent and a stream, and does not depend on log_events. It
// comes first because storing moves the event away.
void HeadlessFrontEnd::Record(FrontEvent event, bool echo) {
  if (echo && options_.echo != nullptr) *options_.echo << event.ToString() << '\n';
  if (options_.log_events) records_.push_back(std::move(event));
}

int HeadlessFrontEnd::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                 int help_context) {
  int answer = mrNone;
  if (!answers_.empty()) {
    answer = answers_.front();
    // Removed before the check, so an answer that is refused below is used up and leaves no
    // record.
    answers_.pop_front();
    bool offered = false;
    // Compares results, not bits: a queued mrNo (7) fits mbYes | mbNo through ModalResultOf(mbNo),
    // but is refused by mbOK alone. Excluding mrNone keeps it from matching mbHelp.
    for (TMsgDlgBtn b : kButtonOrder)
      if ((buttons & b) != 0 && ModalResultOf(b) == answer && answer != mrNone) offered = true;
    if (!offered)
      throw std::logic_error("the answer " + std::to_string(answer) + " is not offered by " +
                             MsgDlgButtonsText(buttons) + " " + text);
  } else {
    for (TMsgDlgBtn b : kButtonOrder)
      if ((buttons & b) != 0) {
        answer = ModalResultOf(b);
        break;
      }
  }
  FrontEvent e;
  e.kind = FrontEvent::Kind::Message;
  e.text = text;
  e.type = type;
  e.buttons = buttons;
  e.help_context = help_context;
  e.answer = answer;
  Record(std::move(e), true);
  return answer;
}

namespace {

// Searches depth first in menu order. Only an item without sub-items can be chosen, and a hidden
// or disabled item shuts off everything below it.
TMenuItem* FindShown(const TMenuItem& parent, const std::string& caption) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible() || item->IsLine()) continue;
    if (item->Enabled() && StripHotkey(item->Caption()) == caption && item->Count() == 0)
      return item;
    if (!item->Enabled()) continue;
    if (TMenuItem* below = FindShown(*item, caption)) return below;
  }
  return nullptr;
}

}  // namespace

TMenuItem* HeadlessFrontEnd::TrackPopupMenu(TPopupMenu& menu, TControl* control, int x, int y) {
  // Stays empty when nothing is queued, so that case and a queued empty caption both close the
  // menu.
  std::string choice;
  if (!choices_.empty()) {
    choice = std::move(choices_.front());
    choices_.pop_front();
  }
  TMenuItem* chosen = nullptr;
  if (!choice.empty()) {
    chosen = FindShown(menu.Items(), choice);
    if (chosen == nullptr)
      throw std::logic_error("the menu " + menu.Name() + " offers no item " + choice);
  }
  FrontEvent e;
  e.kind = FrontEvent::Kind::Popup;
  e.text = menu.Name() + (control != nullptr ? " over " + control->Name() : std::string()) +
           " at " + std::to_string(x) + "," + std::to_string(y) + ": " +
           (chosen != nullptr ? choice : std::string("closed"));
  Record(std::move(e), false);
  return chosen;
}

void HeadlessFrontEnd::CursorChanged(TCursor cursor) {
  FrontEvent e;
  e.kind = FrontEvent::Kind::Cursor;
  e.cursor = cursor;
  Record(std::move(e), false);
}

void HeadlessFrontEnd::ShowException(const std::string& message) {
  FrontEvent e;
  e.kind = FrontEvent::Kind::Error;
  e.text = message;
  Record(std::move(e), true);
}

void HeadlessFrontEnd::Run(TForm& main_form) {
  FrontEvent shown;
  shown.kind = FrontEvent::Kind::Show;
  shown.text = main_form.Name();
  // Recorded before Show, so that it precedes any event the form's own handlers cause.
  Record(std::move(shown), false);
  // Each step is one thing a person does inside the loop: an error that
  // escapes it is reported and the loop goes on. The form may close itself
  // (Close ends the loop) or go; the steps then stop.
  const std::weak_ptr<void> alive = main_form.LifetimeToken();
  try {
    main_form.Show();
  } catch (...) {
    // A failed Show does not end the session: the steps still run unless the application was
    // terminated or the form destroyed.
    Application().HandleException(&main_form);
  }
  while (!steps_.empty() && !Application().Terminated() && !alive.expired()) {
    // Taken off the queue before it runs, so a step may call AddStep, and one that throws is not
    // played again. Steps left when the loop stops stay queued.
    std::function<void(TForm&)> step = std::move(steps_.front());
    steps_.pop_front();
    try {
      step(main_form);
    } catch (...) {
      Application().HandleException(&main_form);
    }
  }
}

// Keeps no records, so they cannot pile up over a long process. Message boxes and errors go to
// std::cerr; cursor changes, popups and shown forms leave no trace, as they are recorded without
// echo.
FrontEnd& DefaultFrontEnd() {
  static HeadlessFrontEnd quiet(HeadlessFrontEnd::Options{false, &std::cerr});
  return quiet;
}

}  // namespace dv
