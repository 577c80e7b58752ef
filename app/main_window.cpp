#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPrinter>
#include <QTimer>

#include "app/accelerators.h"
#include "app/ansi_text.h"
#include "app/back_buffer_widget.h"
#include "app/calibration_commands.h"
#include "app/command_table.h"
#include "app/control_row.h"
#include "app/file_commands.h"
#include "app/graph_commands.h"
#include "app/help_commands.h"
#include "app/main_menu.h"
#include "app/measure_commands.h"
#include "app/option_commands.h"
#include "app/print_commands.h"
#include "app/program_info.h"
#include "app/run_commands.h"
#include "resources/command_ids.h"
#include "resources/icon_resource.h"
#include "resources/message_table.h"

TMainWindow::TMainWindow(const MainWindowEnvironment& env, QWidget* parent)
    : QMainWindow(parent),
      ModulesRef(env.Modules),
      PromptsRef(env.Prompts),
      ClockRef(env.Clock),
      FreeSpaceRef(env.FreeSpace) {
  const auto dispatch = [this](int command) { Dispatch(command); };

  // The caption and the menu.
  setWindowTitle(QString::fromLatin1(ProgramName));
  MainMenu = std::make_unique<TMainMenu>(*menuBar(), dispatch);
  // The icon. Double clicks need no registration: the toolkit always reports them.
  setWindowIcon(QIcon(QPixmap(ICON_1)));

  // The client area with the back buffer; the frames, status fields and buttons on it.
  ClientWidget = new TBackBufferWidget(this);
  setCentralWidget(ClientWidget);
  ControlRow = std::make_unique<TControlRow>(*ClientWidget, dispatch);

  RunGroup = std::make_unique<TRunCommands>(*this);
  FileGroup = std::make_unique<TFileCommands>(*this);
  OptionGroup = std::make_unique<TOptionCommands>(*this);
  GraphGroup = std::make_unique<TGraphCommands>(*this);
  MeasureGroup = std::make_unique<TMeasureCommands>(*this);
  PrintGroup = std::make_unique<TPrintCommands>(*this);
  HelpGroup = std::make_unique<THelpCommands>(*this);
  CalibrationGroup = std::make_unique<TCalibrationCommands>(*this);

  // Window messages: size, mouse and the timer reach their handlers directly.
  ClientWidget->OnResized = [this](int w, int h) { ClientResized(w, h); };
  ClientWidget->OnLeftButtonDown = [this](const MouseInput& m) { GraphGroup->LeftButtonDown(m); };
  ClientWidget->OnLeftButtonDoubleClick = [this](const MouseInput& m) {
    GraphGroup->LeftButtonDoubleClick(m);
  };
  ClientWidget->OnRightButtonDown = [this](const MouseInput& m) { GraphGroup->RightButtonDown(m); };
  ClientWidget->OnMouseMove = [this](const MouseInput& m) { GraphGroup->MouseMove(m); };
  ClientWidget->OnRightButtonUp = [this](const MouseInput& m) { GraphGroup->RightButtonUp(m); };
  WindowTimer = new QTimer(this);
  // Points must fall at the period, not at the coarse timer's steps of up to 5 %.
  WindowTimer->setTimerType(Qt::PreciseTimer);
  connect(WindowTimer, &QTimer::timeout, this, [this] { RunGroup->Tick(); });

  // Keys and presses anywhere in the window: the accelerators, and telling a click
  // activation from a keyboard one.
  qApp->installEventFilter(this);

  State.StartDirectory = env.StartDirectory;
  ReadStartupFiles();
  SetupWindow();
  resize(880, 640);
  ClientWidget->setFocus();
}

TMainWindow::~TMainWindow() {
  qApp->removeEventFilter(this);
  // The live canvas draws on the client's buffer: it goes first.
  RunCanvas.reset();
}

void TMainWindow::Dispatch(int command) {
  if (Hook && !Hook(command)) return;
  if (const CommandBinding* binding = FindCommand(command)) binding->Handler(*this, command);
}

void TMainWindow::NewCommand() {
  if (!QuerySave()) return;
  ResetData();
  Repaint();
}

void TMainWindow::ExitCommand() { close(); }

MessageAnswer TMainWindow::ShowMessage(int code) {
  const MessageResource* message = FindMessage(code);
  if (!message) return MessageAnswer::None;
  return PromptsRef.AskMessage(
      this, MessageBoxRequest{MessageCaption, message->Text, message->Icon, message->Buttons});
}

bool TMainWindow::QuerySave() {
  if (!State.DataModified) return true;
  switch (ShowMessage(MsgDataNotSaved)) {
    case MessageAnswer::Yes:
      // Only a save that succeeded (it clears DataModified) lets the data go: a failed or
      // cancelled save keeps it, as Cancel would.
      Dispatch(CmSave);
      return !State.DataModified;
    case MessageAnswer::No:
      return true;
    default:
      // Cancel, and a box closed without an answer, keep the data.
      return false;
  }
}

void TMainWindow::ResetData() {
  RunGroup->Stop();
  State.Method.TimeMinText().Set("0");
  State.ParseAxes();
  State.Data = DataCollection();  // the program's own capacity again, whatever a file had
  SetStatusText(StatusTime, "");
  SetStatusText(StatusCount, "");
  State.DataModified = false;
  State.Untitled = true;
  State.FileTitle.clear();
  SetCaption(CaptionFor(""));
}

std::string TMainWindow::CaptionFor(std::string_view fileTitle) {
  std::string caption = ProgramName;
  if (!fileTitle.empty()) caption += " - [" + std::string(fileTitle) + "]";
  return caption;
}

void TMainWindow::SetCaption(std::string_view caption) { setWindowTitle(FromAnsi(caption)); }

std::int16_t TMainWindow::RunState() const {
  return static_cast<std::int16_t>(RunGroup->Control().RunState());
}

void TMainWindow::SetStatusText(int id, std::string_view text) {
  ControlRow->SetText(id, FromAnsi(text));
}

std::string TMainWindow::StatusText(int id) const { return ToAnsi(ControlRow->Text(id)); }

void TMainWindow::StartWindowTimer(int milliseconds) { WindowTimer->start(milliseconds); }

void TMainWindow::KillWindowTimer() { WindowTimer->stop(); }

bool TMainWindow::WindowTimerRunning() const { return WindowTimer->isActive(); }

int TMainWindow::WindowTimerInterval() const { return WindowTimer->interval(); }

QObject* TMainWindow::WindowTimerObject() const { return WindowTimer; }

QPrinter& TMainWindow::PrintSetup() {
  // Made at first use: asking the print system for its printers takes time that a
  // program which never prints should not spend at start-up.
  if (!Printer) Printer = std::make_unique<QPrinter>();
  return *Printer;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (!QuerySave()) {
    event->ignore();
    return;
  }
  RunGroup->Stop();
  State.Data.Clear();
  KillWindowTimer();
  ReleaseRunDC();
  event->accept();
}

bool TMainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    Activation.Activated(ClockRef.SystemMillis());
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
      if (OwnsWidget(watched) &&
          Activation.MousePressed(isActiveWindow(), ClockRef.SystemMillis())) {
        Repaint();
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
