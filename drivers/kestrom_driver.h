// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
/* The C interface of the module driver libraries.
 *
 * Installed as <prefix>/include/kestrom/kestrom_driver.h; include it as "kestrom_driver.h"
 * with -I<prefix>/include/kestrom. Written in C99; a library built with -std=c99 defines
 * _POSIX_C_SOURCE (200809L) before its first #include for clock_gettime and nanosleep.
 *
 * A laboratory with the hardware installs three shared libraries, libkapmod.so (the
 * capacitance converter), libvoltan.so (the voltage output module) and libticklib.so (the
 * timer module). Each exports the functions of its module below with C linkage; the program
 * loads the three at start-up and refuses a library that lacks any of them or whose
 * ...AbiVersion() differs from KESTROM_DRIVER_ABI_VERSION. drivers/README.md describes every
 * function for whoever writes a driver.
 *
 * Rules common to every function:
 *  - All calls come from one thread of the program, one call at a time; the three libraries
 *    are called interleaved. A library needs no locking of its own for the program's sake.
 *  - No call may block longer than the hardware needs; TicklibDelay blocks for its duration.
 *    KapmodRead is called as fast as it returns during the averaging of every sample: it
 *    should return within a conversion time (about 0.1 ms to 1 ms).
 *  - Texts are zero-terminated, at most KESTROM_DRIVER_TEXT_MAX characters (UTF-8, plain
 *    ASCII recommended). A text result is written into a buffer of KESTROM_DRIVER_TEXT_SIZE
 *    bytes that the program provides, zero-filled; the program reads at most
 *    KESTROM_DRIVER_TEXT_MAX bytes of it, so a missing terminator is harmless.
 *  - Flags are int: 0 false, anything else true.
 *  - Real values are C doubles (the program converts them to and from its own 6-byte reals;
 *    a NaN it receives counts as 0).
 *  - No function reports errors beyond the readiness flags and the owner texts; a reading
 *    of 0 means that the converter did not answer, never a capacitance.
 *  - No function may throw a C++ exception or call exit().
 */
#ifndef KESTROM_DRIVER_H
#define KESTROM_DRIVER_H

#include <stddef.h>
#include <stdint.h>

#define KESTROM_DRIVER_ABI_VERSION 1u
#define KESTROM_DRIVER_TEXT_MAX 255
#define KESTROM_DRIVER_TEXT_SIZE (KESTROM_DRIVER_TEXT_MAX + 1)

/* Marks a function as exported when the library is built with -fvisibility=hidden. */
#if defined(__GNUC__)
#define KESTROM_DRIVER_EXPORT __attribute__((visibility("default")))
#else
#define KESTROM_DRIVER_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- libkapmod.so: the capacitance converter ---------------------------------------- */

/* KESTROM_DRIVER_ABI_VERSION of the header the library was built with. */
KESTROM_DRIVER_EXPORT uint32_t KapmodAbiVersion(void);
/* Nonzero: the converter answers and can be used. Cheap; called every 400 ms by the module
 * test and at every claim. */
KESTROM_DRIVER_EXPORT int KapmodReady(void);
/* A short identification of the converter, shown to the user unchanged. */
KESTROM_DRIVER_EXPORT void KapmodInfo(char text[KESTROM_DRIVER_TEXT_SIZE]);
/* Reserves the converter for the program named owner ("Kestrom"); the empty text frees it.
 * The reservation must be visible to every process on the machine through KapmodOwner and
 * end by itself when its process dies. While another process holds the converter, a claim
 * (also with "") leaves that reservation as it is. */
KESTROM_DRIVER_EXPORT void KapmodClaim(const char* owner);
/* The owner that holds the converter, also when it is the calling program; "" when free. */
KESTROM_DRIVER_EXPORT void KapmodOwner(char text[KESTROM_DRIVER_TEXT_SIZE]);
/* Nonzero: electrode configuration n (2, 3 or 4) exists on this converter. */
KESTROM_DRIVER_EXPORT int KapmodHasElectrodes(uint8_t n);
/* Measure in configuration n from now on; an n that does not exist is ignored. */
KESTROM_DRIVER_EXPORT void KapmodSetElectrodes(uint8_t n);
/* A step of every start sequence, called after selecting configuration 2. */
KESTROM_DRIVER_EXPORT void KapmodPrepare(void);
/* The last step before the converter is freed. */
KESTROM_DRIVER_EXPORT void KapmodFinish(void);
/* One raw reading, 1..65535; 0 when the converter did not answer. Above 100 means a
 * membrane is present, below 500 that it is broken or absent. Blocks for one conversion; a
 * converter that has gone away returns 0 at once (within a conversion time). */
KESTROM_DRIVER_EXPORT uint16_t KapmodRead(void);
/* The raw reading that corresponds to no capacitance, in the units of KapmodRead. */
KESTROM_DRIVER_EXPORT double KapmodZero(void);

/* ---- libvoltan.so: the voltage output module ---------------------------------------- */

KESTROM_DRIVER_EXPORT uint32_t VoltanAbiVersion(void);
KESTROM_DRIVER_EXPORT int VoltanReady(void);
KESTROM_DRIVER_EXPORT void VoltanInfo(char text[KESTROM_DRIVER_TEXT_SIZE]);
/* As KapmodClaim and KapmodOwner. */
KESTROM_DRIVER_EXPORT void VoltanClaim(const char* owner);
KESTROM_DRIVER_EXPORT void VoltanOwner(char text[KESTROM_DRIVER_TEXT_SIZE]);
/* Sets the first and the second output level, in volts. */
KESTROM_DRIVER_EXPORT void VoltanSetOutputA(double volts);
KESTROM_DRIVER_EXPORT void VoltanSetOutputB(double volts);

/* ---- libticklib.so: the timer module ------------------------------------------------ */

KESTROM_DRIVER_EXPORT uint32_t TicklibAbiVersion(void);
KESTROM_DRIVER_EXPORT int TicklibReady(void);
KESTROM_DRIVER_EXPORT void TicklibInfo(char text[KESTROM_DRIVER_TEXT_SIZE]);
/* A millisecond clock that never goes back while the program runs. It may wrap like a
 * signed 32-bit counter; the program takes every difference in wrapping 32-bit arithmetic.
 * Cheap: called between readings. */
KESTROM_DRIVER_EXPORT int32_t TicklibTime(void);
/* Returns after the given time in milliseconds (fractions count: 0.5 is half a
 * millisecond); 0 or less returns at once. */
KESTROM_DRIVER_EXPORT void TicklibDelay(double milliseconds);

#ifdef __cplusplus
}
#endif

#endif /* KESTROM_DRIVER_H */
