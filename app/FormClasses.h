#pragma once
// The property tables of the component classes the main form's description
// names (the tree, the list and their bases), so that the form reader can
// make them by name and apply their stored properties.

namespace dv {

// Registers them once; later calls do nothing.
void RegisterFormClasses();

}  // namespace dv
