#include "platform/host/HostDirReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/HostQueries.h"
#include "platform/host/UserSpaceMounts.h"

namespace dv {
namespace {

// What the C library reads at a time too.
constexpr std::size_t kBufferSize = 32 * 1024;

// The buffer of the last reader that ended, for the next one: probing a
// folder's sub-folders opens one reader after another, and a buffer in use
// just before is at hand in the caches.
thread_local std::unique_ptr<char[]> spare_buffer;

}  // namespace

HostDirReader::~HostDirReader() {
  if (buffer_ && !spare_buffer) spare_buffer = std::move(buffer_);
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) {
    ClosingDescriptor();
    close(fd_);
  }
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ClosingDescriptor();
      close(fd_);
    }
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int HostDirReader::Open(const std::string& host_path) {
  return OpenAt(AT_FDCWD, host_path.c_str());
}

int HostDirReader::OpenAt(int dir, const char* name) {
  const int fd = QueryOpenAt(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  fd_ = UniqueFd(fd);
  at_ = filled_ = 0;
  return 0;
}

const dirent64* HostDirReader::Next(int& error) {
  error = 0;
  if (at_ >= filled_) {
    if (!buffer_)
      buffer_ = spare_buffer ? std::move(spare_buffer)
                             : std::make_unique_for_overwrite<char[]>(kBufferSize);
    const ssize_t got = QueryReadFolder(fd_.Get(), buffer_.get(), kBufferSize);
    if (got <= 0) {
      if (got < 0) error = errno;
      return nullptr;
    }
    at_ = 0;
    filled_ = static_cast<std::size_t>(got);
  }
  const auto* entry = reinterpret_cast<const dirent64*>(buffer_.get() + at_);
  at_ += entry->d_reclen;
  return entry;
}

}  // namespace dv
