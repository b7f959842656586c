#include "app/Program.h"

#include "app/Unit1.h"
#include "platform/controls/Forms.h"

namespace dv {

int RunDirview() { return RunApplication<TForm1>(); }

}  // namespace dv
