// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "app/accelerators.h"
#include "app/back_buffer_widget.h"
#include "app/calibration_commands.h"
#include "app/control_row.h"
#include "app/correction_undo.h"
#include "app/file_commands.h"
#include "app/file_drop.h"
#include "app/graph_commands.h"
#include "app/help_commands.h"
#include "app/journal_recovery.h"
#include "app/main_menu.h"
#include "app/mark_commands.h"
#include "app/measure_commands.h"
#include "app/membrane_commands.h"
#include "app/option_commands.h"
#include "app/print_commands.h"
#include "app/program_info.h"
#include "app/remote_view.h"
#include "app/run_commands.h"
#include "app/run_end_notice.h"
#include "app/save_question.h"
#include "app/simulation_label.h"
#include "app/window_graph.h"
#include "app/window_journal.h"
#include "app/window_prompts.h"
#include "app/window_texts.h"
#include "resources/command_ids.h"
#include "resources/icon_resource.h"
#include "ui/ansi_text.h"
#include "ui/screen_fit.h"

template <class Handler>
void TMainWindow::Route(Handler&& handler) {
  ++RouteDepth;
  // The membrane's marks of points stored outside a tick are there before a command sees
  // the marks (a save).
  MembraneGroup->Refresh(Exp);
  handler();
  Exp.NoteMethodChanged();
  // A command may have stopped or started a run, or changed the membrane's parameters.
  MembraneGroup->Refresh(Exp);
  --RouteDepth;
}

namespace {

// The experiment file of a drag or a drop, accepted with a copy or link action; anything
// else is ignored, so that the drag shows it cannot be dropped.
std::optional<std::filesystem::path> TakeDroppedFile(QDropEvent& event) {
  const Qt::DropAction action = ExperimentDropAction(event.possibleActions());
  std::optional<std::filesystem::path> file;
  if (action != Qt::IgnoreAction && event.mimeData())
    file = DroppedExperimentFile(*event.mimeData());
  if (!file) {
    event.ignore();
    return std::nullopt;
  }
  event.setDropAction(action);
  event.accept();
  return file;
}

// The plot's size rule keeps its lower edge 25 pixels above the client's from a client
// height of 105 up (below that the plot would reach past the client area).
constexpr int LeastPlotClientHeight = 105;

QSize LeastClientSize(QSize rows) {
  return QSize(rows.width(), std::max(rows.height(), LeastPlotClientHeight));
}

}  // namespace

TMainWindow::TMainWindow(const MainWindowEnvironment& env, QWidget* parent)
    : QMainWindow(parent),
      Modules(env.Modules),
      Clock(env.Clock),
      StartDirectory(env.StartDirectory) {
  const auto dispatch = [this](int command) { Dispatch(command); };

  // The caption and the menu.
  setWindowTitle(QString::fromLatin1(ProgramName));
  MainMenu = std::make_unique<TMainMenu>(*menuBar(), dispatch);
  // The icon. Double clicks need no registration: the toolkit always reports them.
  setWindowIcon(QIcon(QPixmap(ICON_1)));

  BuildClientArea(dispatch);

  // The parts the handler groups work on.
  Texts = std::make_unique<TWindowTexts>(*this, *ControlRow);
  Prompts = std::make_unique<TWindowPrompts>(env.Prompts, *this);
  Graph = std::make_unique<TWindowGraph>(*ClientWidget, Exp, *Texts);
  // Its Yes saves through the file group, made below; the question is asked only later.
  SaveQuestion = std::make_unique<TSaveQuestion>(Exp, *Prompts,
                                                 [this] { return FileGroup->SaveForQuestion(); });
  Corrections = std::make_unique<TCorrectionUndo>(*MainMenu);
  Journal = std::make_unique<TWindowJournal>(env.JournalDirectory, env.JournalFreeSpace, *Prompts);
  // Every change of the experiment reaches the journal first: what a crash must not lose is
  // handed to its writer before anything is drawn. Another view goes after the graph: the
  // membrane, which the file group saves and opens with the experiment.
  RunGroup = std::make_unique<TRunCommands>(Exp, Modules, Clock, *Graph, *Texts, *Prompts,
                                            *SaveQuestion, *Corrections, *this);
  TRunControl& run = RunGroup->Control();
  MembraneGroup = std::make_unique<TMembraneCommands>(*Prompts, *MainMenu, run, *ClientWidget,
                                                      *SimulationLabel, env.UserConfigDirectory);
  Exp.Observers = {Journal.get(), Graph.get(), MembraneGroup.get()};
  RunEnd = std::make_unique<TRunEndNotice>(run, *ClientWidget, MembraneGroup->Figures());
  // A tick that stopped the run (a break, the maximum time, a full collection) hides the
  // figures and says why: after the run's own handler of the timer.
  QObject::connect(&RunGroup->Timer(), &QTimer::timeout, this, [this] {
    MembraneGroup->Refresh(Exp);
    RunEnd->TickDone();
  });
  FileGroup = std::make_unique<TFileCommands>(Exp, Config, *MainMenu, *Graph, *Texts, *Prompts,
                                              *SaveQuestion, *Corrections, run, *MembraneGroup,
                                              env.FreeSpace, StartDirectory, env.WorkingDirectory);
  OptionGroup = std::make_unique<TOptionCommands>(Exp, *MainMenu, *Graph, *Prompts, run);
  GraphGroup =
      std::make_unique<TGraphCommands>(Exp, Config, *Graph, *Texts, *Prompts, run, *Corrections);
  MeasureGroup = std::make_unique<TMeasureCommands>(Exp, *MainMenu, *Graph, *Prompts, run, Modules);
  PrintGroup = std::make_unique<TPrintCommands>(Exp, *Graph, *Texts, *Prompts, env.FreeSpace);
  HelpGroup = std::make_unique<THelpCommands>(Modules, *Graph, *Prompts, StartDirectory);
  CalibrationGroup =
      std::make_unique<TCalibrationCommands>(Exp, run, Modules, *Graph, *Prompts, StartDirectory);
  MarkGroup =
      std::make_unique<TMarkCommands>(Exp, run, *Graph, *ClientWidget, *MainMenu, SimulationLabel);
  MakeRemoteView(env, run);

  ConnectClientMessages();

  // Keys and presses anywhere in the window: the accelerators, and telling a click
  // activation from a keyboard one.
  qApp->installEventFilter(this);
  // An experiment file dragged from a file manager.
  setAcceptDrops(true);

  ReadStartupFiles();
  SetupWindow();
  ResizeInsideScreen(*this, QSize(880, 640));
  ClientWidget->setFocus();
  OfferLeftJournals(*Journal, *FileGroup, *Prompts);
}

