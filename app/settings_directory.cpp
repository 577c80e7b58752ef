// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/settings_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <cstdlib>
#include <string>
#include <system_error>

#include "app/program_info.h"
#include "ui/ansi_text.h"
#include "ui/prompts.h"

namespace {

// Paths are bytes in the system's encoding; message texts are ANSI.
std::string Shown(const std::filesystem::path& path) {
  return ToAnsi(QFile::decodeName(QByteArray::fromStdString(path.string())));
}

// Null, empty and relative paths all count as not given.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Makes the configuration directory, closed to other users; says so when it cannot be made.
bool MakeConfigDirectory(const std::filesystem::path& start, const std::filesystem::path& config,
                         TPrompts& prompts, QWidget* owner) {
  std::error_code error;
  // Makes missing parents too, such as .config itself.
  std::filesystem::create_directories(config, error);
  if (!error) {
    std::filesystem::permissions(config, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    // Failing to set the rights does not count as failing to make the directory, so the error is
    // cleared before the check below.
    error.clear();
  }
  if (!error && std::filesystem::is_directory(config, error)) return true;
  prompts.AskMessage(
      owner,
      MessageBoxRequest{ProgramName,
                        "The directory \"" + Shown(config) + "\" cannot be made (" +
                            error.message() + "). The settings stay in \"" + Shown(start) + "\".",
                        MessageIcon::Exclamation, MessageButtons::Ok});
  return false;
}

}  // namespace

UserDirectories UserDirectoriesFrom(const char* home, const char* xdgConfigHome) {
  UserDirectories user;
  if (Absolute(home)) user.Home = home;
  // With home /home/user and no absolute second path, Config is /home/user/.config followed by the
  // program's name. With neither path it stays empty, and ChooseSettingsDirectory then keeps the
  // start directory.
  if (Absolute(xdgConfigHome)) {
    user.Config = std::filesystem::path(xdgConfigHome) / ProgramName;
  } else if (!user.Home.empty()) {
    user.Config = user.Home / ".config" / ProgramName;
  }
  return user;
}

UserDirectories CurrentUserDirectories() {
  const char* home = std::getenv("HOME");
  if (!Absolute(home)) {
    // The password entry stands in for a HOME that is unset or relative. Its text lies in storage
    // the C library may reuse, so it is copied into a path at once by the call below.
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  return UserDirectoriesFrom(home, std::getenv("XDG_CONFIG_HOME"));
}

bool IsHomeDirectory(const std::filesystem::path& directory, const std::filesystem::path& home) {
  if (directory.empty() || home.empty()) return false;
  std::error_code error;
  // Resolves symbolic links and dots, so two spellings of one directory compare equal. A path that
  // does not exist gives an error and counts as not the home directory.
  const std::filesystem::path a = std::filesystem::canonical(directory, error);
  if (error) return false;
  const std::filesystem::path b = std::filesystem::canonical(home, error);
  return !error && a == b;
}

bool DirectoryWritable(const std::filesystem::path& directory) {
  // Creating a file in a directory needs the right to enter it as well as to write to it.
  return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path ChooseSettingsDirectory(
    const std::filesystem::path& start, const UserDirectories& user, TPrompts& prompts,
    QWidget* owner, const std::function<bool(const std::filesystem::path&)>& writable) {
  const std::filesystem::path& config = user.Config;
  if (config.empty()) return start;
  std::error_code error;
  // Tested before writability, since a home directory is normally writable and would otherwise be
  // chosen itself. No question is asked in this case.
  if (IsHomeDirectory(start, user.Home)) {
    if (std::filesystem::is_directory(config, error)) return config;
    return MakeConfigDirectory(start, config, prompts, owner) ? config : start;
  }
  if (writable(start)) return start;
  // An existing configuration directory is taken without asking, so after one Yes the question
  // does not return at the next start.
  if (std::filesystem::is_directory(config, error)) return config;

  const std::string question =
      "The start-up directory \"" + Shown(start) +
      "\" cannot be written: the settings (File > Config write) and the calibration could not "
      "be saved there.\nKeep the settings and the calibration in \"" +
      Shown(config) + "\" instead?";
  const MessageAnswer answer = prompts.AskMessage(
      owner,
      MessageBoxRequest{ProgramName, question, MessageIcon::Question, MessageButtons::YesNo});
  // No, or a box closed without an answer, keeps the start directory even though it cannot be
  // written.
  if (answer != MessageAnswer::Yes) return start;
  // If the directory cannot be made, MakeConfigDirectory has already told the user that the
  // settings stay in the start directory.
  return MakeConfigDirectory(start, config, prompts, owner) ? config : start;
}
