/*
 * Words a failure for the reader of dirlist's messages. The overloads build on each other: a code
 * gives the platform's message plus a meaning in brackets, an EInOutError hands its code to that
 * one, and the folder overload adds a note on a missing drive. OutputWritten stands apart and
 * checks the output stream.
 */
#include "tools/dirlist/DirListErrors.h"

#include <cerrno>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/system/FileSystem.h"

namespace dv {
namespace {

// What a code means to a reader, where its message does not say it.
const char* Meaning(std::uint32_t code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
      return "permission denied";
    case ERROR_NO_MORE_FILES:
      return "no more entries";
    case ERROR_NOT_READY:
      return "device not ready or read error";
    case ERROR_BAD_NETPATH:
      return "network path not found or gone stale";
    case ERROR_INVALID_NAME:
      return "invalid name";
    case ERROR_FILENAME_EXCED_RANGE:
      return "path too long";
    case ERROR_DIRECTORY:
      return "not a folder";
    default:
      return nullptr;
  }
}

}  // namespace

std::string ErrorText(std::uint32_t code) {
  std::string text = EInOutError::MessageFor(code);
  if (const char* meaning = Meaning(code)) text += std::string(" (") + meaning + ")";
  return text;
}

std::string ErrorText(const Exception& e) {
  if (const auto* io = dynamic_cast<const EInOutError*>(&e)) return ErrorText(io->ErrorCode());
  return e.Message();
}

std::string ErrorText(const Exception& e, std::string_view folder) {
  std::string text = ErrorText(e);
  const auto* io = dynamic_cast<const EInOutError*>(&e);
  if (io == nullptr || io->ErrorCode() != ERROR_PATH_NOT_FOUND || folder.size() < 2 ||
      folder[1] != ':')
    return text;
  // Clearing bit 0x20 makes a small letter a capital: 'c' (0x63) becomes 'C' (0x43).
  const char letter = static_cast<char>(folder[0] & ~0x20);
  // Bit 0 of the mask is drive A, so D is tested by a shift of 3.
  if (letter < 'A' || letter > 'Z' || (FileSys().GetLogicalDrives() >> (letter - 'A') & 1) != 0)
    return text;
  return text + " (the system cannot find the drive specified)";
}

bool OutputWritten(std::ostream& out, std::ostream& err) {
  // Cleared so that an old error is not given as the reason.
  errno = 0;
  out.flush();
  if (out) return true;
  // Kept before writing to err, which may change errno.
  const int error = errno;
  err << "dirlist: cannot write the output";
  if (error != 0) err << ": " << std::strerror(error);
  err << '\n';
  return false;
}

}  // namespace dv
