// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
/* The simulated modules as a loadable driver library (libkapmod.so, libvoltan.so and
 * libticklib.so are three names of one file, so that the three modules share one
 * simulated measuring system). Besides the driver interface it exports one function of its
 * own, for tests and demonstrations; the program never calls it.
 *
 * Without a call to KestromSimConfigure the library runs scenario $KESTROM_SIM_SCENARIO
 * (default "normal") on real time, with its claims in the user's runtime directory. */
#ifndef KESTROM_SIM_DRIVER_CONFIG_H
#define KESTROM_SIM_DRIVER_CONFIG_H

#include "drivers/kestrom_driver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the simulated system afresh: scenario by name, claims kept in lockDirectory (NULL
 * or "": in this process only), virtual time when virtualTime is nonzero (time then moves
 * only with readings and delays). Returns 0 for an unknown scenario (nothing changes),
 * 1 otherwise. */
KESTROM_DRIVER_EXPORT int KestromSimConfigure(const char* scenario, const char* lockDirectory,
                                              int virtualTime);
typedef int (*KestromSimConfigureFunction)(const char* scenario, const char* lockDirectory,
                                           int virtualTime);

#ifdef __cplusplus
}
#endif

#endif /* KESTROM_SIM_DRIVER_CONFIG_H */
