#pragma once
// An open host folder read entry by entry straight from the kernel: one open,
// one read per block of entries and one close, with no status query of its
// own, and the descriptor at hand for queries relative to the folder.

#include <dirent.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace dv {

// A file descriptor, closed at the end.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives the descriptor away, to be closed by its taker.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

class HostDirReader {
 public:
  HostDirReader() = default;
  ~HostDirReader();
  HostDirReader(HostDirReader&&) = default;
  HostDirReader& operator=(HostDirReader&&) = default;

  // Opens the folder at a host path; 0 or the errno.
  int Open(const std::string& host_path);
  // Opens the folder name holds in the open folder dir; 0 or the errno.
  int OpenAt(int dir, const char* name);
  // Reads the folder of an open descriptor from now on.
  void Adopt(UniqueFd fd) {
    fd_ = std::move(fd);
    at_ = filled_ = 0;
  }
  int Fd() const { return fd_.Get(); }
  // Gives the descriptor away, unread.
  UniqueFd Release() { return std::move(fd_); }
  // The entries of the last block read have all been given.
  bool BlockDone() const { return at_ >= filled_; }

  // The next entry ("." and ".." as the folder holds them), or null at the
  // end (error 0) or on a failure (error the errno).
  const dirent64* Next(int& error);

 private:
  UniqueFd fd_;
  std::unique_ptr<char[]> buffer_;  // made on the first read
  std::size_t at_ = 0, filled_ = 0;
};

}  // namespace dv
