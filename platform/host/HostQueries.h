#pragma once
// The host backend's file-system queries, in the form of the system calls
// they stand for (their result; errno set on a failure). On the machine's
// own file systems they are those calls; where a query may reach a
// user-space file system (UserSpaceMounts.h) a helper process makes it
// (HostQueryPool.h), so that no thread of ours ever waits where the kernel
// does not let it go. A helper that does not answer within the query time
// limit is abandoned, and the call fails with ETIMEDOUT.

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace dv {

int QueryOpenAt(int dir, const char* path, int flags);
// fstatat; with AT_EMPTY_PATH and "" it is fstat.
int QueryStatAt(int dir, const char* path, struct stat* st, int flags);
int QueryStatx(int dir, const char* path, int flags, unsigned mask, struct statx* x);
ssize_t QueryReadFolder(int fd, void* buffer, std::size_t size);
int QueryChangeFolder(int fd);
int QueryAddWatch(int inotify, const char* path, std::uint32_t mask);
// fstatfs; of a user-space file system only its type, which the mount
// table tells without asking it.
int QueryStatFs(int fd, struct statfs* fs);
// Whether fd's file system answers through a network or a process (NFS, SMB,
// FUSE and the like), whose queries may wait: those are asked more at once.
bool IsWaitingMount(int fd);

// A little longer than the host file system's own time limit, so that the
// waits above a query give up first, with their own error.
void SetQueryTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds QueryTimeLimit();

}  // namespace dv
