// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Where kestrom-export writes: the output named on its command line, as a script names it.
// A regular file, a link to one, or a name that is not there yet is written through the
// safe writer (replaced whole or not at all). Anything else that is there is written into
// as it stands and never replaced: a named pipe, a device node (/dev/null), and standard
// output under each of its names (/dev/stdout, /dev/fd/1, /proc/self/fd/1, a link to one
// of them), which is the descriptor the program was given. Never removes or renames
// anything. Blocks while a write waits for its reader (a pipe) or its device.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "files/file_result.h"
#include "files/free_space.h"  // CheckOutputFolder

enum class OutputKind {
  File,        // a regular file, a link to one, or nothing yet: the safe writer's
  Descriptor,  // one of this process's open descriptors: written to as it is
  Stream,      // there, and neither a regular file nor a folder: opened and written into
  Folder,      // a folder: nothing can be written
};

struct OutputTarget {
  OutputKind Kind = OutputKind::File;
  int Descriptor = -1;  // Kind::Descriptor: the descriptor
};

// What `output` stands for; "-" is standard output. Reads the file system only.
OutputTarget FindOutputTarget(const std::filesystem::path& output);

// The descriptor of this process that `path` names through the system's folder of its own
// descriptors (/proc/self/fd, /dev/fd, /proc/thread-self/fd; /dev/stdout is a link there),
// following links on the way; -1 when it names none.
int OwnDescriptorOf(const std::filesystem::path& path);

// Writes all of `bytes` to the open descriptor `fd` (writes cut short are continued).
// Failures: CannotWrite naming `name` with the strerror text; a reader that has gone away
// (a pipe closed early, as by `head`) is EPIPE in SystemError.
FileResult WriteToDescriptor(int fd, std::span<const std::uint8_t> bytes,
                             const std::filesystem::path& name);

// Opens `output` (a named pipe, a device) for writing, without creating, truncating or
// replacing it, and writes all of `bytes` into it; waits for a pipe's reader to open it.
// Failures as WriteToDescriptor; something that has become a regular file meanwhile is
// refused untouched.
FileResult WriteIntoStream(const std::filesystem::path& output,
                           std::span<const std::uint8_t> bytes);

// What of the program's own `file` is, judged by its first bytes whatever its name: "an
// experiment file" (the stream's first object), "an event marks file" (the first line of
// the marks format, any version); empty for anything else or nothing there.
std::string_view OwnFileKind(const std::filesystem::path& file);
