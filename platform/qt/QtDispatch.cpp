#include "platform/qt/QtDispatch.h"

#include "platform/FrontEnd.h"
#include "platform/Services.h"

namespace dv {

void ReportError(const std::exception& error) noexcept {
  try {
    Front().ShowException(error.what());
  } catch (...) {
    // The report itself failed: there is nobody left to tell.
  }
}

}  // namespace dv
