// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Running kestrom-export as a separate program, as the user runs it, for the tests of
// tests/export: its exit status and what it wrote to standard output and error, in a /dev
// of its own for root; the fixture of an experiment saved in the test's folder; a pipe with
// both ends in the test; the printed page read back in grey.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/text_export.h"
#include "tests/files/file_test_support.h"
#include "units/axis_range.h"

extern char** environ;

namespace exporttest {

using filetest::Bytes;
using filetest::ReadAll;
using filetest::ReadText;
using filetest::TTempDir;
namespace fs = std::filesystem;

struct ExportRun {
  int Status = -1;  // exit status
  std::string Out;
  std::string Err;
};

// The environment of the exporter: the test's own, without any display, which the
// exporter never needs.
inline std::vector<std::string> EnvironmentWithoutDisplay() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
        entry.starts_with("QT_QPA_PLATFORM="))
      continue;
    env.emplace_back(entry);
  }
  return env;
}

inline bool AsRoot() { return ::geteuid() == 0; }

// A /dev of the tests' own, for root: a fault that replaced /dev/null or /dev/stdout there
// would replace the machine's. The devices and links it holds, and nothing else.
struct PrivateDevEntry {
  const char* Name;
  unsigned Major = 0, Minor = 0;  // a character device, unless Link is given
  const char* Link = nullptr;
};
inline const PrivateDevEntry PrivateDev[] = {{"null", 1, 3},
                                             {"zero", 1, 5},
                                             {"full", 1, 7},
                                             {"urandom", 1, 9},
                                             {"fd", 0, 0, "/proc/self/fd"},
                                             {"stdin", 0, 0, "/proc/self/fd/0"},
                                             {"stdout", 0, 0, "/proc/self/fd/1"},
                                             {"stderr", 0, 0, "/proc/self/fd/2"}};

// In a child process of the test: a mount namespace of its own with a fresh /dev.
inline bool MakePrivateDev() {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount("kestrom-test-dev", "/dev", "tmpfs", MS_NOSUID, "mode=0755") != 0) return false;
  for (const PrivateDevEntry& e : PrivateDev) {
    const std::string path = std::string("/dev/") + e.Name;
    const bool made = e.Link
                          ? ::symlink(e.Link, path.c_str()) == 0
                          : ::mknod(path.c_str(), S_IFCHR | 0666, makedev(e.Major, e.Minor)) == 0;
    if (!made) return false;
  }
  return true;
}

// The private /dev holds what MakePrivateDev put there, each entry as it was.
inline bool PrivateDevIntact() {
  std::error_code ec;
  std::size_t count = 0;
  for (auto it = fs::directory_iterator("/dev", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    ++count;
  }
  if (ec || count != std::size(PrivateDev)) return false;
  for (const PrivateDevEntry& e : PrivateDev) {
    const std::string path = std::string("/dev/") + e.Name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (e.Link) {
      if (!S_ISLNK(info.st_mode) || fs::read_symlink(path, ec) != e.Link) return false;
    } else if (!S_ISCHR(info.st_mode) || info.st_rdev != makedev(e.Major, e.Minor)) {
      return false;
    }
  }
  return true;
}

// Whether root can have a private /dev here (tried once). Without it, the tests that name
// the machine's devices are skipped for root.
inline bool PrivateDevPossible() {
  static const bool possible = [] {
    const pid_t pid = ::fork();
    if (pid == 0) _exit(MakePrivateDev() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return possible;
}

// Exit statuses of the child that runs a program in the private /dev, beyond any the
// programs use.
inline constexpr int CannotStartStatus = 250;
inline constexpr int SignalledStatus = 251;
inline constexpr int DevChangedStatus = 252;
inline constexpr int NoPrivateDevStatus = 253;

// Runs `program` with its standard output and error in the files given (standard output
// on the descriptor `outFd` instead, when it is one), in the directory `cwd` (the test's own
// when empty), without a display; as root in a /dev of its own, which must be as it was
// when the program ends. The exit status; -1 when a signal ended the program.
inline int Spawn(const char* program, std::vector<std::string> args, const fs::path& out,
                 const fs::path& err, const fs::path& cwd, int outFd = -1) {
  const bool isolated = AsRoot() && PrivateDevPossible();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto run = [&]() -> int {
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data()) != 0) {
      return CannotStartStatus;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : SignalledStatus;
  };
  int status = 0;
  if (isolated) {
    const pid_t runner = ::fork();
    if (runner == 0) {
      if (!MakePrivateDev()) _exit(NoPrivateDevStatus);
      const int ran = run();
      _exit(PrivateDevIntact() ? ran : DevChangedStatus);
    }
    int runnerStatus = 0;
    ::waitpid(runner, &runnerStatus, 0);
    status = WIFEXITED(runnerStatus) ? WEXITSTATUS(runnerStatus) : NoPrivateDevStatus;
  } else {
    status = run();
  }
  posix_spawn_file_actions_destroy(&actions);
  if (status == CannotStartStatus) ADD_FAILURE() << "cannot start " << program;
  if (status == NoPrivateDevStatus) ADD_FAILURE() << "no /dev of its own for " << program;
  if (status == DevChangedStatus) ADD_FAILURE() << program << " changed /dev";
  return status == SignalledStatus || status >= CannotStartStatus ? -1 : status;
}

// For root, a test that names the machine's devices runs only where Spawn gives them a /dev
// of their own.
#define SKIP_UNLESS_DEV_IS_SAFE()                                               \
  if (AsRoot() && !PrivateDevPossible()) {                                      \
    GTEST_SKIP() << "root without a mount namespace of its own: the machine's " \
                    "/dev is not put at risk";                                  \
  }

// Runs the exporter with its standard output and error in files of `dir` (or standard
// output into `stdoutFile`), in the directory `cwd` (the test's own when empty).
inline ExportRun RunExport(const TTempDir& dir, std::vector<std::string> args,
                           const fs::path& stdoutFile = {}, const fs::path& cwd = {}) {
  const fs::path out = stdoutFile.empty() ? dir / "stdout.log" : stdoutFile;
  const fs::path err = dir / "stderr.log";
  ExportRun run;
  run.Status = Spawn(KESTROM_EXPORT_PROGRAM, std::move(args), out, err, cwd);
  if (stdoutFile.empty()) {
    run.Out = ReadText(out);
    fs::remove(out);
  }
  run.Err = ReadText(err);
  fs::remove(err);
  return run;
}

class KestromExport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(KESTROM_EXPORT_PROGRAM)) GTEST_SKIP() << "kestrom-export is not built";
    Data.Add(TDataPoint(12.3, 4567));
    Data.Add(TDataPoint(90, -250));
    Method = DefaultMethodRecord();
    Method.NameText.Set("Export test");
  }

  // The experiment as a file in the test's directory.
  std::string Save(const char* name, const MethodRecord& method) {
    TFixedFreeSpace plenty(1u << 30);
    EXPECT_TRUE(SaveExperimentFile(Dir / name, Data, method, plenty));
    return (Dir / name).string();
  }

  std::string Expected(const MethodRecord& method, const char* timeMin, const char* timeMax,
                       const char* capMin, const char* capMax) {
    AxisRange t, c;
    EXPECT_TRUE(ParseTimeText(t, MakeAxisTexts(timeMin, timeMax)));
    EXPECT_TRUE(ParseCapacitanceText(c, MakeAxisTexts(capMin, capMax)));
    return ExportTextBytes(Data, method, t, c);
  }

  TTempDir Dir;
  DataCollection Data;
  MethodRecord Method;
};

