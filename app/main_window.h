#pragma once
// TMainWindow: the program's one window. A thin shell: it owns the shared state
// (MainWindowState), the menu, the status row and buttons, the back buffer of the graph
// and the window timer, routes every command through the one command table, and leaves
// the work to the handler groups of the subsystems (run_commands.h, file_commands.h...).
// Everything runs on the UI thread; operations that show a prompt block until it closes.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/activation_tracker.h"
#include "app/main_window_environment.h"
#include "app/main_window_state.h"
#include "app/prompts.h"

class QPrinter;
class QTimer;
class TBackBufferWidget;
class TCalibrationCommands;
class TControlRow;
class TFileCommands;
class TGraphCommands;
class THelpCommands;
class TMainMenu;
class TMeasureCommands;
class TOptionCommands;
class TPrintCommands;
class TRunCommands;

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and sets it up (settings and calibration read from the start-up
  // directory, menu, check marks, methods); a settings or calibration file that exists
  // but cannot be used is reported through env.Prompts before this returns. The window
  // is not shown.
  explicit TMainWindow(const MainWindowEnvironment& env, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // The shared state; handlers change it directly.
  MainWindowState State;

  // ---- Commands
  // Sends a command to its handler through the command table; unknown numbers are
  // ignored. Menu items, accelerators and buttons all arrive here.
  void Dispatch(int command);
  // Called before each command is dispatched; returning false stops it there. For tests
  // that record which commands the keys, buttons and items send.
  using CommandHook = std::function<bool(int command)>;
  void SetCommandHook(CommandHook hook) { Hook = std::move(hook); }

  // New (101): the save question, then the data cleared and the graph repainted.
  void NewCommand();
  // Exit (108): closes the window as its title bar does, save question included.
  void ExitCommand();

  // ---- Messages and the save question
  // Shows entry `code` (1..10) of the message table captioned "Kestrom" and returns the
  // answer; other codes show nothing and return MessageAnswer::None. Blocks.
  MessageAnswer ShowMessage(int code);
  // True when the caller may discard the data: no unsaved data, the answer No, or the
  // answer Yes followed by a Save command that succeeded. False on Cancel and when the
  // save failed or was cancelled, so that no data is lost. Blocks.
  bool QuerySave();
  // Stops any run, sets the time-axis minimum to "0", clears the points, empties status
  // fields 902 and 904, marks the data saved and untitled and resets the caption.
  void ResetData();
  // Sets the caption as given. CaptionFor gives the caption of an experiment file:
  // "Kestrom" for an empty title, else "Kestrom - [" + title + "]".
  void SetCaption(std::string_view caption);
  static std::string CaptionFor(std::string_view fileTitle);

  // The run state (201 recording, 202 paused, 203 stopped, 405 monitoring), kept by run
  // control.
  std::int16_t RunState() const;

  // ---- Status row
  void SetStatusText(int id, std::string_view text);  // ids 901..905, text as shown
  std::string StatusText(int id) const;

  // ---- Graph (the back buffer)
  // Redraws the whole graph at once: frame, labels and every stored point.
  void Repaint();
  // The frame alone (scales recomputed, readout and crosses cleared).
  void DrawGraphFrame();
  // One sample mapped and drawn on `dc` with the canvas' own pen and clip.
  void PlotPoint(Canvas& dc, double time, double capacitance);
  // A canvas for the whole client area, for one operation (crosses, zoom band, point
  // editing); whatever it draws reaches the screen. Destroy it before the next resize.
  std::unique_ptr<Canvas> ClientCanvas();
  // The live canvas of a run: taken at Run and Continue, kept until Stop. It has the
  // data pen and the plot rectangle of the moment it was taken as clip; a size change
  // keeps both. Taking it again while held returns the same canvas.
  Canvas& TakeRunDC();
  Canvas* RunDC() { return RunCanvas.get(); }
  void ReleaseRunDC();
  // Makes the data pen again from the options' LineColor (after the graph setup).
  void RemakeDataPen();
  const QImage& BackBuffer() const;
  TBackBufferWidget& Client() { return *ClientWidget; }

  // ---- The window timer (id 0): its messages run the sampling tick.
  void StartWindowTimer(int milliseconds);  // starts or restarts
  void KillWindowTimer();
  bool WindowTimerRunning() const;
  int WindowTimerInterval() const;     // milliseconds; meaningful while running
  QObject* WindowTimerObject() const;  // the timer's QObject, whose events carry its messages

  // ---- Methods menu
  // Labels of all method entries, the check mark of MethodIndex, Method copied from its
  // stored slot, both axes parsed again, Repaint.
  void SelectMethod();

  // ---- Environment and parts
  ModuleSet& Modules() { return ModulesRef; }
  TPrompts& Prompts() { return PromptsRef; }
  TClock& Clock() { return ClockRef; }
  TFreeSpace& FreeSpace() { return FreeSpaceRef; }
  TMainMenu& Menu() { return *MainMenu; }
  TControlRow& Controls() { return *ControlRow; }
  // The printer settings kept between prints (made at first use). Its print dialog offers
  // neither page numbers nor printing to a file.
  QPrinter& PrintSetup();

  TRunCommands& RunCommands() { return *RunGroup; }
  TFileCommands& FileCommands() { return *FileGroup; }
  TOptionCommands& OptionCommands() { return *OptionGroup; }
  TGraphCommands& GraphCommands() { return *GraphGroup; }
  TMeasureCommands& MeasureCommands() { return *MeasureGroup; }
  TPrintCommands& PrintCommands() { return *PrintGroup; }
  THelpCommands& HelpCommands() { return *HelpGroup; }
  TCalibrationCommands& CalibrationCommands() { return *CalibrationGroup; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadStartupFiles();
  void SetupWindow();
  void ClientResized(int width, int height);
  std::unique_ptr<Canvas> MakeCanvas();
  GraphInputs Inputs() const;
  void ClearReadout();
  bool OwnsWidget(QObject* object) const;
  bool OwnsKeyReceiver(QObject* object) const;
  bool HasKeyboardFocus() const;

  ModuleSet& ModulesRef;
  TPrompts& PromptsRef;
  TClock& ClockRef;
  TFreeSpace& FreeSpaceRef;

  TBackBufferWidget* ClientWidget = nullptr;  // owned by the window
  QTimer* WindowTimer = nullptr;              // owned by the window
  std::unique_ptr<TMainMenu> MainMenu;
  std::unique_ptr<TControlRow> ControlRow;
  std::unique_ptr<Canvas> RunCanvas;
  CanvasRect RunClip;
  std::unique_ptr<QPrinter> Printer;
  TActivationTracker Activation;
  CommandHook Hook;

  std::unique_ptr<TRunCommands> RunGroup;
  std::unique_ptr<TFileCommands> FileGroup;
  std::unique_ptr<TOptionCommands> OptionGroup;
  std::unique_ptr<TGraphCommands> GraphGroup;
  std::unique_ptr<TMeasureCommands> MeasureGroup;
  std::unique_ptr<TPrintCommands> PrintGroup;
  std::unique_ptr<THelpCommands> HelpGroup;
  std::unique_ptr<TCalibrationCommands> CalibrationGroup;
};
