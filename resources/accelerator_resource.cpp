// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "resources/accelerator_resource.h"

#include "resources/command_ids.h"

// Binds each key to the command it sends. Each key occurs once, but S and Escape both send CmStop,
// so a search by command meets S first. Keep MainAccelCount equal to the number of rows: a surplus
// row does not compile, a missing one leaves a zeroed entry that reads as F1 with command 0.
const std::array<AccelResource, MainAccelCount> MAIN_ACCEL = {{
    {AccelKey::F1, CmHelpIndex},
    {AccelKey::F2, CmOpen},
    {AccelKey::F3, CmSave},
    {AccelKey::F5, CmPrint},
    {AccelKey::R, CmRun},
    {AccelKey::P, CmPause},
    {AccelKey::S, CmStop},
    {AccelKey::Escape, CmStop},
    {AccelKey::C, CmContinue},
    {AccelKey::M, CmMeasurement},
    {AccelKey::D, CmDescription},
    {AccelKey::X, CmXAxis},
    {AccelKey::Y, CmYAxis},
}};

// The switch has no default, so compilers can warn when a new key lacks a case.
const char* AccelKeyName(AccelKey key) {
  switch (key) {
    case AccelKey::F1:
      return "F1";
    case AccelKey::F2:
      return "F2";
    case AccelKey::F3:
      return "F3";
    case AccelKey::F5:
      return "F5";
    case AccelKey::R:
      return "R";
    case AccelKey::P:
      return "P";
    case AccelKey::S:
      return "S";
    case AccelKey::Escape:
      return "Esc";
    case AccelKey::C:
      return "C";
    case AccelKey::M:
      return "M";
    case AccelKey::D:
      return "D";
    case AccelKey::X:
      return "X";
    case AccelKey::Y:
      return "Y";
  }
  return "";
}
