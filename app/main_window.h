// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// TMainWindow: the program's one window, a shell. It owns the experiment in memory, the
// stored methods, the menu, the status row and buttons, the graph on its back buffer and
// the handler groups of the subsystems, and routes every command through its one command
// table (window_commands.cpp) to the group that handles it: run_commands.h,
// file_commands.h, option_commands.h... Each group is given at construction only the parts
// it works on. Window messages go straight to their group: the timer to the run commands,
// the mouse of the client area to the graph commands. The recording journal
// (window_journal.h) is the experiment's observer; after each command and mouse message
// the window tells it of the method (Route).
// Everything runs on the UI thread; a command that shows a prompt blocks until it closes.

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

#include "app/activation_tracker.h"
#include "app/main_window_environment.h"
#include "experiment/experiment.h"
#include "records/config_record.h"
#include "remote/remote_rules.h"

class QLabel;
class TBackBufferWidget;
class TCalibrationCommands;
class TControlRow;
class TCorrectionUndo;
class TFileCommands;
class TGraphCommands;
class THelpCommands;
class TMainMenu;
class TMarkCommands;
class TMeasureCommands;
class TMembraneCommands;
class TRunEndNotice;
class TOptionCommands;
class TPrintCommands;
class TRemoteView;
class TRunCommands;
class TRunControl;
class TSaveQuestion;
class TWindowGraph;
class TWindowJournal;
class TWindowPrompts;
class TWindowTexts;

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and sets it up (settings and calibration read from the start-up
  // directory, menu, check marks, methods); a settings or calibration file that exists
  // but cannot be used is reported through env.Prompts before this returns. Then offers
  // the recordings left in env.JournalDirectory (journal_recovery.h). The window is not
  // shown.
  explicit TMainWindow(const MainWindowEnvironment& env, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // Sends a command to its handler through the command table (through Route); unknown
  // numbers are ignored. Menu items, accelerators and buttons all arrive here.
  void Dispatch(int command);

  // Opens `file` as File > Open opens the file chosen in its dialog: the save question
  // first, the same messages. For the file named on the command line and a file dropped
  // on the window.
  void OpenFile(const std::filesystem::path& file);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // One experiment file dragged from a file manager is taken (file_drop.h); its drop
  // opens it once the drop has ended.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Tests reach the parts through it (main_window_test_access.h).
  friend struct TMainWindowTestAccess;

  // The one command table: the numbers First..Last reach Handler, which gets the number
  // that arrived, so that one handler can serve a range.
  struct CommandBinding {
    int First;
    int Last;
    void (*Handler)(TMainWindow& window, int command);
  };
  static std::span<const CommandBinding> CommandTable();
  // The binding of `command`, or nullptr for a number no item sends.
  static const CommandBinding* FindCommand(int command);
  // Called before each command is dispatched; returning false stops it there.
  using CommandHook = std::function<bool(int command)>;

  // Runs one command's or mouse message's handler, then tells the experiment's observer of
  // the method (Experiment::NoteMethodChanged), changed or not: the one place where a
  // change of the method is noted, so that no handler has to. Defined in main_window.cpp,
  // the only unit that routes.
  template <class Handler>
  void Route(Handler&& handler);

  void BuildClientArea(const std::function<void(int)>& dispatch);
  void MakeRemoteView(const MainWindowEnvironment& env, TRunControl& run);
  void ConnectClientMessages();

  // A command of the remote page: a mark "remote: ..." of it at this moment, then, but for a
  // mark, the window's command of the same name.
  void RunRemoteCommand(const RemoteCommand& command);

  void ReadStartupFiles();
  void SetupWindow();
  bool OwnsWidget(QObject* object) const;
  bool OwnsKeyReceiver(QObject* object) const;
  bool HasKeyboardFocus() const;

  ModuleSet& Modules;
  TClock& Clock;
  const std::filesystem::path StartDirectory;

  Experiment Exp;
  ConfigRecord Config;  // stored methods, names, MethodCount, MethodIndex, stored options

  TBackBufferWidget* ClientWidget = nullptr;  // owned by the window
  QLabel* SimulationLabel = nullptr;          // owned by the client widget
  std::unique_ptr<TMainMenu> MainMenu;
  std::unique_ptr<TControlRow> ControlRow;
  std::unique_ptr<TWindowTexts> Texts;
  std::unique_ptr<TWindowPrompts> Prompts;
  std::unique_ptr<TWindowGraph> Graph;
  std::unique_ptr<TSaveQuestion> SaveQuestion;
  std::unique_ptr<TCorrectionUndo> Corrections;
  std::unique_ptr<TWindowJournal> Journal;  // the experiment's observer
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
  std::unique_ptr<TMarkCommands> MarkGroup;
  std::unique_ptr<TMembraneCommands> MembraneGroup;  // the experiment's last observer
  std::unique_ptr<TRunEndNotice> RunEnd;             // why a run stopped by itself
  // The experiment's last observer and the command "Remote view...": made last, so that it
  // goes first and its server stops before the parts it reads.
  std::unique_ptr<TRemoteView> Remote;
  // Commands and mouse messages running now (Route), nested ones counted: a command of the
  // remote page waits while it is not 0.
  int RouteDepth = 0;
};
