/*
 * Binds command numbers to calls on the main window and its groups of commands. Each row covers
 * the numbers from First to Last and holds a small lambda that receives the window and the number.
 * Rows for a single command ignore the number; most range rows hand it on, so that one method can
 * tell its menu items apart. A lookup walks the rows in order and yields the first whose range
 * contains the number. The table is constant and has static storage, so views and pointers into it
 * stay valid while the program runs.
 */
#include "app/command_table.h"

#include "app/calibration_commands.h"
#include "app/file_commands.h"
#include "app/graph_commands.h"
#include "app/help_commands.h"
#include "app/main_window.h"
#include "app/measure_commands.h"
#include "app/option_commands.h"
#include "app/print_commands.h"
#include "app/run_commands.h"
#include "resources/command_ids.h"

namespace {

using W = TMainWindow;

// Ordered by command number; every item of MENU_1, every accelerator and every button
// has exactly one line.
const CommandBinding Table[] = {
    // File
    {CmNew, CmNew, [](W& w, int) { w.NewCommand(); }},
    {CmOpen, CmOpen, [](W& w, int) { w.FileCommands().Open(); }},
    {CmSave, CmSave, [](W& w, int) { w.FileCommands().Save(); }},
    {CmSaveAs, CmSaveAs, [](W& w, int) { w.FileCommands().SaveAs(); }},
    {CmPageSetup, CmPageSetup, [](W& w, int) { w.PrintCommands().PageSetup(); }},
    {CmPrint, CmPrint, [](W& w, int) { w.PrintCommands().Print(); }},
    {CmConfigWrite, CmConfigWrite, [](W& w, int) { w.FileCommands().ConfigWrite(); }},
    {CmExit, CmExit, [](W& w, int) { w.ExitCommand(); }},
    // Work
    {CmRun, CmRun, [](W& w, int) { w.RunCommands().Run(); }},
    {CmPause, CmPause, [](W& w, int) { w.RunCommands().Pause(); }},
    {CmStop, CmStop, [](W& w, int) { w.RunCommands().Stop(); }},
    {CmContinue, CmContinue, [](W& w, int) { w.RunCommands().Continue(); }},
    {CmMeasurement, CmMeasurement, [](W& w, int) { w.MeasureCommands().Measurement(); }},
    {CmDescription, CmDescription, [](W& w, int) { w.MeasureCommands().Description(); }},
    // Range
    {CmXAxis, CmXAxis, [](W& w, int) { w.GraphCommands().XAxis(); }},
    {CmYAxis, CmYAxis, [](W& w, int) { w.GraphCommands().YAxis(); }},
    {CmDamping, CmDamping, [](W& w, int) { w.OptionCommands().Damping(); }},
    {CmPeriod, CmPeriod, [](W& w, int) { w.OptionCommands().Period(); }},
    {CmVessel, CmVessel, [](W& w, int) { w.OptionCommands().Vessel(); }},
    // Options
    {CmElectrodes2, CmElectrodes4, [](W& w, int c) { w.OptionCommands().Electrodes(c); }},
    {CmWaitForMembrane, CmStopAtMaxTime, [](W& w, int c) { w.OptionCommands().ToggleSwitch(c); }},
    {CmSlopeAnalysis, CmSlopeAnalysis, [](W& w, int) { w.OptionCommands().SlopeAnalysis(); }},
    // Methods
    {CmInsertMethod, CmInsertMethod, [](W& w, int) { w.FileCommands().InsertMethod(); }},
    {CmDeleteMethod, CmDeleteMethod, [](W& w, int) { w.FileCommands().DeleteMethod(); }},
    {CmMethodFirst, CmMethodLast, [](W& w, int c) { w.FileCommands().ChooseMethod(c); }},
    // Setup
    {CmCalibration, CmCalibration, [](W& w, int) { w.CalibrationCommands().Calibration(); }},
    {CmAutoZero, CmAutoZero, [](W& w, int) { w.OptionCommands().AutoZero(); }},
    {CmGraphSetup, CmGraphSetup, [](W& w, int) { w.GraphCommands().GraphSetup(); }},
    // Help
    {CmHelpIndex, CmHelpIndex, [](W& w, int) { w.HelpCommands().HelpIndex(); }},
    {CmModuleInfo, CmModuleInfo, [](W& w, int) { w.HelpCommands().ModuleInfo(); }},
    {CmAbout, CmAbout, [](W& w, int) { w.HelpCommands().About(); }},
};

}  // namespace

// The span copies nothing: it shows the rows themselves, in table order.
std::span<const CommandBinding> CommandTable() { return Table; }

// The result points into the table, so the caller neither frees nor changes it. Were two ranges to
// overlap, the earlier row would take the command; keep them disjoint when adding one.
const CommandBinding* FindCommand(int command) {
  for (const CommandBinding& binding : Table) {
    // Both ends belong to the range. With First equal to Last just that one number passes, whereas
    // CmMethodFirst to CmMethodLast claims each number in between, so no unrelated command may be
    // numbered inside such a range.
    if (command >= binding.First && command <= binding.Last) return &binding;
  }
  // Null means that no row covers the number; test for it before using the result.
  return nullptr;
}
