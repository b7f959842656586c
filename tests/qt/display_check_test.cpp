// Before Qt starts: with no display to open, the program says so in one line
// instead of letting Qt abort.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>

#include "platform/qt/QtDisplay.h"

namespace dv::test {
namespace {

// Sets the display variables for a scope and puts the old values back.
class DisplayEnvironment {
 public:
  // Saves and clears all three variables before setting the given ones, so a case sees nothing of
  // the machine's own display. With an empty map none of the three is set.
  explicit DisplayEnvironment(const std::map<std::string, std::string>& values) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      // A variable that was not set gets no entry in saved_, which is how the destructor knows to
      // leave it unset. The value is copied into the map before unsetenv can make the pointer
      // stale.
      if (const char* old = getenv(name)) saved_[name] = old;
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  ~DisplayEnvironment() {
    // Clearing first removes what the case set but the old environment did not have.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  DisplayEnvironment(const DisplayEnvironment&) = delete;
  DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

 private:
  std::map<std::string, std::string> saved_;
};

// An X server stand-in: something listening where display "localhost:N" is.
class Listener {
 public:
  Listener() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Takes the first display number from 500 to 599 whose port is free: 500 means port 6500. If
    // none can be bound, number_ stays -1 and Ok() is false.
    for (int n = 500; n < 600 && number_ < 0; ++n) {
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
      if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(fd_, 1) == 0)
        number_ = n;
    }
  }
  ~Listener() { close(fd_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  std::string Display() const { return "localhost:" + std::to_string(number_) + ".0"; }
  bool Ok() const { return number_ >= 0; }

 private:
  int fd_;
  int number_ = -1;
};

const std::string kAdvice = "dirview: cannot open a display (set DISPLAY, or run under xvfb-run)";

TEST(DisplayCheck, NamesTheMissingDisplayOrLetsQtStart) {
  struct Case {
    std::map<std::string, std::string> env;
    bool missing;
  };
  const Case cases[] = {
      {{}, true},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, false},
      {{{"QT_QPA_PLATFORM", "minimal"}}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
      {{{"DISPLAY", ":54321"}}, true},  // no server there
      {{{"QT_QPA_PLATFORM", "xcb"}}, true},
      {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":54321.0"}}, true},
      {{{"QT_QPA_PLATFORM", "wayland;offscreen"}}, false},
      {{{"QT_QPA_PLATFORM", "wayland"}}, true},
      {{{"DISPLAY", "garbage"}}, true},
  };
  for (const Case& c : cases) {
    DisplayEnvironment env(c.env);
    const std::optional<std::string> missing = MissingDisplay();
    EXPECT_EQ(missing.has_value(), c.missing) << testing::PrintToString(c.env);
    // value_or makes this hold for a case without a message, so one line checks the exact wording
    // wherever there is one.
    EXPECT_EQ(missing.value_or(kAdvice), kAdvice);
  }
}

TEST(DisplayCheck, AServerThatAnswersIsADisplay) {
  Listener server;
  ASSERT_TRUE(server.Ok());
  // The listener neither accepts nor sends anything, so a completed connection has to be enough
  // for the check.
  EXPECT_TRUE(XDisplayReachable(server.Display()));
  DisplayEnvironment env({{"DISPLAY", server.Display()}});
  EXPECT_EQ(MissingDisplay(), std::nullopt);
}

}  // namespace
}  // namespace dv::test
