#include "platform/controls/Dispatch.h"

#include "platform/base/WindowThread.h"
#include "platform/controls/Forms.h"

namespace dv {
namespace {

int holds = 0;

}  // namespace

void ReportCurrentError() noexcept {
  try {
    Application().HandleException(nullptr);
  } catch (...) {
    // The report itself failed: there is nobody left to tell.
  }
}

HoldPostedCalls::HoldPostedCalls() {
  CheckWindowThread("the posted calls");
  ++holds;
}

HoldPostedCalls::~HoldPostedCalls() {
  CheckWindowThread("the posted calls");
  --holds;
}

bool PostedCallsHeld() {
  CheckWindowThread("the posted calls");
  return holds > 0;
}

}  // namespace dv
