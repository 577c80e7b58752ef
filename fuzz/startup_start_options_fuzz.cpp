// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Command lines made of arbitrary words (NUL-separated in the input): the parser must answer
// consistently, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/sim/sim_scenario.h"
#include "startup/start_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"kestrom"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  const StartOptions o = ParseStartOptions(static_cast<int>(words.size()), argv.data(), "0.0.0");
  switch (o.Action) {
    case StartAction::Run:
      if (o.ExitStatus != 0 || !o.Text.empty()) std::abort();
      if (o.Simulate && o.DriverDirectory) std::abort();
      if (!FindSimScenario(o.Scenario)) std::abort();
      if (o.File && o.File->empty()) std::abort();  // a file to open has a name
      break;
    case StartAction::Print:
      if (o.ExitStatus != 0 || o.Text.empty()) std::abort();
      break;
    case StartAction::Fail:
      if (o.ExitStatus != 2 || o.Text.rfind("kestrom: ", 0) != 0) std::abort();
      break;
  }
  return 0;
}
