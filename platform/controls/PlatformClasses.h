#pragma once
// The published properties of the platform's own controls. They are
// registered at start-up in every program that constructs a control (the
// first TControl makes sure of it too); a caller that looks classes up by
// name before any control exists calls this first. Calling it again does
// nothing.

namespace dv {

void RegisterPlatformClasses();

}  // namespace dv
