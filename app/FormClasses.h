#pragma once
// The property tables of the file list and its base, so that the form reader
// can make the list by name and apply its stored properties (the platform's
// classes and the tree register themselves).

namespace dv {

// Registers them once; later calls do nothing.
void RegisterFormClasses();

}  // namespace dv
