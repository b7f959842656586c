#pragma once
// Writing a component and what it owns as a stored form description
// (FormText.h), the reverse of ReadComponentText.
//
// Each published property is written in table order when its stored test
// holds and its value differs from its streaming default; nested objects as
// Name.Sub lines, collections as <item ... end>, references by the
// component's name, events by the name of the root's published method they
// are bound to. The children are the components the root owns, in the order
// it took them, each written inside its parent control (or the root).

#include <string>

#include "platform/base/Component.h"
#include "platform/published/FormText.h"

namespace dv {

StoredObject DescribeComponent(const TComponent& root);
std::string WriteComponentText(const TComponent& root);

}  // namespace dv
