// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The parts of TMainWindow that tests and benchmarks look at or drive directly: the
// experiment and the stored methods, the graph, run control and the window timer, the
// status row, the menu, the file dialogs' memory, the zoom, the recording journal, and the
// command table with its hook.
// The program itself never includes this header.

#include <QTimer>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include "acquisition/run_control.h"
#include "app/back_buffer_widget.h"
#include "app/control_row.h"
#include "app/file_commands.h"
#include "app/graph_commands.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/mark_commands.h"
#include "app/membrane_commands.h"
#include "app/remote_view.h"
#include "app/run_commands.h"
#include "app/window_graph.h"
#include "app/window_journal.h"
#include "app/window_prompts.h"
#include "app/window_texts.h"

struct TMainWindowTestAccess {
  using CommandBinding = TMainWindow::CommandBinding;
  using CommandHook = TMainWindow::CommandHook;

  static Experiment& Exp(TMainWindow& w) { return w.Exp; }
  static ConfigRecord& Config(TMainWindow& w) { return w.Config; }
  static const std::filesystem::path& StartDirectory(const TMainWindow& w) {
    return w.StartDirectory;
  }

  static TWindowGraph& Graph(TMainWindow& w) { return *w.Graph; }
  static TBackBufferWidget& Client(TMainWindow& w) { return *w.ClientWidget; }
  static TControlRow& Controls(TMainWindow& w) { return *w.ControlRow; }
  static TMainMenu& Menu(TMainWindow& w) { return *w.MainMenu; }
  static TWindowTexts& Texts(TMainWindow& w) { return *w.Texts; }
  static TWindowPrompts& Prompts(TMainWindow& w) { return *w.Prompts; }

  static TRunControl& Control(TMainWindow& w) { return w.RunGroup->Control(); }
  // 201 recording, 202 paused, 203 stopped, 405 monitoring.
  static RunStateCode RunState(TMainWindow& w) { return w.RunGroup->Control().RunState(); }
  static QTimer& Timer(TMainWindow& w) { return w.RunGroup->Timer(); }
  static int TimerStarts(TMainWindow& w) { return w.RunGroup->TimerStarts(); }
  static const FileDialogState& FileDialogs(TMainWindow& w) { return w.FileGroup->Dialogs(); }
  // The zoom band, whether a zoom is in force and the texts from before it.
  static const TZoom& Zoom(TMainWindow& w) { return w.GraphGroup->Zoom(); }
  static TEventMarkEntry& MarkEntry(TMainWindow& w) { return w.MarkGroup->Entry(); }
  static TWindowJournal& Journal(TMainWindow& w) { return *w.Journal; }
  static TMembraneCommands& Membrane(TMainWindow& w) { return *w.MembraneGroup; }
  static TRemoteView& Remote(TMainWindow& w) { return *w.Remote; }
  static TRunEndNotice& RunEnd(TMainWindow& w) { return *w.RunEnd; }

  // Called before each command is dispatched; returning false stops it there. For tests
  // that record which commands the keys, buttons and items send.
  static void SetCommandHook(TMainWindow& w, CommandHook hook) { w.Hook = std::move(hook); }
  static std::span<const CommandBinding> CommandTable() { return TMainWindow::CommandTable(); }
  static const CommandBinding* FindCommand(int command) {
    return TMainWindow::FindCommand(command);
  }
};
