// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Where the settings file and the calibration file are kept: the directory the program was
// started in, as always, with two exceptions.
//  - Started in the home directory (as a program started from the desktop's menu or a file
//    manager is), they live in the user's configuration directory instead, which is made
//    when needed: the settings of a data folder are never mixed with the home's, and the
//    home directory does not fill with the program's files.
//  - When the program may not write the start-up directory (started in a read-only
//    directory, say), it says so once, with the path, and offers the user's configuration
//    directory instead; once that directory exists it is taken without asking whenever the
//    start-up directory cannot be written.

#include <filesystem>
#include <functional>

class QWidget;
class TPrompts;

// The user's directories the choice depends on.
struct UserDirectories {
  std::filesystem::path Home;    // empty when unknown
  std::filesystem::path Config;  // the program's own configuration directory
};

// From the values of HOME and XDG_CONFIG_HOME (each may be null): Config is
// $XDG_CONFIG_HOME/Kestrom when XDG_CONFIG_HOME names an absolute path, else
// $HOME/.config/Kestrom. A HOME that is not absolute counts as none.
UserDirectories UserDirectoriesFrom(const char* home, const char* xdgConfigHome);
// The same from this process's environment, HOME falling back to the password database.
UserDirectories CurrentUserDirectories();

// Whether `directory` is the home directory `home`: the same directory by their canonical
// paths, so that a trailing slash or a symbolic link to the home counts as the home.
bool IsHomeDirectory(const std::filesystem::path& directory, const std::filesystem::path& home);

// Whether the program may create and replace files in `directory`.
bool DirectoryWritable(const std::filesystem::path& directory);

// The directory to read the settings and calibration from and write them into, for a
// program started in `start`. The configuration directory user.Config is made (mode 0700)
// for a start in the home directory, and when the user agrees for a start-up directory that
// cannot be written. Asks through `prompts` (owned by `owner`, may be null) at most once,
// and reports a configuration directory that cannot be made; the settings then stay in
// `start`. Blocks while it asks.
std::filesystem::path ChooseSettingsDirectory(
    const std::filesystem::path& start, const UserDirectories& user, TPrompts& prompts,
    QWidget* owner = nullptr,
    const std::function<bool(const std::filesystem::path&)>& writable = DirectoryWritable);
