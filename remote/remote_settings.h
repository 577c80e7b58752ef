// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The settings of the remote view, per user: on or off, the port, whether other computers
// may connect, whether the page may control the run, and the access token. They live in a
// file of their own in the user's configuration folder (RemoteSettingsFile), readable by
// the user alone (0600), never in the program's settings file of the start-up directory,
// which a lab may share.

#include <cstdint>
#include <filesystem>
#include <string>

struct RemoteSettings {
  static constexpr std::uint16_t DefaultPort = 8151;

  bool Enabled = false;
  std::uint16_t Port = DefaultPort;
  bool AllowOtherComputers = false;
  bool AllowControl = false;
  std::string Token;  // 32 hex digits; a new one is made when the file has none

  friend bool operator==(const RemoteSettings&, const RemoteSettings&) = default;
};

// $XDG_CONFIG_HOME/Kestrom/remote.ini (the home folder's .config when the variable is not an
// absolute path).
std::filesystem::path RemoteSettingsFile();

// The settings in `file`; defaults for a file that is missing or for lines that do not
// parse, and a new token (NewAccessToken) when it holds none that is sound.
RemoteSettings ReadRemoteSettings(const std::filesystem::path& file);

// Writes `settings` to `file` through a temporary file renamed over it, with permissions
// 0600, making its folder (0700) when needed. False with `error` set when it fails; the old
// file is then left as it was.
bool WriteRemoteSettings(const std::filesystem::path& file, const RemoteSettings& settings,
                         std::string& error);
