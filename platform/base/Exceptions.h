#pragma once
// The exception classes that carry the system's own messages to the user.

#include <cstdint>
#include <exception>
#include <string>

namespace dv {

// Base of every error the components raise; Message() is what the user sees.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A failed strict change of the current directory (ChDir) or another I/O check.
class EInOutError : public Exception {
 public:
  explicit EInOutError(std::uint32_t code) : Exception(MessageFor(code)), code_(code) {}
  std::uint32_t ErrorCode() const noexcept { return code_; }

  static std::string MessageFor(std::uint32_t code) {
    switch (code) {
      case 2:
        return "File not found";
      case 3:
        return "Invalid filename";
      case 4:
        return "Too many open files";
      case 5:
        return "File access denied";
      case 100:
        return "Read beyond end of file";
      case 101:
        return "Disk full";
      case 106:
        return "Invalid numeric input";
      case 121:  // a query that got no answer within the time limit
        return "Network path not responding";
      default:
        return "I/O error " + std::to_string(code);
    }
  }

 private:
  std::uint32_t code_;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// Raised by the tree view control, e.g. "Invalid index".
class ETreeViewError : public Exception {
 public:
  using Exception::Exception;
};

// Raised by the list view control for a bad row or column index.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// A stored form description that cannot be read.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace dv
