// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// kestrom-export's command lines made of arbitrary words (NUL-separated in the input): the
// parser must answer consistently, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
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
  const std::vector<std::string_view> args(words.begin(), words.end());

  const ExportOptions o = ParseExportOptions(args);
  switch (o.Do) {
    case ExportOptions::Action::Export:
      if (o.Inputs.empty() || !o.Problem.empty()) std::abort();
      for (const std::string& input : o.Inputs) {
        if (input.empty()) std::abort();
      }
      if (o.OutputFolder) {
        // Every input has a name to go by.
        if (o.OutputFolder->empty() || !o.Output.empty()) std::abort();
        for (const std::string& input : o.Inputs) {
          if (input == "-") std::abort();
        }
      } else if (o.Inputs.size() != 1 || o.Output.empty()) {
        std::abort();
      }
      if (o.Json && o.Format != ExportFormat::Info) std::abort();
      if (o.Settings && !IsPageFormat(o.Format)) std::abort();
      if (o.Dpi < MinPngDpi || o.Dpi > MaxPngDpi) std::abort();
      break;
    case ExportOptions::Action::Fail:
      if (o.Problem.empty() || o.Problem.find('\n') != std::string::npos) std::abort();
      break;
    case ExportOptions::Action::Help:
    case ExportOptions::Action::Version:
      break;
  }
  return 0;
}
