// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The names the File commands give to files: the name Save as writes under, and the text
// of a directory as the options' LastDirectory field holds it. Plain path arithmetic; no
// file is touched.

#include <filesystem>
#include <string>

#include "files/save_types.h"
#include "records/options_record.h"

// The file Save as writes for the name `chosen` under the file type `type`: a name without
// extension (or ending in a bare ".") takes the type's extension, and no type but the
// experiment file takes the experiment file's extension (a text export's ".frm" in any case
// becomes ".txt"), so that it cannot replace or pose as an experiment file. Any other name
// is kept as chosen.
std::filesystem::path CompleteSaveName(const std::filesystem::path& chosen, SaveFileType type);

// The text LastDirectory stores for `directory`: the directory itself when it fits the
// field (67 bytes), else empty. A cut directory would name another directory; an empty
// field lets the next session's dialogs open in the start-up directory.
std::string LastDirectoryText(const std::filesystem::path& directory);

// Capacity of the LastDirectory field, in bytes.
inline constexpr std::size_t LastDirectoryCapacity =
    decltype(OptionsRecord::LastDirectory)::Capacity;