// A page rendered in grey at 300 dpi without smoothing, from pdftoppm's PGM file.
struct GreyPage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  bool Dark(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)] < 128;
  }
  // The first dark column of row y, or -1.
  int FirstDark(int y) const {
    for (int x = 0; x < Width; ++x)
      if (Dark(x, y)) return x;
    return -1;
  }
};

// A binary PGM file ("P5", as pdftoppm -gray and ImageMagick's convert write it).
inline GreyPage ReadGreyPage(const fs::path& pgm) {
  const Bytes bytes = ReadAll(pgm);
  GreyPage page;
  // "P5", width, height and 255, each after white space, one white space, the pixels.
  std::size_t at = 2;
  const auto field = [&] {
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    int value = 0;
    while (at < bytes.size() && std::isdigit(bytes[at])) value = value * 10 + (bytes[at++] - '0');
    return value;
  };
  page.Width = field();
  page.Height = field();
  EXPECT_EQ(field(), 255);
  ++at;
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5' || at > bytes.size()) {
    ADD_FAILURE() << "not a grey page";
    return {};
  }
  page.Pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  EXPECT_EQ(page.Pixels.size(),
            static_cast<std::size_t>(page.Width) * static_cast<std::size_t>(page.Height));
  return page;
}

class KestromExportPdf : public KestromExport {
 protected:
  void SetUp() override {
    KestromExport::SetUp();
    if (IsSkipped()) return;
#ifndef KESTROM_EXPORT_PDF
    GTEST_SKIP() << "kestrom-export is built without PDF output (no user interface)";
#endif
    for (const char* tool : {PDFINFO_PROGRAM, PDFTOTEXT_PROGRAM, PDFTOPPM_PROGRAM})
      ASSERT_TRUE(fs::exists(tool)) << tool << " missing: scripts/setup.sh installs poppler-utils";
  }

  std::string Tool(const char* program, std::vector<std::string> args) {
    const fs::path out = Dir / "tool.out";
    EXPECT_EQ(Spawn(program, std::move(args), out, Dir / "tool.err", {}), 0) << program;
    const std::string text = ReadText(out);
    fs::remove(out);
    return text;
  }

  GreyPage Render(const fs::path& pdf) {
    const fs::path prefix = Dir / "page";
    Tool(PDFTOPPM_PROGRAM, {"-r", "300", "-gray", "-aa", "no", "-aaVector", "no", "-singlefile",
                            pdf.string(), prefix.string()});
    return ReadGreyPage(prefix.string() + ".pgm");
  }
};

class KestromExportMarks : public KestromExport {
 protected:
  void SetUp() override {
    KestromExport::SetUp();
    if (IsSkipped()) return;
    EventMark a;
    a.Time = WriteReal6(12.5);
    a.PointIndex = 0;
    a.Text = "protein added";
    EventMark b;
    b.Time = WriteReal6(90.5);
    b.PointIndex = 1;
    b.Text = "K\xE4lte";
    Marks = {a, b};
  }
  std::string SaveWithMarks() {
    TFixedFreeSpace plenty(1u << 30);
    EXPECT_TRUE(SaveExperimentWithMarks(Dir / "run.frm", Data, Method, Marks, plenty));
    return (Dir / "run.frm").string();
  }
  std::vector<EventMark> Marks;
};

// A pipe with both ends in the test; the reading end is non-blocking.
struct TestPipe {
  TestPipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    Read = ends[0];
    Write = ends[1];
    ::fcntl(Read, F_SETFL, O_NONBLOCK);
  }
  ~TestPipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (Read >= 0) ::close(Read);
    Read = -1;
  }
  void CloseWrite() {
    if (Write >= 0) ::close(Write);
    Write = -1;
  }
  // What is in the pipe now.
  std::string Drain() const { return DrainDescriptor(Read); }
  static std::string DrainDescriptor(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return text;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  int Read = -1;
  int Write = -1;
};

}  // namespace exporttest
