/*
 * Puts failures into the words dirlist prints, with exceptions that carry a code explained like
 * bare codes, and reports output that could not be written.
 */
#include "tools/dirlist/DirListErrors.h"

#include <cerrno>
#include <cstring>

#include "platform/model/Exceptions.h"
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
  // A code without a meaning keeps the platform's message alone; ERROR_DIRECTORY gets " (not a
  // folder)" added.
  if (const char* meaning = Meaning(code)) text += std::string(" (") + meaning + ")";
  return text;
}

std::string ErrorText(const Exception& e) {
  if (const auto* io = dynamic_cast<const EInOutError*>(&e)) return ErrorText(io->ErrorCode());
  return e.Message();
}

bool OutputWritten(std::ostream& out, std::ostream& err) {
  // Cleared so that a value found after the flush comes from it. A stream that had already failed
  // may leave it 0, and the message then gives no reason.
  errno = 0;
  out.flush();
  if (out) return true;
  const int error = errno;
  err << "dirlist: cannot write the output";
  if (error != 0) err << ": " << std::strerror(error);
  err << '\n';
  return false;
}

}  // namespace dv
