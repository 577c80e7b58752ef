// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
/* libkapmod.so of the tests' own driver set: a capacitance converter that always answers,
 * written from drivers/README.md alone, to keep that document honest.
 *
 * Its readings are fixed, so that a test knows every point the program must record: each
 * reading is KAPMOD_READING after one conversion time, the zero reading is KAPMOD_ZERO, so a
 * point through the neutral calibration is 2345 - 12.5 = 2332.5 pF. Configurations 2 and 3
 * exist, 4 does not.
 */
#define _POSIX_C_SOURCE 200809L

#include <time.h>

#include "claim.h"
#include "kestrom_driver.h"

#define KAPMOD_READING 2345
#define KAPMOD_ZERO 12.5
#define CONVERSION_NS 200000L /* 0.2 ms */

static struct claim kapmod_claim = {"kapmod", -1, 0, ""};
static uint8_t electrodes = 2;
static int prepared = 0;

uint32_t KapmodAbiVersion(void) { return KESTROM_DRIVER_ABI_VERSION; }

int KapmodReady(void) { return 1; }

void KapmodInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  copy_text(text, "C test converter, 65 nF, configurations 2 and 3");
}

void KapmodClaim(const char* owner) { claim_set(&kapmod_claim, owner); }

void KapmodOwner(char text[KESTROM_DRIVER_TEXT_SIZE]) { claim_owner(&kapmod_claim, text); }

int KapmodHasElectrodes(uint8_t n) { return n == 2 || n == 3; }

void KapmodSetElectrodes(uint8_t n) {
  if (KapmodHasElectrodes(n)) electrodes = n;
}

void KapmodPrepare(void) { prepared = 1; }

void KapmodFinish(void) { prepared = 0; }

uint16_t KapmodRead(void) {
  struct timespec conversion = {0, CONVERSION_NS};
  nanosleep(&conversion, NULL);
  return KAPMOD_READING;
}

double KapmodZero(void) { return KAPMOD_ZERO; }