// The client area with the back buffer; the frames, status fields and buttons on it.
void TMainWindow::BuildClientArea(const std::function<void(int)>& dispatch) {
  ClientWidget = new TBackBufferWidget(this);
  setCentralWidget(ClientWidget);
  ControlRow = std::make_unique<TControlRow>(*ClientWidget, dispatch);
  SimulationLabel = MakeSimulationLabel(*ClientWidget, Modules);
  // The window is never made smaller than its rows need for every button and status field
  // to be whole; the graph keeps what is left below them. A control put into the row later
  // (right of the buttons, in the free part of the tool strip) is to count in this extent.
  // On a screen smaller than that (scale 2 on 1024 x 768 leaves 512 x 384) the minimum is
  // the screen's room instead, so that the whole window can still be seen and moved; the
  // row is then cut at the right.
  ControlRow->ExtentChanged = [this](QSize extent) {
    const QSize room = RoomOnScreen(*this) - QSize(0, menuBar()->sizeHint().height());
    ClientWidget->setMinimumSize(LeastClientSize(extent).boundedTo(room));
  };
  ControlRow->ExtentChanged(ControlRow->Extent());
}

// The remote view: the experiment's last observer. A command of its page runs as the
// window's own, after a mark that says so, once the window is idle.
void TMainWindow::MakeRemoteView(const MainWindowEnvironment& env, TRunControl& run) {
  Remote = std::make_unique<TRemoteView>(
      Exp, run, *Texts, *Prompts, *MainMenu, env.RemoteSettingsFile,
      [this](const RemoteCommand& command) { RunRemoteCommand(command); },
      [this] {
        return RouteDepth == 0 && !QApplication::activeModalWidget() &&
               QThread::currentThread()->loopLevel() <= 1;
      });
  Exp.Observers.push_back(Remote.get());
  Remote->MembraneFigures = [this]() -> std::string {
    if (Exp.Data.Empty()) return {};
    return MembraneFiguresText(Exp.Data.At(Exp.Data.Count() - 1).Capacitance.Get(),
                               MembraneGroup->Parameters());
  };
}

// Window messages: size and mouse reach their handlers directly, the mouse through Route as
// the commands (a zoom, its undo and an axis strip's dialog change the method); the timer is
// the run commands' own.
void TMainWindow::ConnectClientMessages() {
  ClientWidget->OnResized = [this](int w, int h) {
    Graph->ClientResized(w, h);
    MarkGroup->ClientResized(w, h);
  };
  const auto mouse = [this](void (TGraphCommands::*handler)(const MouseInput&)) {
    return [this, handler](const MouseInput& m) { Route([&] { (*GraphGroup.*handler)(m); }); };
  };
  ClientWidget->OnLeftButtonDown = mouse(&TGraphCommands::LeftButtonDown);
  ClientWidget->OnLeftButtonDoubleClick = [this](const MouseInput& m) {
    const DoubleClickActions actions = GraphGroup->DoubleClickActionsAt(m);
    Route([&] { GraphGroup->AxisStripDialog(actions); });
    if (actions.GraphUndo) Route([&] { GraphGroup->GraphUndo(); });
  };
  ClientWidget->OnRightButtonDown = mouse(&TGraphCommands::RightButtonDown);
  ClientWidget->OnMouseMove = mouse(&TGraphCommands::MouseMove);
  ClientWidget->OnRightButtonUp = mouse(&TGraphCommands::RightButtonUp);
}

