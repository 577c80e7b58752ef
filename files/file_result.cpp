// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/file_result.h"

#include <cstring>

std::string FileResult::Message() const {
  const std::string name = "\"" + File.filename().string() + "\"";
  switch (Status) {
    case Code::Ok:
      return {};
    // The full-disk text stands alone, without file name or Reason.
    case Code::FullDisk:
      return FullDiskMessage;
    case Code::CannotWrite:
    case Code::Refused:
      return "Cannot write " + name + ": " + Reason + ".";
    case Code::CannotRead:
    case Code::Damaged:
      return "Cannot read " + name + ": " + Reason + ".";
  }
  // Reached only if Status holds a value outside the enumeration.
  return Reason;
}

FileResult FileResult::FromErrno(Code code, std::filesystem::path file, int error) {
  // The number is kept beside its text, so a caller can test for one error, such as EPIPE, without
  // comparing messages.
  return {code, std::move(file), std::strerror(error), error};
}
