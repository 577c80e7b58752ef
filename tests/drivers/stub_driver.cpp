// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// A minimal driver library for the loader tests, built in variants:
//   STUB_ABI=n            KapmodAbiVersion, VoltanAbiVersion and TicklibAbiVersion return n
//   STUB_OMIT_ZERO        KapmodZero is missing
//   STUB_OMIT_VERSION     KapmodAbiVersion is missing
//   STUB_UNDEFINED        the library needs a symbol that nothing defines
//   STUB_TRACE            loading the library leaves a trace: its constructor function
//                         creates the file "<path of the library>.ran"
// Its texts are fixed, so that a test can tell it from the simulated modules.

#include <cstring>

#include "drivers/kestrom_driver.h"

#ifndef STUB_ABI
#define STUB_ABI KESTROM_DRIVER_ABI_VERSION
#endif

#ifdef STUB_UNDEFINED
extern "C" int KestromStubNowhere(void);
#endif

#ifdef STUB_TRACE
#include <dlfcn.h>

#include <fstream>
#include <string>

namespace {
const int TraceAnchor = 0;
// Runs when the library is loaded, before any of its functions is asked for.
__attribute__((constructor)) void LeaveTrace() {
  Dl_info info{};
  if (dladdr(&TraceAnchor, &info) != 0 && info.dli_fname != nullptr) {
    std::ofstream(std::string(info.dli_fname) + ".ran") << "ran\n";
  }
}
}  // namespace
#endif

namespace {
char Owner[KESTROM_DRIVER_TEXT_SIZE] = "";
void Put(const char* text, char* out) { std::strcpy(out, text); }
}  // namespace

extern "C" {

#ifndef STUB_OMIT_VERSION
uint32_t KapmodAbiVersion(void) { return STUB_ABI; }
#endif
int KapmodReady(void) {
#ifdef STUB_UNDEFINED
  return KestromStubNowhere();
#else
  return 1;
#endif
}
void KapmodInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) { Put("stub converter", text); }
void KapmodClaim(const char* owner) {
  std::strncpy(Owner, owner, KESTROM_DRIVER_TEXT_MAX);
  Owner[KESTROM_DRIVER_TEXT_MAX] = '\0';
}
void KapmodOwner(char text[KESTROM_DRIVER_TEXT_SIZE]) { Put(Owner, text); }
int KapmodHasElectrodes(uint8_t n) { return n == 2; }
void KapmodSetElectrodes(uint8_t) {}
void KapmodPrepare(void) {}
void KapmodFinish(void) {}
uint16_t KapmodRead(void) { return 1234; }
#ifndef STUB_OMIT_ZERO
double KapmodZero(void) { return 12.5; }
#endif

uint32_t VoltanAbiVersion(void) { return STUB_ABI; }
int VoltanReady(void) { return 1; }
void VoltanInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) { Put("stub voltage module", text); }
void VoltanClaim(const char*) {}
void VoltanOwner(char text[KESTROM_DRIVER_TEXT_SIZE]) { Put("", text); }
void VoltanSetOutputA(double) {}
void VoltanSetOutputB(double) {}

uint32_t TicklibAbiVersion(void) { return STUB_ABI; }
int TicklibReady(void) { return 1; }
void TicklibInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  // The whole buffer and no terminator: the program must stop at 255 characters.
  std::memset(text, 'T', KESTROM_DRIVER_TEXT_SIZE);
}
int32_t TicklibTime(void) { return 42; }
void TicklibDelay(double) {}

}  // extern "C"
