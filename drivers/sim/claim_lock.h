// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A claim on a module that every process of the user sees: a lock file holding the owner
// text, locked with an open-file-description lock (fcntl F_OFD_SETLK) while the claim is
// held. The kernel drops the lock when its holder closes the file or dies, so a file left
// behind by a crashed program counts as free. Two TClaimLock objects on the same file
// exclude each other even inside one process.
// Not thread-safe; the calls never block for long (a few milliseconds at most, when another
// process is just taking the claim).

#include <filesystem>
#include <string>
#include <string_view>

class TClaimLock {
 public:
  // file: the lock file, created (mode 0600) when first claimed; its directory must exist.
  // An empty path keeps the claim inside this object only.
  explicit TClaimLock(std::filesystem::path file);
  ~TClaimLock();  // gives up a claim still held
  TClaimLock(const TClaimLock&) = delete;
  TClaimLock& operator=(const TClaimLock&) = delete;

  // A non-empty owner (cut to 255 characters) takes the claim when nobody else holds it
  // (when another holds it, nothing changes) or renames a claim this object holds. The empty
  // text gives up this object's claim; it cannot free another holder's claim.
  void Claim(std::string_view owner);
  // The owner text of whoever holds the claim, this object included; "" when free.
  std::string Owner();
  bool Held() const { return HeldHere; }
  // Why the lock file could not be used the last time ("" when it could). The claim then
  // falls back to this object only.
  const std::string& Problem() const { return LastProblem; }

 private:
  void Release();

  std::filesystem::path File;
  int Fd = -1;
  bool HeldHere = false;
  std::string OwnText;
  std::string LastProblem;
};

// Where the simulated modules keep their lock files: $XDG_RUNTIME_DIR/kestrom when that
// variable names an existing absolute directory, else /tmp/kestrom-<uid>.
std::filesystem::path DefaultLockDirectory();
// Creates the directory (mode 0700) if needed and checks that it is a real directory owned
// by this user and closed to everybody else. Returns "" when usable, else the reason.
std::string PrepareLockDirectory(const std::filesystem::path& directory);
