// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "records/event_mark.h"

std::string EventMarkText(std::string_view text) {
  std::string kept(text.substr(0, EventMarkTextLimit));
  // A tab or a line end would break the one-line-per-mark file; a control character
  // shows as nothing useful on the graph.
  for (char& c : kept) {
    if (IsEventMarkControl(static_cast<unsigned char>(c))) c = ' ';
  }
  return kept;
}
