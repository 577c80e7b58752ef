// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Where the settings and the calibration are kept: the start-up directory; the user's
// configuration directory for a start in the home directory, however it is named; when
// the start-up directory cannot be written, one question naming both paths, the
// configuration directory made on Yes and taken without asking once it exists; once with
// the real message box answered by a key. The configuration directory from HOME and
// XDG_CONFIG_HOME.

#include "app/settings_directory.h"

#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/qt_prompts.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Where the program starts, relative to the test's home directory Dir/home.
enum class StartIn {
  Home,           // the home directory itself
  HomeWithSlash,  // the same, named with a trailing slash
  LinkToHome,     // a symbolic link to the home directory
  Folder,         // Dir/home/data, a folder of the user's
};

// How HOME names the home directory.
enum class HomeVariable { Plain, WithSlash, Link };

struct PlaceCase {
  const char* Name;
  StartIn Start;
  HomeVariable Home;
  bool XdgConfigHome;  // XDG_CONFIG_HOME set (to Dir/xdg), else unset
  bool StartWritable;
  bool ConfigExists;
  MessageAnswer Answer;  // None: no question expected
  bool UsesConfig;
  friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }
};

class SettingsPlace : public WindowTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SettingsPlace, FollowsTheStartUpDirectoryExceptForTheHomeAndUnwritableOnes) {
  const PlaceCase& c = GetParam();
  const fs::path home = Dir / "home";
  fs::create_directories(home / "data");
  fs::create_directory_symlink(home, Dir / "home-link");
  const std::string homeValue = c.Home == HomeVariable::Plain       ? home.string()
                                : c.Home == HomeVariable::WithSlash ? home.string() + "/"
                                                                    : (Dir / "home-link").string();
  const std::string xdgValue = (Dir / "xdg").string();
  const UserDirectories user =
      UserDirectoriesFrom(homeValue.c_str(), c.XdgConfigHome ? xdgValue.c_str() : nullptr);
  const fs::path config =
      c.XdgConfigHome ? Dir / "xdg" / "Kestrom" : fs::path(homeValue) / ".config" / "Kestrom";
  ASSERT_EQ(user.Config, config);