TMainWindow::~TMainWindow() {
  qApp->removeEventFilter(this);
  // Nothing listens once the window goes.
  Remote.reset();
  // A journal still open stays behind for recovery; nothing after this is journalled or
  // drawn.
  Exp.Observers.clear();
  Journal.reset();
  // The live canvas draws on the client's buffer: it goes first.
  Graph->ReleaseRunDC();
}

void TMainWindow::RunRemoteCommand(const RemoteCommand& command) {
  const std::string word(RemoteCommandName(command.What));
  const std::string text =
      command.What == RemoteCommand::Kind::Mark ? "remote: " + command.Text : "remote: " + word;
  Route([&] { MarkGroup->MarkNow(ToAnsi(QString::fromStdString(text))); });
  switch (command.What) {
    case RemoteCommand::Kind::Mark:
      break;
    case RemoteCommand::Kind::Pause:
      Dispatch(CmPause);
      break;
    case RemoteCommand::Kind::Continue:
      Dispatch(CmContinue);
      break;
    case RemoteCommand::Kind::Stop:
      Dispatch(CmStop);
      break;
  }
}

void TMainWindow::Dispatch(int command) {
  RunEnd->Hide();
  Route([&] {
    // A hook that stops the command stands in for its handler.
    if (Hook && !Hook(command)) return;
    if (const CommandBinding* binding = FindCommand(command)) binding->Handler(*this, command);
  });
}

void TMainWindow::OpenFile(const std::filesystem::path& file) { FileGroup->OpenFile(file); }

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) { TakeDroppedFile(*event); }

void TMainWindow::dragMoveEvent(QDragMoveEvent* event) { TakeDroppedFile(*event); }

void TMainWindow::dropEvent(QDropEvent* event) {
  const std::optional<std::filesystem::path> file = TakeDroppedFile(*event);
  if (!file) return;
  // The file manager waits until the drop has been answered: the save question and the
  // reading come after that, from the event loop.
  QTimer::singleShot(0, this, [this, dropped = *file] { OpenFile(dropped); });
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (!SaveQuestion->QuerySave()) {
    event->ignore();
    return;
  }
  RunGroup->Stop();
  Exp.NoteDiscarded();
  Exp.Data.Clear();
  RunGroup->StopTimer();
  Graph->ReleaseRunDC();
  event->accept();
}

bool TMainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    Activation.Activated(Clock.SystemMillis());
  } else if (event->type() == QEvent::WindowDeactivate) {
    Activation.Deactivated();
  }
  return QMainWindow::event(event);
}

bool TMainWindow::OwnsWidget(QObject* object) const {
  const QWidget* widget =
      object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
  return widget && widget->window() == this;
}

bool TMainWindow::OwnsKeyReceiver(QObject* object) const {
  if (OwnsWidget(object)) return true;
  // The pop-ups of the menu bar are windows of their own.
  const QMenu* menu = qobject_cast<QMenu*>(object);
  return menu && menu->parentWidget() && menu->parentWidget()->window() == this;
}

bool TMainWindow::HasKeyboardFocus() const {
  // An open menu or a modal dialog has the keys, even when they are sent to this window.
  return isActiveWindow() && !QApplication::activePopupWidget() &&
         (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == this);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Repaint before the press itself is handled, as an activation comes first.
      if (OwnsWidget(watched) && Activation.MousePressed(isActiveWindow(), Clock.SystemMillis())) {
        Graph->Repaint();
      }
      break;
    case QEvent::ShortcutOverride:
      // The items' keys are only shown in the menu: claiming the key here keeps their
      // shortcuts from firing, so the menus keep their mnemonics and the window its
      // accelerators.
      if (OwnsKeyReceiver(watched) && AcceleratorCommand(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (!OwnsWidget(watched)) break;
      Activation.KeyEvent();
      // What is typed into a text field of the window (an event mark) is text.
      if (qobject_cast<QLineEdit*>(watched)) break;
      // The menu bar in keyboard mode takes letters as the mnemonics of its pop-ups.
      if (HasKeyboardFocus() && !qobject_cast<QMenuBar*>(watched)) {
        if (const int command = AcceleratorCommand(*static_cast<QKeyEvent*>(event))) {
          Dispatch(command);
          return true;
        }
      }
      break;
    case QEvent::KeyRelease:
      if (OwnsWidget(watched)) Activation.KeyEvent();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}
