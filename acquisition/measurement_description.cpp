// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/measurement_description.h"

DescriptionTexts ShowDescription(const MethodRecord& method) {
  DescriptionTexts texts;
  for (int i = 0; i < HeaderTextCount; ++i) {
    texts[static_cast<std::size_t>(i)] = method.Header(i).Get();
  }
  return texts;
}

// Sets every header, even from an empty or unedited text.
void ApplyDescription(const DescriptionTexts& texts, MethodRecord& method) {
  // A longer text keeps its first 63 characters.
  for (int i = 0; i < HeaderTextCount; ++i)
    method.Header(i).Set(texts[static_cast<std::size_t>(i)]);
}
