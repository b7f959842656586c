#pragma once
// Which queries may have to wait on a user-space (FUSE) file system. Once
// its daemon has taken a request, the kernel waits for the answer without
// letting the asking thread go, not even for the process's exit; such
// queries are therefore asked of helper processes (HostQueries.h). Told
// from the mount table and the kernel's cached facts only, so the question
// itself never waits on the file system it asks about.

namespace dv {

// True when a query of path (absolute, or relative to the open folder dir
// or to the current directory for AT_FDCWD; empty: dir itself) may reach a
// user-space file system, also by way of a link on another file system
// (a path's folders are then asked for their kind, one by one, up to the
// mount). False at once while none is mounted.
bool OnUserSpaceMount(int dir, const char* path);

// Told before a descriptor of ours closes: its number may name another
// folder next, so what was told of it is asked again.
void ClosingDescriptor();

}  // namespace dv
