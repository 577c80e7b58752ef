// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Where the command-line export writes: the names of this process's own descriptors, what
// an output stands for, the program's own files judged by their bytes, and the folder of a
// new file.
#include "files/export_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Checks how an output path is sorted and guarded before an export writes to it. Each test makes
// the links, pipes and small files it needs and hands them to the functions under test, which
// answer with a descriptor number, an OutputKind, a kind in words or a FileResult. For "not one of
// ours" OwnDescriptorOf answers -1 and OwnFileKind an empty string. The last test changes the
// handling of SIGPIPE for the whole process while it writes, and then restores it.
struct DescriptorNameCase {
  const char* Name;
  std::string Path;  // "@" : a link in the test's directory to Target
  std::string Target;
  int Descriptor;
  friend void PrintTo(const DescriptorNameCase& c, std::ostream* os) { *os << c.Name; }
};

class OwnDescriptor : public ::testing::TestWithParam<DescriptorNameCase> {};

TEST_P(OwnDescriptor, IsFoundThroughEveryNameOfIt) {
  const DescriptorNameCase& c = GetParam();
  TTempDir dir;
  fs::path path = c.Path;
  if (c.Path == "@") {
    // A symbolic link stores its target as text, so the target need not exist. A relative one is
    // resolved from the link's folder: "out.txt" therefore points to the link itself, and
    // "../../dev/stdout" reaches /dev from a directory two levels below the root.
    fs::create_symlink(c.Target, dir / "out.txt");
    path = dir / "out.txt";
  }
  EXPECT_EQ(OwnDescriptorOf(path), c.Descriptor);
}

// Has the same form as a descriptor of this process but belongs to process 1, so the number in the
// path must be compared with the own process id; the 1 at its end alone proves nothing.
const std::string OtherProcess = "/proc/1/fd/1";

