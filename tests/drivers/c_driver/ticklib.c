// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
/* libticklib.so of the tests' own driver set: the system's monotonic clock in milliseconds,
 * counted from when the library was first asked, as a signed 32-bit counter that wraps.
 * Written from drivers/README.md alone. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <time.h>

#include "kestrom_driver.h"

static int started = 0;
static struct timespec start;

uint32_t TicklibAbiVersion(void) { return KESTROM_DRIVER_ABI_VERSION; }

int TicklibReady(void) { return 1; }

void TicklibInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  static const char info[] = "C test timer, 1 ms";
  unsigned i;
  for (i = 0; i < sizeof info; ++i) text[i] = info[i];
}

int32_t TicklibTime(void) {
  struct timespec now;
  int64_t ms;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (!started) {
    start = now;
    started = 1;
  }
  ms = (int64_t)(now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
  /* Wraps like a signed 32-bit counter, as the program allows. */
  return (int32_t)(uint32_t)(uint64_t)ms;
}

void TicklibDelay(double milliseconds) {
  struct timespec wait;
  if (!(milliseconds > 0)) return; /* 0, negative and NaN return at once */
  if (milliseconds > 1e9) milliseconds = 1e9;
  wait.tv_sec = (time_t)(milliseconds / 1000.0);
  wait.tv_nsec = (long)(fmod(milliseconds, 1000.0) * 1e6); /* fractions count */
  if (wait.tv_nsec > 999999999L) wait.tv_nsec = 999999999L;
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}
