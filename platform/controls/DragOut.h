#pragma once
// Rows dragged out of a list's window onto another program (a terminal, an
// editor, the desktop): that program is offered the files themselves, named
// by the paths the system itself writes. The window starts such a drag only
// past the system's drag distance and when no drag within the form was asked
// for; it never changes the selection, and nothing is ever dropped in.

#include <string>
#include <vector>

#include "platform/base/Event.h"

namespace dv {

class TObject;

// Asked as a drag out begins: Paths gets the files to offer; a list that
// offers none starts no drag.
using TDragOutEvent = Event<void(TObject* Sender, std::vector<std::string>& Paths)>;

}  // namespace dv