INSTANTIATE_TEST_SUITE_P(
    Names, OwnDescriptor,
    ::testing::Values(DescriptorNameCase{"DevStdout", "/dev/stdout", "", 1},
                      DescriptorNameCase{"DevStderr", "/dev/stderr", "", 2},
                      DescriptorNameCase{"DevFd0", "/dev/fd/0", "", 0},
                      DescriptorNameCase{"ProcSelf", "/proc/self/fd/1", "", 1},
                      DescriptorNameCase{"ThreadSelf", "/proc/thread-self/fd/2", "", 2},
                      DescriptorNameCase{"ProcSelfByNumber",
                                         "/proc/" + std::to_string(::getpid()) + "/fd/1", "", 1},
                      DescriptorNameCase{"LinkToProcSelf", "@", "/proc/self/fd/1", 1},
                      DescriptorNameCase{"LinkToDevStdout", "@", "/dev/stdout", 1},
                      DescriptorNameCase{"RelativeLinkToDevStdout", "@", "../../dev/stdout", 1},
                      DescriptorNameCase{"AnotherProcesssDescriptor", OtherProcess, "", -1},
                      DescriptorNameCase{"DevNull", "/dev/null", "", -1},
                      DescriptorNameCase{"AFile", "out.txt", "", -1},
                      // A link of the system's folder of processes that names no descriptor.
                      DescriptorNameCase{"LinkToTheProgram", "@", "/proc/self/exe", -1},
                      DescriptorNameCase{"DanglingLink", "@", "nowhere/out.txt", -1},
                      DescriptorNameCase{"LinkToItself", "@", "out.txt", -1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OutputTarget, TellsFilesFromWhatIsWrittenInto) {
  TTempDir dir;
  WriteAll(dir / "a.txt", {'x'});
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(FindOutputTarget(dir / "a.txt").Kind, OutputKind::File);
  // A name that does not exist yet counts as a file, since the export would create it.
  EXPECT_EQ(FindOutputTarget(dir / "new.txt").Kind, OutputKind::File);
  // Nobody reads this fifo, so a plain open for writing would wait without end; the kind must be
  // found without such an open.
  EXPECT_EQ(FindOutputTarget(dir / "fifo").Kind, OutputKind::Stream);
  EXPECT_EQ(FindOutputTarget("/dev/null").Kind, OutputKind::Stream);
  EXPECT_EQ(FindOutputTarget(dir.path()).Kind, OutputKind::Folder);
  const OutputTarget dash = FindOutputTarget("-");
  EXPECT_EQ(dash.Kind, OutputKind::Descriptor);
  EXPECT_EQ(dash.Descriptor, 1);
  fs::create_symlink(dir / "fifo", dir / "to-fifo");
  EXPECT_EQ(FindOutputTarget(dir / "to-fifo").Kind, OutputKind::Stream);
}

struct OwnKindCase {
  const char* Name;
  Bytes Content;
  // Empty when the content is not one of the program's own files.
  std::string Kind;
  friend void PrintTo(const OwnKindCase& c, std::ostream* os) { *os << c.Name; }
};

class OwnFile : public ::testing::TestWithParam<OwnKindCase> {};

// The file name is the same in each case, so the bytes alone decide.
TEST_P(OwnFile, IsJudgedByItsFirstBytes) {
  TTempDir dir;
  WriteAll(dir / "any.name", GetParam().Content);
  EXPECT_EQ(OwnFileKind(dir / "any.name"), GetParam().Kind);
}

// The two bytes 0x32 0x00 are enough for an experiment, a single 0x32 is not. Marks are recognised
// whatever version their first line gives, here 1 and 7. The text export starts with the word
// Kestrom too, so that word alone must not make a file one of the program's own.
INSTANTIATE_TEST_SUITE_P(
    Contents, OwnFile,
    ::testing::Values(OwnKindCase{"Experiment", Concat({Header(1), MethodItem()}),
                                  "an experiment file"},
                      OwnKindCase{"ExperimentCutShort", {0x32, 0x00}, "an experiment file"},
                      OwnKindCase{"MarksVersion1", Ascii("Kestrom event marks, version 1\n"),
                                  "an event marks file"},
                      OwnKindCase{"MarksVersion7", Ascii("Kestrom event marks, version 7\n"),
                                  "an event marks file"},
                      OwnKindCase{"TextExport", Ascii("Kestrom\r\nDate: \r\n"), ""},
                      OwnKindCase{"OneByte", {0x32}, ""}, OwnKindCase{"Empty", {}, ""},
                      OwnKindCase{"OtherBinary", {0x33, 0x00, 0x01}, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(NotOwnFile, NothingThereOrNoRegularFile) {
  TTempDir dir;
  EXPECT_EQ(OwnFileKind(dir / "none"), "");
  EXPECT_EQ(OwnFileKind("/dev/null"), "");
  EXPECT_EQ(OwnFileKind(dir.path()), "");
}

TEST(OutputFolder, AMissingOneIsNamed) {
  TTempDir dir;
  // Only the folder is judged: out.txt itself does not exist, and that is no failure.
  EXPECT_TRUE(CheckOutputFolder(dir / "out.txt"));
  const FileResult missing = CheckOutputFolder(dir / "gone" / "out.txt");
  EXPECT_EQ(missing.Status, FileResult::Code::CannotWrite);
  // File names the output that was asked for, while the reason names the folder that stands in its
  // way.
  EXPECT_EQ(missing.File, dir / "gone" / "out.txt");
  EXPECT_EQ(missing.Reason,
            "the folder " + (dir / "gone").string() + ": No such file or directory");
  // Here the parent exists but is a regular file, so the system's text is the one for ENOTDIR
  // instead of ENOENT.
  WriteAll(dir / "plain", {'x'});
  EXPECT_EQ(CheckOutputFolder(dir / "plain" / "out.txt").Reason,
            "the folder " + (dir / "plain").string() + ": Not a directory");
}

// With the reading end closed before the write, the system raises SIGPIPE, whose default action
// ends the process. Only when the signal is ignored does the write return with EPIPE, which the
// result must carry in SystemError.
TEST(StreamOutput, AReaderThatWentAwayIsABrokenPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const Bytes bytes(100, 'x');
  // The test program must not end by the signal either.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // Keeps the former handling, put back directly after the write so that later tests in this
  // process run with it.
  struct sigaction before {};
  ::sigaction(SIGPIPE, &ignore, &before);
  const FileResult r = WriteToDescriptor(ends[1], bytes, "standard output");
  ::sigaction(SIGPIPE, &before, nullptr);
  ::close(ends[1]);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.SystemError, EPIPE);
  // A descriptor has no path, so the label passed to the call stands in the result as its file.
  EXPECT_EQ(r.File, "standard output");
}

}  // namespace
