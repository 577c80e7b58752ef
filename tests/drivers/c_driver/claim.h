// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
/* The reservation of a module, shared by kapmod.c and voltan.c (each includes it and keeps
 * its own copy of the state below).
 *
 * A reservation is a write lock (fcntl) on a file of its own, "<name>.claim", which holds
 * the owner's name. Every process on the machine that looks in the same directory sees it,
 * and the system drops the lock when the holding process ends, however it ends. The
 * directory is KESTROM_C_DRIVER_LOCKS, else XDG_RUNTIME_DIR, else /tmp (a laboratory's own
 * driver would use one fixed directory that every user's processes see, such as /run/lock;
 * the tests give each program a directory of its own).
 */
#ifndef C_DRIVER_CLAIM_H
#define C_DRIVER_CLAIM_H

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include "kestrom_driver.h"

struct claim {
  const char* name; /* "kapmod" or "voltan" */
  int fd;           /* open and locked while this process holds the module; else -1 */
  pid_t pid;        /* the process that took the lock (a forked child does not hold it) */
  char owner[KESTROM_DRIVER_TEXT_SIZE];
};

static void claim_path(const struct claim* c, char* path, size_t size) {
  const char* dir = getenv("KESTROM_C_DRIVER_LOCKS");
  if (dir == NULL || dir[0] == '\0') dir = getenv("XDG_RUNTIME_DIR");
  if (dir == NULL || dir[0] == '\0') dir = "/tmp";
  snprintf(path, size, "%s/kestrom-c-driver-%s.claim", dir, c->name);
}

static int claim_held(const struct claim* c) { return c->fd >= 0 && c->pid == getpid(); }

static void copy_text(char* out, const char* text) {
  strncpy(out, text, KESTROM_DRIVER_TEXT_MAX);
  out[KESTROM_DRIVER_TEXT_MAX] = '\0';
}

static void claim_release(struct claim* c) {
  if (claim_held(c)) {
    if (ftruncate(c->fd, 0) != 0) { /* the closing below frees the module anyway */
    }
    close(c->fd); /* drops the lock */
  }
  c->fd = -1;
  c->owner[0] = '\0';
}

/* owner "" frees the module if this process holds it; another process's reservation is
 * left as it is, whatever the owner named. */
static void claim_set(struct claim* c, const char* owner) {
  char path[4096];
  struct flock lock;
  int fd;
  size_t length;
  if (owner == NULL || owner[0] == '\0') {
    claim_release(c);
    return;
  }
  if (!claim_held(c)) {
    c->fd = -1;
    claim_path(c, path, sizeof path);
    fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) != 0) { /* held by another process */
      close(fd);
      return;
    }
    c->fd = fd;
    c->pid = getpid();
  }
  copy_text(c->owner, owner);
  length = strlen(c->owner);
  if (ftruncate(c->fd, 0) != 0 || pwrite(c->fd, c->owner, length, 0) != (ssize_t)length) {
    /* the lock alone still reserves the module */
  }
}

static void claim_owner(const struct claim* c, char text[KESTROM_DRIVER_TEXT_SIZE]) {
  char path[4096];
  struct flock lock;
  ssize_t n;
  int fd;
  if (claim_held(c)) {
    copy_text(text, c->owner);
    return;
  }
  text[0] = '\0';
  claim_path(c, path, sizeof path);
  fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return; /* never claimed */
  memset(&lock, 0, sizeof lock);
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) {
    n = pread(fd, text, KESTROM_DRIVER_TEXT_MAX, 0);
    text[n > 0 ? n : 0] = '\0';
    /* Locked, but the name not written yet: held all the same. */
    if (text[0] == '\0') copy_text(text, "another program");
  }
  close(fd); /* this process holds no lock on the file that closing could drop */
}

#endif
