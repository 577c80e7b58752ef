// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "resources/menu_label.h"

MenuLabel SplitMenuLabel(std::string_view text) {
  const std::size_t lastSpace = text.find_last_of(' ');
  // A text ending in a space has no last word and stays whole.
  if (lastSpace == std::string_view::npos || lastSpace + 1 >= text.size() || lastSpace < 1 ||
      text[lastSpace - 1] != ' ') {
    return {std::string(text), {}};
  }
  // Drops the entire padding, however long.
  std::size_t labelEnd = lastSpace;
  while (labelEnd > 0 && text[labelEnd - 1] == ' ') --labelEnd;
  if (labelEnd == 0) return {std::string(text), {}};  // nothing but a key: not a padded item
  return {std::string(text.substr(0, labelEnd)), std::string(text.substr(lastSpace + 1))};
}
