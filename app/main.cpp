#include <QApplication>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/main_window.h"
#include "app/program_info.h"
#include "app/qt_prompts.h"
#include "drivers/real_time.h"
#include "drivers/sim_scenario.h"
#include "drivers/sim_world.h"
#include "drivers/simulated_modules.h"
#include "units/clock.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(ProgramName));

  // INTERIM: the built-in simulated modules ("normal" scenario, real time). The command
  // line and the driver loader of drivers/ (ParseStartOptions, OpenModules and its
  // warnings) are to be wired here in their place.
  auto world = std::make_shared<TSimWorld>(*FindSimScenario(DefaultSimScenario),
                                           std::make_shared<TRealTime>());
  ModuleSet modules = MakeSimulatedModules(world);

  TQtPrompts prompts;
  // The settings and the calibration live in the directory the program was started in.
  std::error_code error;
  std::filesystem::path startDirectory = std::filesystem::current_path(error);
  if (error) startDirectory = ".";

  TMainWindow window(MainWindowEnvironment{modules, prompts, SystemClock(), startDirectory});
  window.show();
  return QApplication::exec();
}
