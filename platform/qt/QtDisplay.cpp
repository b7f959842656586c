/*
 * Finds out whether Qt could open a display by reading the environment and, for X, by connecting
 * to the server. MissingDisplay follows QT_QPA_PLATFORM if it is set and otherwise looks at
 * Wayland, then X; one usable choice is enough. The connections are closed at once, as nothing but
 * their success matters.
 */
#include "platform/qt/QtDisplay.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

namespace dv {
namespace {

constexpr const char* kAdvice =
    "dirview: cannot open a display (set DISPLAY, or run under xvfb-run)";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// An open socket, closed on every way out.
class Socket {
 public:
  Socket(int domain, int type) : fd_(::socket(domain, type | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Connects to a local socket, named in the file system or, with abstract set, in Linux's abstract
// namespace, where the name follows a zero byte. For the 17 characters of "/tmp/.X11-unix/X0" both
// forms take 18 bytes after the family: the path and its final zero, or the leading zero and the
// path.
bool ConnectUnix(const std::string& path, bool abstract) {
  Socket s(AF_UNIX, SOCK_STREAM);
  if (s.Fd() < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  // The name has to leave at least one byte of sun_path over, which the zeroed address keeps as
  // the terminator.
  if (path.size() + offset >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             path.size() + (abstract ? 0 : 1));
  return ::connect(s.Fd(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

bool ConnectTcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  for (addrinfo* a = found; a != nullptr && !ok; a = a->ai_next) {
    // A new socket for each address, since the family can differ; the last one is closed before
    // the next try.
    Socket s(a->ai_family, a->ai_socktype);
    ok = s.Fd() >= 0 && ::connect(s.Fd(), a->ai_addr, a->ai_addrlen) == 0;
  }
  ::freeaddrinfo(found);
  return ok;
}

bool PlatformUsable(std::string_view platform) {
  // "xcb:option=value" names the plugin before the colon.
  const std::string name(platform.substr(0, platform.find(':')));
  if (name == "xcb") return XDisplayReachable(Env("DISPLAY"));
  // For Wayland a set variable is enough; no connection is tried.
  if (name.starts_with("wayland")) return !Env("WAYLAND_DISPLAY").empty();
  return !name.empty();  // offscreen, minimal, vnc, eglfs ... need no display server
}

}  // namespace

bool XDisplayReachable(const std::string& display) {
  // The last colon separates the host, so colons within the host stay with it. ":99.0" gives an
  // empty host and, once the screen after the dot is cut off, the number 99.
  const auto colon = display.rfind(':');
  if (display.empty() || colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + number;
    return ConnectUnix(path, false) || ConnectUnix(path, true);
  }
  // X servers listen for TCP at 6000 plus the display number: "host:10.0" means port 6010.
  return ConnectTcp(host, 6000 + std::stoi(number));
}

std::optional<std::string> MissingDisplay() {
  const std::string chosen = Env("QT_QPA_PLATFORM");
  if (chosen.empty()) {
    if (!Env("WAYLAND_DISPLAY").empty()) return std::nullopt;
    if (!Env("DISPLAY").empty() && XDisplayReachable(Env("DISPLAY"))) return std::nullopt;
    return std::string(kAdvice);
  }
  // A list such as "wayland;xcb" is tried in order.
  std::stringstream candidates(chosen);
  std::string one;
  while (std::getline(candidates, one, ';'))
    if (PlatformUsable(one)) return std::nullopt;
  return std::string(kAdvice);
}

}  // namespace dv
