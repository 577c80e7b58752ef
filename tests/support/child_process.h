// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A second process for tests of what other programs see (claims, locks): fork a child,
// hand-shake with it over pipes, collect its exit status.

#include <sys/wait.h>
#include <unistd.h>

// Runs child in a forked process; it talks to the parent over the pipe ends it captures.
// Returns the child's process id (the parent must WaitFor it).
template <typename F>
pid_t Fork(F child) {
  const pid_t pid = fork();
  if (pid == 0) {
    int status = 1;
    try {
      status = child();
    } catch (...) {
    }
    _exit(status);  // no test framework clean-up in the child
  }
  return pid;
}

// The child's exit status; -1 when it did not exit normally.
inline int WaitFor(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One byte through a pipe: the simplest hand-shake between two processes.
inline bool SendByte(int fd) {
  const char c = 'x';
  return write(fd, &c, 1) == 1;
}
inline bool ReceiveByte(int fd) {
  char c = 0;
  return read(fd, &c, 1) == 1;
}
