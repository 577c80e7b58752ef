// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
/* libvoltan.so of the tests' own driver set: a voltage output module that keeps the levels
 * it is given. Written from drivers/README.md alone. */
#define _POSIX_C_SOURCE 200809L

#include "claim.h"
#include "kestrom_driver.h"

static struct claim voltan_claim = {"voltan", -1, 0, ""};
static double output_a = 0.0;
static double output_b = 0.0;

uint32_t VoltanAbiVersion(void) { return KESTROM_DRIVER_ABI_VERSION; }

int VoltanReady(void) { return 1; }

void VoltanInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  copy_text(text, "C test voltage module, two outputs");
}

void VoltanClaim(const char* owner) { claim_set(&voltan_claim, owner); }

void VoltanOwner(char text[KESTROM_DRIVER_TEXT_SIZE]) { claim_owner(&voltan_claim, text); }

void VoltanSetOutputA(double volts) { output_a = volts; }

void VoltanSetOutputB(double volts) { output_b = volts; }
