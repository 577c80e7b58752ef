// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/file_names.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameExtension(const std::filesystem::path& file, const char* extension) {
  std::string ext = file.extension().string();
  // The extension comes with its dot, so anything shorter than two characters has no letters to
  // compare.
  if (ext.size() < 2) return false;
  ext.erase(0, 1);
  // Only the file's side is lowered; `extension` must already be lower case. The unsigned char
  // parameter keeps bytes above 127 from reaching tolower as negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == extension;
}

}  // namespace

std::filesystem::path CompleteSaveName(const std::filesystem::path& chosen, SaveFileType type) {
  const SaveType& saved = SaveTypeOf(type);
  const char* experiment = SaveTypeOf(SaveFileType::Experiment).Extension;
  std::filesystem::path name = chosen;
  const std::string current = chosen.extension().string();
  // "data." is a name without extension, as the save dialogs of other systems take it.
  if (current.empty() || current == "." ||
      (!saved.IsExperiment && SameExtension(chosen, experiment))) {
    // The old extension is replaced, not added to: for a type with extension "txt", "run.FRM",
    // "run." and "run" all become "run.txt".
    name.replace_extension(std::string(".") + saved.Extension);
  }
  return name;
}

std::string LastDirectoryText(const std::filesystem::path& directory) {
  std::string text = directory.string();
  if (text.size() > LastDirectoryCapacity) return {};
  return text;
}
