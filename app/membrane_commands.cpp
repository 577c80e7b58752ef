#include "app/membrane_commands.h"

#include <QLabel>
#include <QWidget>

#include "acquisition/run_control.h"
#include "app/main_menu.h"
#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "membrane/membrane_defaults.h"
#include "membrane/membrane_formulas.h"
#include "membrane/ui/membrane_dialog.h"
#include "resources/command_ids.h"
#include "resources/control_layout.h"
#include "resources/menu_resource.h"
#include "ui/ansi_text.h"
#include "units/number_text.h"

namespace {

// Clear of the "Simulated modules" label before it, inside the tool strip.
constexpr int FiguresGap = 16;
constexpr int FiguresX = 548;
constexpr int FiguresMargin = 2;
constexpr int FiguresWidth = 330;

const char* const FiguresToolTip =
    "Specific capacitance and hydrophobic thickness over the aperture's area: the bilayer "
    "spans less than the aperture (the annulus is part of it), so the area is an upper "
    "bound, the specific capacitance a lower bound and the thickness an upper bound.";

}  // namespace

std::string MembraneFiguresText(double picofarads, const MembraneParameters& parameters) {
  const std::optional<double> area = parameters.Aperture.AreaMm2();
  if (!area) return {};
  const std::optional<double> specific = SpecificCapacitance(picofarads, *area);
  const std::optional<double> thickness =
      HydrophobicThickness(picofarads, *area, parameters.Permittivity);
  if (!specific || !thickness) return {};
  return FormatFixed(*specific, 2) +
         " \xB5"
         "F/cm\xB2, " +
         FormatFixed(*thickness, 1) + " nm over the aperture";
}

TMembraneCommands::TMembraneCommands(TWindowPrompts& prompts, TMainMenu& menu,
                                     const TRunControl& run, QWidget& client,
                                     const QLabel& simulationLabel,
                                     std::filesystem::path configDirectory)
    : Prompts(prompts),
      Run(run),
      FiguresLabel(new QLabel(&client)),
      DefaultsFile(configDirectory.empty() ? std::filesystem::path()
                                           : MembraneDefaultsFileIn(configDirectory)) {
  menu.Append(CmCalibration, MembraneItem);
  if (!DefaultsFile.empty()) {
    if (const std::optional<MembraneParameters> kept = ReadMembraneDefaults(DefaultsFile)) {
      Defaults = *kept;
    }
  }
  InUse = Defaults;

  FiguresLabel->setObjectName(QStringLiteral("membrane figures"));
  FiguresLabel->setTextFormat(Qt::PlainText);
  FiguresLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FiguresLabel->setAutoFillBackground(false);
  FiguresLabel->setToolTip(FromAnsi(FiguresToolTip));
  FiguresLabel->setAccessibleName(QStringLiteral("Membrane figures"));
  FiguresLabel->setAccessibleDescription(FiguresLabel->toolTip());
  const int x = simulationLabel.isVisibleTo(&client)
                    ? simulationLabel.geometry().right() + FiguresGap
                    : FiguresX;
  FiguresLabel->setGeometry(x, ButtonY + FiguresMargin, FiguresWidth,
                            ButtonHeight - 2 * FiguresMargin);
  FiguresLabel->hide();
}

void TMembraneCommands::Membrane() {
  TMembraneDialog dialog(InUse, Prompts.Seam(), Prompts.Owner());
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;
  InUse = dialog.Parameters();
  if (InUse == Defaults) return;
  Defaults = InUse;
  if (DefaultsFile.empty()) return;
  // The values are in use whether or not they could be kept for the next start.
  if (const FileResult written = WriteMembraneDefaults(DefaultsFile, Defaults); !written) {
    Prompts.ShowText(AnsiOf(written.Message()));
  }
}

bool TMembraneCommands::HasSomethingToKeep() const {
  return InUse != MembraneParameters{} || DismissedMarks != DismissedKinds{};
}

void TMembraneCommands::Adopt(const MembraneFileContents& contents) {
  InUse = contents.Parameters;
  DismissedMarks = contents.Dismissed;
}

void TMembraneCommands::DataReplaced(const Experiment& experiment) {
  if (experiment.Data.Empty()) {
    InUse = Defaults;
    DismissedMarks = {};
  }
  Refresh(experiment);
}

void TMembraneCommands::PointStored(const Experiment& experiment, int /*index*/) {
  Refresh(experiment);
}

void TMembraneCommands::RecordingBegun(const Experiment& experiment, bool /*continued*/) {
  Refresh(experiment);
}

void TMembraneCommands::Refresh(const Experiment& experiment) {
  const RunStateCode state = Run.RunState();
  const bool running = state == RunStateCode::Recording || state == RunStateCode::Paused;
  std::string text;
  if (running && !experiment.Data.Empty()) {
    const TDataPoint& last = experiment.Data.At(experiment.Data.Count() - 1);
    text = MembraneFiguresText(last.Capacitance.Get(), InUse);
  }
  if (text.empty()) {
    FiguresLabel->hide();
    return;
  }
  FiguresLabel->setText(FromAnsi(text));
  FiguresLabel->show();
}