  const fs::path start = c.Start == StartIn::Home            ? home
                         : c.Start == StartIn::HomeWithSlash ? fs::path(home.string() + "/")
                         : c.Start == StartIn::LinkToHome    ? Dir / "home-link"
                                                             : home / "data";
  if (c.ConfigExists) fs::create_directories(config);
  if (c.Answer != MessageAnswer::None) Prompts.MessageAnswers = {c.Answer};
  const fs::path chosen =
      ChooseSettingsDirectory(start, user, Prompts, nullptr,
                              [&](const fs::path& d) { return d != start || c.StartWritable; });
  EXPECT_EQ(chosen, c.UsesConfig ? config : start);
  ASSERT_EQ(Prompts.Messages.size(), c.Answer == MessageAnswer::None ? 0u : 1u);
  if (!Prompts.Messages.empty()) {
    const MessageBoxRequest& m = Prompts.Messages[0];
    EXPECT_EQ(m.Caption, "Kestrom");
    EXPECT_EQ(m.Buttons, MessageButtons::YesNo);
    EXPECT_NE(m.Text.find("\"" + start.string() + "\" cannot be written"), std::string::npos)
        << m.Text;
    EXPECT_NE(m.Text.find("\"" + config.string() + "\" instead?"), std::string::npos) << m.Text;
  }
  EXPECT_EQ(fs::is_directory(config), c.ConfigExists || c.UsesConfig);
  if (c.UsesConfig && !c.ConfigExists) {
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlace,
    ::testing::Values(
        // Started in the home directory, as from the desktop's menu: the configuration
        // directory, made without a question.
        PlaceCase{"Home", StartIn::Home, HomeVariable::Plain, false, true, false,
                  MessageAnswer::None, true},
        PlaceCase{"HomeWithXdgConfigHome", StartIn::Home, HomeVariable::Plain, true, true, false,
                  MessageAnswer::None, true},
        PlaceCase{"HomeConfigThere", StartIn::Home, HomeVariable::Plain, false, true, true,
                  MessageAnswer::None, true},
        PlaceCase{"HomeUnwritable", StartIn::Home, HomeVariable::Plain, true, false, false,
                  MessageAnswer::None, true},
        PlaceCase{"HomeNamedWithASlash", StartIn::HomeWithSlash, HomeVariable::Plain, false, true,
                  false, MessageAnswer::None, true},
        PlaceCase{"HomeVariableWithASlash", StartIn::Home, HomeVariable::WithSlash, false, true,
                  false, MessageAnswer::None, true},
        PlaceCase{"StartedInALinkToHome", StartIn::LinkToHome, HomeVariable::Plain, true, true,
                  false, MessageAnswer::None, true},
        PlaceCase{"HomeVariableALink", StartIn::Home, HomeVariable::Link, false, true, false,
                  MessageAnswer::None, true},
        // Any other folder keeps its own settings, whatever the configuration directory.
        PlaceCase{"Folder", StartIn::Folder, HomeVariable::Plain, false, true, false,
                  MessageAnswer::None, false},
        PlaceCase{"FolderWithXdgConfigHome", StartIn::Folder, HomeVariable::Plain, true, true,
                  false, MessageAnswer::None, false},
        PlaceCase{"FolderEvenWithAConfigDirectory", StartIn::Folder, HomeVariable::Plain, true,
                  true, true, MessageAnswer::None, false},
        // A folder that cannot be written: asked once, taken without asking once made.
        PlaceCase{"UnwritableChosenBefore", StartIn::Folder, HomeVariable::Plain, false, false,
                  true, MessageAnswer::None, true},
        PlaceCase{"UnwritableYes", StartIn::Folder, HomeVariable::Plain, false, false, false,
                  MessageAnswer::Yes, true},
        PlaceCase{"UnwritableYesWithXdgConfigHome", StartIn::Folder, HomeVariable::Plain, true,
                  false, false, MessageAnswer::Yes, true},
        PlaceCase{"UnwritableNo", StartIn::Folder, HomeVariable::Plain, false, false, false,
                  MessageAnswer::No, false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct EnvironmentCase {
  const char* Name;
  const char* Home;
  const char* XdgConfigHome;
  const char* ExpectedHome;    // "" for none
  const char* ExpectedConfig;  // "" for none
  friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.Name; }
};

class UserDirectoriesTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(UserDirectoriesTest, ComeFromHomeAndXdgConfigHome) {
  const EnvironmentCase& c = GetParam();
  const UserDirectories user = UserDirectoriesFrom(c.Home, c.XdgConfigHome);
  EXPECT_EQ(user.Home, fs::path(c.ExpectedHome));
  EXPECT_EQ(user.Config, fs::path(c.ExpectedConfig));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDirectoriesTest,
    ::testing::Values(
        EnvironmentCase{"XdgUnset", "/home/lab", nullptr, "/home/lab", "/home/lab/.config/Kestrom"},
        EnvironmentCase{"XdgSet", "/home/lab", "/srv/conf", "/home/lab", "/srv/conf/Kestrom"},
        // Relative or empty values mean nothing: XDG_CONFIG_HOME then counts as unset.
        EnvironmentCase{"XdgEmpty", "/home/lab", "", "/home/lab", "/home/lab/.config/Kestrom"},
        EnvironmentCase{"XdgRelative", "/home/lab", "conf", "/home/lab",
                        "/home/lab/.config/Kestrom"},
        EnvironmentCase{"HomeUnsetXdgSet", nullptr, "/srv/conf", "", "/srv/conf/Kestrom"},
        EnvironmentCase{"HomeRelative", "lab", nullptr, "", ""},
        EnvironmentCase{"NeitherSet", nullptr, nullptr, "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The program's own environment, as main() takes it.
TEST_F(WindowTest, CurrentUserDirectoriesReadTheEnvironment) {
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedHome = home ? home : "", savedXdg = xdg ? xdg : "";
  setenv("HOME", (Dir / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Dir / "xdg").c_str(), 1);
  const UserDirectories user = CurrentUserDirectories();
  unsetenv("XDG_CONFIG_HOME");
  const UserDirectories withoutXdg = CurrentUserDirectories();
  if (home) setenv("HOME", savedHome.c_str(), 1);
  if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  EXPECT_EQ(user.Home, Dir / "home");
  EXPECT_EQ(user.Config, Dir / "xdg" / "Kestrom");
  EXPECT_EQ(withoutXdg.Config, Dir / "home" / ".config" / "Kestrom");
}

// A configuration directory that cannot be made is said, and the settings stay where the
// program started: for a start in the home directory and for one the user agreed to move.
class ConfigNotMade : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfigNotMade, IsReportedAndTheStartUpDirectoryKept) {
  const bool fromHome = GetParam();
  const fs::path home = Dir / "home";
  const fs::path start = fromHome ? home : Dir / "start";
  fs::create_directories(home);
  fs::create_directories(start);
  std::ofstream(Dir / "file") << "x";  // a file where a directory would have to be
  const UserDirectories user{home, Dir / "file" / "Kestrom"};
  Prompts.MessageAnswers = {MessageAnswer::Yes, MessageAnswer::Ok};
  if (fromHome) Prompts.MessageAnswers = {MessageAnswer::Ok};
  EXPECT_EQ(
      ChooseSettingsDirectory(start, user, Prompts, nullptr, [](const fs::path&) { return false; }),
      start);
  ASSERT_EQ(Prompts.Messages.size(), fromHome ? 1u : 2u);
  EXPECT_NE(Prompts.Messages.back().Text.find("\"" + user.Config.string() + "\" cannot be made"),
            std::string::npos)
      << Prompts.Messages.back().Text;
  EXPECT_NE(Prompts.Messages.back().Text.find("stay in \"" + start.string() + "\""),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Starts, ConfigNotMade, ::testing::Values(true, false),
                         [](const auto& info) {
                           return std::string(info.param ? "FromHome" : "FromUnwritable");
                         });

TEST_F(WindowTest, RealQuestionAnsweredYesByReturn) {
  const fs::path start = Dir / "start";
  const fs::path config = Dir / "config";
  fs::create_directories(start);
  TQtPrompts real;
  std::string text;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    text = box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Return);
  });
  poll.start(10);
  EXPECT_EQ(ChooseSettingsDirectory(start, UserDirectories{Dir / "home", config}, real, nullptr,
                                    [](const fs::path&) { return false; }),
            config);
  EXPECT_NE(text.find(start.string()), std::string::npos);
  EXPECT_TRUE(fs::is_directory(config));
}

// The real check on a directory: one that nobody may write is refused, unless the program
// runs as a user that may write anywhere.
TEST_F(WindowTest, DirectoryWritableLooksAtTheDirectory) {
  EXPECT_TRUE(DirectoryWritable(Dir));
  EXPECT_FALSE(DirectoryWritable(Dir / "missing"));
  const fs::path locked = Dir / "locked";
  fs::create_directories(locked);
  // Read and execute stay set, so writing is the only thing refused. Both ways out of the test put
  // the full rights back before the fixture removes the tree.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() == 0) {
    fs::permissions(locked, fs::perms::owner_all);
    GTEST_SKIP() << "root may write into any directory";
  }
  EXPECT_FALSE(DirectoryWritable(locked));
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
