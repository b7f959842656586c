#include "platform/qt/QtDispatch.h"

#include "platform/Forms.h"

namespace dv {

void ReportCurrentError() noexcept {
  try {
    Application().HandleException(nullptr);
  } catch (...) {
    // The report itself failed: there is nobody left to tell.
  }
}

}  // namespace dv
