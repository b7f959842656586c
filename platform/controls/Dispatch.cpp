#include "platform/controls/Dispatch.h"

#include "platform/controls/Forms.h"

namespace dv {
namespace {

// Touched on the window's thread only.
int holds = 0;

}  // namespace

void ReportCurrentError() noexcept {
  try {
    Application().HandleException(nullptr);
  } catch (...) {
    // The report itself failed: there is nobody left to tell.
  }
}

HoldPostedCalls::HoldPostedCalls() { ++holds; }

HoldPostedCalls::~HoldPostedCalls() { --holds; }

bool PostedCallsHeld() { return holds > 0; }

}  // namespace dv
