#pragma once
// What dirlist says about a failure: the platform's message, with what a code
// means where the message is only the code; and whether the output was taken.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace dv {

class Exception;

// "File not found", "I/O error 267 (not a folder)", "File access denied
// (permission denied)".
std::string ErrorText(std::uint32_t code);
// The message of e, explained the same way when it is an EInOutError.
std::string ErrorText(const Exception& e);
// The same for a failure on folder, which also says when folder names a
// drive that does not exist (the path is then not found).
std::string ErrorText(const Exception& e, std::string_view folder);

// Flushes out; false, after a message on err, when it did not take everything
// written (a full disk, a closed standard output).
bool OutputWritten(std::ostream& out, std::ostream& err);

}  // namespace dv
