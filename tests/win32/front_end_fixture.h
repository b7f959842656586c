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
    form_.SetBounds(10, 10, 400, 300);
    form_.SetCaption("Test form");
    // Errors that escape the handlers are collected, not shown.
    Application().OnException = [this](TObject*, const std::exception& e) {
      errors_.push_back(ExceptionMessage(e));
    };
    front_.SetDialogAnswer([this](const Win32DialogRequest& r) {
      dialogs_.push_back(r);
      return r.IsErrorReport ? mrOk : answer_;
    });
  }
  ~FrontEndTest() override { Application().OnException = nullptr; }

  // Makes a control of class T on the form.
  template <class T>
  T& Add(int left, int top, int width, int height) {
    T& control = MakeComponent<T>(form_);
    control.SetParent(&form_);
    control.SetBounds(left, top, width, height);
    return control;
  }

  // Runs everything waiting, the posted calls included.
  static void Pump() { ProcessPendingMessages(); }

  static HWND Hwnd(const TWinControl& control) {
    return static_cast<HWND>(NativeWindowOf(control));
  }

  Win32FrontEnd front_;
  ScopedServices services_{nullptr, nullptr, nullptr, &front_};
  TForm form_{nullptr};
  std::vector<std::string> errors_;
  std::vector<Win32DialogRequest> dialogs_;
  int answer_ = mrOk;
};

}  // namespace dv::test
