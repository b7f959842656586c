#pragma once
// A form on the native front end for the window tests: the front end is
// installed, the form shown, and posted calls run by Pump().

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/services/Services.h"
#include "platform/win32/Win32FrontEnd.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv::test {

class FrontEndTest : public ::testing::Test {
 protected:
  FrontEndTest() {
    form.SetBounds(10, 10, 400, 300);
    form.SetCaption("Test form");
    // Errors that escape the handlers are collected, not shown.
    Application().OnException = [this](TObject*, const std::exception& e) {
      errors.push_back(ExceptionMessage(e));
    };
    front_.SetDialogAnswer([this](const Win32DialogRequest& r) {
      dialogs.push_back(r);
      return r.is_error_report ? mrOk : answer;
    });
  }
  ~FrontEndTest() override { Application().OnException = nullptr; }

  // Makes a control of class T on the form.
  template <class T>
  T& Add(int left, int top, int width, int height) {
    T& control = MakeComponent<T>(form);
    control.SetParent(&form);
    control.SetBounds(left, top, width, height);
    return control;
  }

  // Runs everything waiting, the posted calls included.
  static void Pump() { ProcessPendingMessages(); }

  static HWND Hwnd(const TWinControl& control) {
    return static_cast<HWND>(NativeWindowOf(control));
  }

  Win32FrontEnd front_;
  ScopedServices services{nullptr, nullptr, nullptr, &front_};
  TForm form{nullptr};
  std::vector<std::string> errors;
  std::vector<Win32DialogRequest> dialogs;
  int answer = mrOk;
};

}  // namespace dv::test
