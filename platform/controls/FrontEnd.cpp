#include "platform/controls/FrontEnd.h"

namespace dv {
namespace {
FrontEnd* current_front = nullptr;
}  // namespace

FrontEnd& Front() { return current_front != nullptr ? *current_front : DefaultFrontEnd(); }

FrontEnd* InstallFrontEnd(FrontEnd* front) {
  FrontEnd* previous = current_front;
  current_front = front;
  return previous;
}

}  // namespace dv
