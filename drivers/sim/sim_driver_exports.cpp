// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The simulated modules behind the C interface of the driver libraries. Every module of
// this library works on one TSimWorld, made on first use.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "drivers/kestrom_driver.h"
#include "drivers/sim/claim_lock.h"
#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_driver_config.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/virtual_time.h"

namespace {

// Exports the simulated converter, voltage output and timer as C functions that all work on one
// shared world, held in this slot. An exported operation fetches the world through World(), which
// builds it on first use, and runs inside Guarded, which turns an exception into a fallback value
// or into no effect. KestromSimConfigure replaces the world in the slot, so a reference to the old
// one must not be kept across that call.
std::unique_ptr<TSimWorld>& WorldSlot() {
  static std::unique_ptr<TSimWorld> world;
  return world;
}

TSimWorld& World() {
  std::unique_ptr<TSimWorld>& world = WorldSlot();
  if (!world) {
    const char* name = std::getenv("KESTROM_SIM_SCENARIO");
    // An unknown name does not fail here: KESTROM_SIM_SCENARIO=nosuch runs the first entry of
    // SimScenarios(), whereas KestromSimConfigure refuses such a name.
    SimScenario scenario =
        FindSimScenario(name != nullptr ? name : "normal").value_or(SimScenarios().front());
    world = std::make_unique<TSimWorld>(std::move(scenario), std::make_shared<TRealTime>(),
                                        DefaultLockDirectory());
  }
  return *world;
}

// No C++ exception may cross the C interface.
template <typename F, typename R>
R Guarded(F body, R fallback) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

// Overload for calls without a result: the caller gets no sign that the body threw.
template <typename F>
void Guarded(F body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

void PutText(const std::string& text, char* out) {
  // A longer text is cut to the maximum and the NUL goes right after it, so out needs room for one
  // byte more than KESTROM_DRIVER_TEXT_MAX.
  const std::size_t length = std::min(text.size(), std::size_t{KESTROM_DRIVER_TEXT_MAX});
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

void PutTextGuarded(std::string (*get)(), char* out) noexcept {
  // Set before get() runs, so that a throw leaves the caller an empty string rather than an
  // unwritten buffer.
  out[0] = '\0';
  Guarded([&] { PutText(get(), out); });
}

// A null owner becomes the empty text, which gives up the claim. strnlen stops at the maximum, so
// a longer text is cut and not read further.
std::string OwnerText(const char* owner) {
  return owner == nullptr ? std::string()
                          : std::string(owner, strnlen(owner, KESTROM_DRIVER_TEXT_MAX));
}

}  // namespace

extern "C" {

int KestromSimConfigure(const char* scenario, const char* lockDirectory, int virtualTime) {
  return Guarded(
      [&] {
        auto found = FindSimScenario(scenario != nullptr ? scenario : "normal");
        // Checked before the slot is touched, so a wrong name leaves the running world and its
        // claims as they were.
        if (!found) return 0;
        std::shared_ptr<TSimTime> time;
        if (virtualTime != 0) {
          time = std::make_shared<TVirtualTime>();
        } else {
          time = std::make_shared<TRealTime>();
        }
        WorldSlot().reset();  // gives up the old world's claims first
        WorldSlot() = std::make_unique<TSimWorld>(std::move(*found), std::move(time),
                                                  lockDirectory != nullptr
                                                      ? std::filesystem::path(lockDirectory)
                                                      : std::filesystem::path());
        return 1;
      },
      0);
}

// Answers without calling World(), so a version check alone creates no world.
uint32_t KapmodAbiVersion(void) { return KESTROM_DRIVER_ABI_VERSION; }
int KapmodReady(void) {
  // World() is called inside the guarded body because building the world on first use may throw as
  // well; a failure then reads as not ready.
  return Guarded([] { return World().ConverterReady() ? 1 : 0; }, 0);
}
void KapmodInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  PutTextGuarded([] { return World().ConverterInfo(); }, text);
}
void KapmodClaim(const char* owner) {
  // OwnerText allocates, so it too runs under the guard.
  Guarded([&] { World().ClaimConverter(OwnerText(owner)); });
}
void KapmodOwner(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  PutTextGuarded([] { return World().ConverterOwner(); }, text);
}
int KapmodHasElectrodes(uint8_t n) {
  return Guarded([&] { return World().HasElectrodes(n) ? 1 : 0; }, 0);
}
void KapmodSetElectrodes(uint8_t n) {
  Guarded([&] { World().SetElectrodes(n); });
}
void KapmodPrepare(void) {
  Guarded([] { World().Prepare(); });
}
void KapmodFinish(void) {
  Guarded([] { World().Finish(); });
}
uint16_t KapmodRead(void) {
  // The fallback 0 is the reading of a converter that did not answer, so callers leave it out of
  // their means.
  return Guarded([] { return World().Read(); }, std::uint16_t{0});
}
double KapmodZero(void) {
  return Guarded([] { return World().Zero(); }, 0.0);
}

uint32_t VoltanAbiVersion(void) { return KESTROM_DRIVER_ABI_VERSION; }
int VoltanReady(void) {
  return Guarded([] { return World().VoltageReady() ? 1 : 0; }, 0);
}
void VoltanInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  PutTextGuarded([] { return World().VoltageInfo(); }, text);
}
void VoltanClaim(const char* owner) {
  Guarded([&] { World().ClaimVoltage(OwnerText(owner)); });
}
void VoltanOwner(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  PutTextGuarded([] { return World().VoltageOwner(); }, text);
}
void VoltanSetOutputA(double volts) {
  Guarded([&] { World().SetOutputA(volts); });
}
void VoltanSetOutputB(double volts) {
  Guarded([&] { World().SetOutputB(volts); });
}

uint32_t TicklibAbiVersion(void) { return KESTROM_DRIVER_ABI_VERSION; }
int TicklibReady(void) {
  return Guarded([] { return World().TimerReady() ? 1 : 0; }, 0);
}
void TicklibInfo(char text[KESTROM_DRIVER_TEXT_SIZE]) {
  PutTextGuarded([] { return World().TimerInfo(); }, text);
}
int32_t TicklibTime(void) {
  return Guarded([] { return World().TimerMillis(); }, std::int32_t{0});
}
void TicklibDelay(double milliseconds) {
  Guarded([&] { World().Delay(milliseconds); });
}

}  // extern "C"
