/*
 * Balances CoUninitialize with a successful CoInitialize, S_FALSE included; both must run on one
 * thread.
 */
#include "platform/win32/Win32Com.h"

#include "platform/win32/WindowsApi.h"
// After windows.h.
#include <objbase.h>

namespace dv {

ComApartment::ComApartment() : initialized_(SUCCEEDED(::CoInitialize(nullptr))) {}

ComApartment::~ComApartment() {
  if (initialized_) ::CoUninitialize();
}

}  // namespace dv
