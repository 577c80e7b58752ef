// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/main_window.h"
#include "app/program_info.h"
#include "app/settings_directory.h"
#include "journal/journal_directory.h"
#include "remote/remote_settings.h"
#include "startup/display_check.h"
#include "startup/open_modules.h"
#include "startup/start_options.h"
#include "ui/qt_prompts.h"
#include "units/clock.h"

int main(int argc, char** argv) {
  // The command line and the modules are settled before Qt starts, so that --help,
  // --version and driver libraries that cannot be used are answered without a display.
  const StartOptions options = ParseStartOptions(argc, argv, ProgramVersion());
  if (options.Action != StartAction::Run) {
    (options.Action == StartAction::Fail ? std::cerr : std::cout) << options.Text;
    return options.ExitStatus;
  }
  std::vector<std::string> warnings;
  std::optional<ModuleSet> opened = OpenModules(options, ExecutableDirectory(), &warnings);
  if (!opened) {
    // The drivers named with --drivers: running on the simulation instead would pass for
    // a measurement.
    for (const std::string& problem : warnings) std::cerr << "kestrom: " << problem << "\n";
    return 2;
  }
  ModuleSet modules = std::move(*opened);
  // Asked of the display servers before Qt, which would abort without a word of its own.
  if (!CanOpenDisplay(ProcessDisplayEnvironment(), SystemDisplayProbes())) {
    std::cerr << NoDisplayMessage;
    return 1;
  }

  std::error_code error;
  std::filesystem::path startDirectory = std::filesystem::current_path(error);
  if (error) startDirectory = ".";

  // Qt's own options would be taken from argv; the program has none for it.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QString::fromLatin1(ProgramName));

  TQtPrompts prompts;
  // The settings and the calibration live in the directory the program was started in;
  // in the user's configuration directory when that is the home directory, or when it
  // cannot be written and the user agrees.
  const std::filesystem::path settingsDirectory =
      ChooseSettingsDirectory(startDirectory, CurrentUserDirectories(), prompts);

  // Recordings left unsaved by a crash are offered while the window is built, before it
  // shows.
  MainWindowEnvironment env{modules, prompts, SystemClock(), settingsDirectory, JournalDirectory()};
  env.WorkingDirectory = startDirectory;
  env.UserConfigDirectory = CurrentUserDirectories().Config;
  env.RemoteSettingsFile = RemoteSettingsFile();
  TMainWindow window(env);
  window.show();
  // Once the window is up: the problems with the driver libraries, then the file of the
  // command line, opened as File > Open opens it. One after the other: a message box
  // runs the events of the window, so they go in one call.
  if (!warnings.empty() || options.File) {
    QTimer::singleShot(0, &window, [&window, &prompts, &warnings, &options] {
      for (const std::string& text : warnings) {
        prompts.AskMessage(&window, MessageBoxRequest{ProgramName, text, MessageIcon::Exclamation,
                                                      MessageButtons::Ok});
      }
      // A relative name counts from the start-up directory, the current one.
      if (options.File) window.OpenFile(*options.File);
    });
  }
  return QApplication::exec();
}
