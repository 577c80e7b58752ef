// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
//
// Whether a display can be opened before Qt starts: which display servers are asked for
// each environment, in which order, and what the answer is; and the real probes against a
// socket that listens and against display servers that are not there.

#include "startup/display_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

struct DisplayCase {
  const char* Name;
  DisplayEnvironment Environment;
  bool WaylandAnswers;
  bool XAnswers;
  const char* Asked;  // the probes asked, in order: "w" Wayland, "x" X
  bool CanOpen;
  friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.Name; }
};

class DisplayCheckTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheckTest, AsksThePlatformsQtWouldTry) {
  const DisplayCase& c = GetParam();
  std::string asked;
  const DisplayProbes probes{[&] {
                               asked += 'w';
                               return c.WaylandAnswers;
                             },
                             [&] {
                               asked += 'x';
                               return c.XAnswers;
                             }};
  EXPECT_EQ(CanOpenDisplay(c.Environment, probes), c.CanOpen);
  EXPECT_EQ(asked, c.Asked);
}

DisplayEnvironment Env(const char* platform, bool waylandDisplay, const char* session = "") {
  return DisplayEnvironment{platform, waylandDisplay, session};
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheckTest,
    ::testing::Values(
        // Nothing set: Qt tries X alone, and there is no X server to reach.
        DisplayCase{"NothingSet", Env("", false), false, false, "x", false},
        DisplayCase{"XServer", Env("", false), false, true, "x", true},
        // A compositor that is not asked for: Qt would not try it.
        DisplayCase{"CompositorNotNamed", Env("", false), true, false, "x", false},
        DisplayCase{"WaylandSession", Env("", true), true, false, "w", true},
        DisplayCase{"WaylandSessionByType", Env("", false, "wayland"), true, false, "w", true},
        // An unreachable compositor: X is Qt's fallback.
        DisplayCase{"WaylandFallsBackToX", Env("", true), false, true, "wx", true},
        DisplayCase{"NeitherAnswers", Env("", true), false, false, "wx", false},
        DisplayCase{"X11Session", Env("", false, "x11"), true, false, "x", false},
        // QT_QPA_PLATFORM decides which are tried, with their arguments and in its order.
        DisplayCase{"NamedXcb", Env("xcb", true), true, false, "x", false},
        DisplayCase{"NamedWayland", Env("wayland", false), true, true, "w", true},
        DisplayCase{"NamedWaylandEgl", Env("wayland-egl", false), false, true, "w", false},
        DisplayCase{"NamedList", Env("xcb;wayland", true), true, false, "xw", true},
        DisplayCase{"NamedWithArguments", Env("xcb:nograb", false), false, true, "x", true},
        DisplayCase{"EachAskedOnce", Env("wayland;wayland-egl;xcb", true), false, false, "wx",
                    false},
        // Platforms without a display server are Qt's to judge.
        DisplayCase{"Offscreen", Env("offscreen", false), false, false, "", true},
        DisplayCase{"OffscreenAfterX", Env("xcb;offscreen", false), false, false, "x", true},
        DisplayCase{"EmptyEntries", Env(";;", false), false, true, "x", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Sets an environment variable for the test's time, or removes it for nullptr.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const char* value) : Name(name) {
    if (const char* old = std::getenv(name)) Old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~TScopedEnv() {
    if (Old) {
      ::setenv(Name, Old->c_str(), 1);
    } else {
      ::unsetenv(Name);
    }
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* Name;
  std::optional<std::string> Old;
};

// A Unix socket that listens as a compositor's does; connecting needs nothing more.
int ListeningSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0) {
    ADD_FAILURE() << "cannot listen on " << path << ": " << std::strerror(errno);
  }
  return fd;
}

TEST(SystemDisplayProbesTest, ReachTheCompositorSocketOfWaylandDisplay) {
  TTempDir dir;
  const TScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().c_str());
  const TScopedEnv socket("WAYLAND_SOCKET", nullptr);
  const DisplayProbes probes = SystemDisplayProbes();
  {
    const TScopedEnv name("WAYLAND_DISPLAY", "kestrom-test-0");
    EXPECT_FALSE(probes.Wayland()) << "no socket yet";
    const int fd = ListeningSocket((dir / "kestrom-test-0").string());
    EXPECT_TRUE(probes.Wayland());
    ::close(fd);
  }
  {
    // Without WAYLAND_DISPLAY the default name is tried, as Qt does.
    const TScopedEnv name("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(probes.Wayland());
    const int fd = ListeningSocket((dir / "wayland-0").string());
    EXPECT_TRUE(probes.Wayland());
    ::close(fd);
  }
  // A socket handed over is left for Qt, untouched.
  const TScopedEnv name("WAYLAND_DISPLAY", "kestrom-test-missing");
  const TScopedEnv handed("WAYLAND_SOCKET", "63");
  EXPECT_TRUE(probes.Wayland());
}

TEST(SystemDisplayProbesTest, NoXServerWithoutOrBehindDisplay) {
  const DisplayProbes probes = SystemDisplayProbes();
  {
    const TScopedEnv display("DISPLAY", nullptr);
    EXPECT_FALSE(probes.X());
  }
  // A display number that no X server has: no socket of that number in /tmp/.X11-unix.
  int number = 4000;
  while (::access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0) ++number;
  const std::string unused = ":" + std::to_string(number);
  const TScopedEnv display("DISPLAY", unused.c_str());
  EXPECT_FALSE(probes.X()) << unused;
}

TEST(SystemDisplayProbesTest, TheProcessEnvironment) {
  const TScopedEnv platform("QT_QPA_PLATFORM", "xcb;wayland");
  const TScopedEnv session("XDG_SESSION_TYPE", nullptr);
  {
    const TScopedEnv name("WAYLAND_DISPLAY", nullptr);
    const DisplayEnvironment e = ProcessDisplayEnvironment();
    EXPECT_EQ(e.QtPlatform, "xcb;wayland");
    EXPECT_FALSE(e.WaylandDisplay);
    EXPECT_EQ(e.SessionType, "");
  }
  const TScopedEnv name("WAYLAND_DISPLAY", "wayland-1");
  EXPECT_TRUE(ProcessDisplayEnvironment().WaylandDisplay);
}

}  // namespace
