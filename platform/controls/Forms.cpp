/*
 * Carries a program from start-up to exit around one screen and one application object, both used
 * from the window thread. RunApplication has the forms created, hands the main form to the front
 * end's loop and destroys the forms afterwards. The ending flag and the file system waits change
 * together: Terminate sets the one and gives up the others, and Initialize, Run and DestroyForms
 * undo both. Forms take their scaling and their first position from the screen.
 */
#include "platform/controls/Forms.h"

#include "platform/base/Exceptions.h"
#include "platform/base/WindowThread.h"
#include "platform/controls/FrontEnd.h"
#include "platform/published/ClassRegistry.h"
#include "platform/system/Busy.h"

namespace dv {

// Starting from the screen's own resolution means a form whose description stores none is not
// scaled in Loaded.
TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), pixels_per_inch_(Screen().PixelsPerInch()) {
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
}

// Called here while the object is still a TForm, so virtual calls made from it reach this class's
// overrides.
TForm::~TForm() { Destroying(); }

void TForm::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  NotifyWindow({WindowChange::TextChanged});
}

// A form smaller than its frame gives an empty area, not a negative one: 320 x 240 leaves 312 x
// 213, and a width of 6 leaves 0.
TRect TForm::ClientRect() const {
  const int w = Width() - 2 * BorderWidth;
  const int h = Height() - 2 * BorderWidth - CaptionHeight;
  return {0, 0, w > 0 ? w : 0, h > 0 ? h : 0};
}

void TForm::SetClientWidth(int value) { SetWidth(value + 2 * BorderWidth); }
void TForm::SetClientHeight(int value) { SetHeight(value + 2 * BorderWidth + CaptionHeight); }

void TForm::Show() {
  // Centring happens once, so a form the user has moved stays put when shown again. On a 1024 x
  // 768 screen, a 320 x 240 form goes to (352, 264).
  if (!placed_) {
    placed_ = true;
    if (position_ == poScreenCenter || position_ == poDesktopCenter)
      SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(),
                Height());
  }
  SetVisible(true);
  CreateWindows();
  if (OnShow) OnShow(this);
}

void TForm::Close() {
  // The application is marked as ending before the main form goes, so that
  // a front end that sees it go knows the loop is over.
  if (Application().MainForm() == this) Application().Terminate();
  // OnClose runs with the form already hidden and cannot keep it open; the form is not destroyed
  // here.
  SetVisible(false);
  if (OnClose) OnClose(this);
}

void TForm::Loaded() {
  TWinControl::Loaded();
  // The layout was made at the stored resolution: bring it to the screen's.
  const int screen = Screen().PixelsPerInch();
  if (scaled_ && pixels_per_inch_ > 0 && screen > 0 && pixels_per_inch_ != screen) {
    ScaleBy(screen, pixels_per_inch_);
    // Records the new resolution, so a second call does not scale the form twice.
    pixels_per_inch_ = screen;
  }
}

// Going from 96 to 120 dpi, an outer width of 320 has a client width of 312, which becomes 390 and
// gives 398 outside, not 400.
void TForm::ScaleBy(int M, int D) {
  // The frame and the caption keep their size; the client area and all in
  // it are scaled.
  const int client_width = MulDiv(ClientWidth(), M, D);
  const int client_height = MulDiv(ClientHeight(), M, D);
  Font().SetHeight(MulDiv(Font().Height(), M, D));
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->ScaleBy(M, D);
  SetClientWidth(client_width);
  SetClientHeight(client_height);
  Realign();
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // During the form's own destruction the fields of a derived class may already be gone, so they
  // are left alone.
  if (Operation == TOperation::opRemove && !HasState(csDestroying))
    ForgetPublishedField(*this, AComponent);
}

void TScreen::SetCursor(TCursor value) {
  if (value == cursor_) return;
  cursor_ = value;
  Front().CursorChanged(value);
}

TScreen& Screen() {
  CheckWindowThread("the screen");
  static TScreen screen;
  return screen;
}

std::string ExceptionMessage(const std::exception& E) {
  if (const auto* e = dynamic_cast<const Exception*>(&E)) return e->Message();
  return E.what();
}

void TApplication::FormCreated(TForm& form) {
  // Later forms change nothing while a main form exists; if it is destroyed, Notification clears
  // the pointer and the next form created takes its place.
  if (main_form_ != nullptr) return;
  main_form_ = &form;
  form.HandleNeeded();
}

void TApplication::Initialize() {
  terminated_ = false;
  ResumeWaits();
}

void TApplication::Terminate() {
  terminated_ = true;
  EndAllWaits();
}

void TApplication::Run() {
  if (main_form_ == nullptr) return;
  terminated_ = false;
  ResumeWaits();
  Front().Run(*main_form_);
}

void TApplication::HandleException(TObject* Sender) {
  // Null outside a catch block, where there is nothing to report. Rethrowing below recovers the
  // error's type.
  std::exception_ptr error = std::current_exception();
  if (error == nullptr) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // An error thrown by OnException is not caught by the clause below; it leaves this function
    // for the caller to handle.
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
  } catch (...) {
    const Exception unknown("Unknown error");
    if (OnException)
      OnException(Sender, unknown);
    else
      ShowException(unknown);
  }
}

void TApplication::ShowException(const std::exception& E) {
  Front().ShowException(ExceptionMessage(E));
}

void TApplication::DestroyForms() {
  // Forgotten first, so MainForm gives null while the forms are being destroyed. Waits resume only
  // after they are gone.
  main_form_ = nullptr;
  DestroyComponents();
  terminated_ = false;
  ResumeWaits();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == main_form_) main_form_ = nullptr;
}

TApplication& Application() {
  CheckWindowThread("the application");
  static TApplication application;
  return application;
}

int RunApplication(const std::function<void(TApplication&)>& create_forms) {
  TApplication& app = Application();
  app.Initialize();
  int exit_code = 0;
  try {
    create_forms(app);
    app.Run();
  } catch (const std::exception& e) {
    app.ShowException(e);
    exit_code = 1;
  } catch (...) {
    app.ShowException(Exception("Unknown error"));
    exit_code = 1;
  }
  // Reached after an error too, once the message has been shown.
  app.DestroyForms();
  return exit_code;
}

}  // namespace dv
