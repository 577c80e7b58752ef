// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/remote_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "remote/access_token.h"

namespace {

// Checks how the remote settings are read and written: the defaults, the file permissions, lines
// that do not parse and the path under XDG_CONFIG_HOME. Tests that touch files work in a TempDir,
// whose folder is made on construction and removed with its contents on destruction.
struct TempDir {
  std::filesystem::path Path;
  TempDir() {
    // mkdtemp writes the final name over the six X, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/kestrom-remote-settings-XXXXXX";
    Path = mkdtemp(name);
  }
  ~TempDir() { std::filesystem::remove_all(Path); }
};

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

}  // namespace

TEST(RemoteSettings, MissingFileGivesOffWithDefaultsAndAToken) {
  TempDir dir;
  const RemoteSettings settings = ReadRemoteSettings(dir.Path / "none.ini");
  EXPECT_FALSE(settings.Enabled);
  EXPECT_EQ(settings.Port, 8151);
  EXPECT_FALSE(settings.AllowOtherComputers);
  EXPECT_FALSE(settings.AllowControl);
  EXPECT_TRUE(IsAccessTokenText(settings.Token));
}

TEST(RemoteSettings, WrittenFileIsTheUsersAloneAndReadsBack) {
  TempDir dir;
  // The Kestrom folder does not exist yet, so writing has to create it as well, with mode 0700.
  const auto file = dir.Path / "Kestrom" / "remote.ini";
  RemoteSettings settings;
  settings.Enabled = true;
  settings.Port = 9000;
  settings.AllowOtherComputers = true;
  settings.AllowControl = true;
  settings.Token = NewAccessToken();
  std::string error;
  ASSERT_TRUE(WriteRemoteSettings(file, settings, error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadRemoteSettings(file), settings);
}

TEST(RemoteSettings, LinesThatDoNotParseKeepTheirDefaults) {
  TempDir dir;
  const auto file = dir.Path / "remote.ini";
  // Neither yes nor 1 counts as true, and 70000 is above the highest port, 65535. The valid third
  // line still takes effect after two bad ones.
  WriteText(file,
            "enabled=yes\nport=70000\nallow_other_computers=true\nallow_control=1\n"
            "token=short\nnonsense\n");
  const RemoteSettings settings = ReadRemoteSettings(file);
  EXPECT_FALSE(settings.Enabled);
  EXPECT_EQ(settings.Port, 8151);
  EXPECT_TRUE(settings.AllowOtherComputers);
  EXPECT_FALSE(settings.AllowControl);
  EXPECT_TRUE(IsAccessTokenText(settings.Token));
  EXPECT_NE(settings.Token, "short");
}

TEST(RemoteSettings, FileInTheConfigurationFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied, because setenv may invalidate the text that getenv returned; old then serves to tell
  // whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(RemoteSettingsFile(), std::filesystem::path("/tmp/cfg/Kestrom/remote.ini"));
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}
