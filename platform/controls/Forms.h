#pragma once
// Forms, the screen and the application object.
//
// A form's outer size includes a frame of BorderWidth pixels on each side and
// a caption of CaptionHeight pixels, so a form of 639 x 300 has a client area
// of 631 x 273; its children are laid out in the client area.
//
// A form made from a stored description reads it in the constructor of its
// own class (the most derived one, so that Loaded reaches its overrides):
//
//   TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
//     ReadComponentText(*this, kForm1Text);   // platform/streaming/FormReader.h
//   }
//
// Start-up: RunApplication creates the forms through the function given,
// shows the main form (the first form created) and runs the loop. An error
// that escapes the creation is shown and gives exit code 1; otherwise the
// exit code is 0 after the loop. An error that escapes an event handler
// while the loop runs goes to the application's error report (HandleException),
// and the program goes on.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/controls/Controls.h"
#include "platform/controls/FrontEnd.h"

namespace dv {

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
};

class TForm : public TWinControl {
 public:
  static constexpr int BorderWidth = 4;
  static constexpr int CaptionHeight = 19;

  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  // The screen resolution the layout was made at; on a screen with another
  // one, Loaded scales the form and its children (while Scaled is on).
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int value) { pixels_per_inch_ = value; }
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int value) { text_height_ = value; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool value) { scaled_ = value; }

  // The client area: the outer size less the frame and the caption.
  TRect ClientRect() const override;
  void SetClientWidth(int value);
  void SetClientHeight(int value);

  // Shows the form: it becomes visible, takes its place on the screen
  // (Position, the first time) and gets its windows.
  void Show();
  void Hide() { SetVisible(false); }
  // Hides the form; closing the main form ends the application's loop.
  void Close();

  // The control that has the keyboard focus in this form, or null.
  TWinControl* ActiveControl() const;
  // Moves the focus to control (null: to none): OnExit fires for the control
  // losing it and its containers, up to the one both share, then OnEnter for
  // the containers down to control and control itself.
  void SetActiveControl(TWinControl* control);

  // A control of this form is being destroyed: a focus inside it moves to
  // its container, without events.
  void ControlGoing(const TWinControl* control);

  void Loaded() override;
  void ScaleBy(int M, int D) override;
  // Forgets a published field's component when it leaves the form.
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 private:
  std::string caption_;
  TPosition position_ = poDesigned;
  int pixels_per_inch_;
  int text_height_ = 13;
  bool scaled_ = true;
  bool placed_ = false;
  TWinControl* active_ = nullptr;
  std::weak_ptr<void> active_alive_;
};

// The form a control is on (the top of its parents), or null.
TForm* GetParentForm(const TControl& control);

// The screen: the cursor shown over all windows of the program, its size and
// resolution.
class TScreen : public TComponent {
 public:
  TScreen() : TComponent(nullptr) {}
  TCursor Cursor() const { return cursor_; }
  // Tells the front end when the cursor changes.
  void SetCursor(TCursor value);
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int value) { pixels_per_inch_ = value; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  TCursor cursor_ = crDefault;
  int pixels_per_inch_ = 96;
  int width_ = 1024;
  int height_ = 768;
};

TScreen& Screen();

// Sets the screen cursor for its lifetime and puts the one it found back on
// every way out.
class CursorGuard {
 public:
  explicit CursorGuard(TCursor cursor) : saved_(Screen().Cursor()) { Screen().SetCursor(cursor); }
  ~CursorGuard() { Screen().SetCursor(saved_); }
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;

 private:
  TCursor saved_;
};

using TExceptionEvent = Event<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}

  void Initialize();

  // Creates a form of class T owned by the application; the first form
  // created becomes the main form and gets its window. An error of the
  // constructor passes out and leaves no form behind.
  template <class T>
  T& CreateForm() {
    static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
    T& form = MakeComponent<T>(*this);
    FormCreated(form);
    return form;
  }
  template <class T>
  void CreateForm(T*& reference) {
    reference = nullptr;
    reference = &CreateForm<T>();
  }

  TForm* MainForm() const { return main_form_; }

  // Shows the main form and runs the loop until it ends.
  void Run();
  // Marks the application as ending; every wait for the file system gives
  // up from now on, so the end is not held back by a folder that never
  // answers.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The error report for an error that escaped an event handler; call it
  // inside a catch block. OnException, when assigned, takes the error instead.
  void HandleException(TObject* Sender);
  // The default error report: a message box with the error's message.
  void ShowException(const std::exception& E);

  // Destroys the forms (last created first) and forgets the main form.
  void DestroyForms();

  void Notification(TComponent* AComponent, TOperation Operation) override;

  TExceptionEvent OnException;

 private:
  void FormCreated(TForm& form);

  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

TApplication& Application();

// The message of an error as the user sees it.
std::string ExceptionMessage(const std::exception& E);

// The program's entry: initialises the application, creates the forms
// through create_forms, runs the loop and destroys the forms. Returns the exit
// code: 1 when an error escaped (it is shown first), otherwise 0.
int RunApplication(const std::function<void(TApplication&)>& create_forms);

template <class TMainForm>
int RunApplication() {
  return RunApplication([](TApplication& app) { app.CreateForm<TMainForm>(); });
}

}  // namespace dv
