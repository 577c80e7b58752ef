#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/main_window.h"
#include "app/program_info.h"
#include "app/settings_directory.h"
#include "journal/journal_directory.h"
#include "startup/display_check.h"
#include "startup/open_modules.h"
#include "startup/start_options.h"
#include "ui/qt_prompts.h"
#include "units/clock.h"

int main(int argc, char** argv) {
  // The command line is read before Qt starts, so that --help and --version work without
  // a display.
  const StartOptions options = ParseStartOptions(argc, argv, ProgramVersion());
  if (options.Action != StartAction::Run) {
    (options.Action == StartAction::Fail ? std::cerr : std::cout) << options.Text;
    return options.ExitStatus;
  }
  // Asked of the display servers before Qt, which would abort without a word of its own.
  if (!CanOpenDisplay(ProcessDisplayEnvironment(), SystemDisplayProbes())) {
    std::cerr << NoDisplayMessage;
    return 1;
  }

  std::vector<std::string> warnings;
  ModuleSet modules = OpenModules(options, ExecutableDirectory(), &warnings);

  // Qt's own options would be taken from argv; the program has none for it.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QString::fromLatin1(ProgramName));

  TQtPrompts prompts;
  // The settings and the calibration live in the directory the program was started in, or,
  // when that cannot be written, where the user agrees to keep them.
  std::error_code error;
  std::filesystem::path startDirectory = std::filesystem::current_path(error);
  if (error) startDirectory = ".";
  startDirectory = ChooseSettingsDirectory(
      startDirectory,
      QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
          .toStdString(),
      prompts);

  // Recordings left unsaved by a crash are offered while the window is built, before it
  // shows.
  TMainWindow window(
      MainWindowEnvironment{modules, prompts, SystemClock(), startDirectory, JournalDirectory()});
  window.show();
  // Problems with the driver libraries are shown once the window is up.
  if (!warnings.empty()) {
    QTimer::singleShot(0, &window, [&window, &prompts, &warnings] {
      for (const std::string& text : warnings) {
        prompts.AskMessage(&window, MessageBoxRequest{ProgramName, text, MessageIcon::Exclamation,
                                                      MessageButtons::Ok});
      }
    });
  }
  return QApplication::exec();
}
