// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The outcome of reading or writing one file, in the form the window shows it: which file
// and why. Every reader and writer of this folder returns one; none of them shows anything.

#include <filesystem>
#include <string>

struct FileResult {
  enum class Code {
    Ok,
    FullDisk,     // the free-space check refused the write; nothing was touched
    CannotWrite,  // creating, writing, flushing or renaming failed; the old file survives
    CannotRead,   // the file could not be opened or read
    Damaged,      // the file was read but refused whole; Reason names what is wrong
    Refused,      // the data in memory cannot be stored in this format; nothing was touched
  };

  Code Status = Code::Ok;
  std::filesystem::path File;  // the file as the caller named it
  std::string Reason;          // strerror text or what is wrong; empty when Ok
  int SystemError = 0;         // the errno behind Reason, 0 when there is none

  bool Ok() const { return Status == Code::Ok; }
  explicit operator bool() const { return Ok(); }

  // The text of a message box: "Cannot write. Full disk." for FullDisk, otherwise the
  // file's name and the reason, for example
  //   Cannot write "run1.frm": Permission denied.
  //   Cannot read "run1.frm": the file is cut short, in point 3 of 4.
  std::string Message() const;

  static FileResult Success(std::filesystem::path file) {
    return {Code::Ok, std::move(file), {}, 0};
  }
  static FileResult Failure(Code code, std::filesystem::path file, std::string reason) {
    return {code, std::move(file), std::move(reason), 0};
  }
  // Reason becomes the strerror text of `error`.
  static FileResult FromErrno(Code code, std::filesystem::path file, int error);
};

// The window's text for a write refused by the free-space check.
inline constexpr const char* FullDiskMessage = "Cannot write. Full disk.";
