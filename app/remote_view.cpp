// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/remote_view.h"

#include <QApplication>
#include <QHostAddress>
#include <QNetworkInterface>

#include "acquisition/run_control.h"
#include "app/main_menu.h"
#include "app/remote_view_dialog.h"
#include "app/window_prompts.h"
#include "app/window_texts.h"
#include "experiment/experiment.h"
#include "records/real6.h"
#include "resources/command_ids.h"
#include "resources/menu_resource.h"
#include "ui/ansi_text.h"

namespace {

// Feeds the remote server from the experiment and brings the page's commands back into the window.
// Observer calls send what changed: a stored point on its own, the marks as a full list, changed
// or replaced data as a new Snapshot. StatusTimer resends the status between those calls. Commands
// go into Pending and leave through RunPending, tried on arrival and at each timeout. Apply starts
// the server and the timer together and stops them together, and the observer calls send nothing
// while the server is not running.
constexpr int StatusMilliseconds = 200;

std::string Utf8(std::string_view ansi) { return FromAnsi(ansi).toStdString(); }

RemotePoint PointOf(const TDataPoint& point) {
  return RemotePoint{ReadReal6(point.Time), ReadReal6(point.Capacitance)};
}

// This computer's first address on a network, for the link other computers open.
QString NetworkAddress() {
  // Takes the first IPv4 address of the first interface that is up and not loopback, in the order
  // Qt lists them, so with two networks the link names just one. IPv6 entries are passed over.
  // With no match the loopback address is returned, and the link then opens on this computer
  // alone.
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    if (!(face.flags() & QNetworkInterface::IsUp) ||
        (face.flags() & QNetworkInterface::IsLoopBack)) {
      continue;
    }
    for (const QNetworkAddressEntry& entry : face.addressEntries()) {
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
    }
  }
  return QStringLiteral("127.0.0.1");
}

}  // namespace

TRemoteView::TRemoteView(const Experiment& experiment, const TRunControl& run,
                         const TWindowTexts& texts, TWindowPrompts& prompts, TMainMenu& menu,
                         std::filesystem::path settingsFile,
                         std::function<void(const RemoteCommand&)> runCommand,
                         std::function<bool()> idle)
    : Exp(experiment),
      Run(run),
      Texts(texts),
      Prompts(prompts),
      SettingsFile(std::move(settingsFile)),
      RunCommand(std::move(runCommand)),
      Idle(std::move(idle)) {
  menu.Append(CmElectrodes2, RemoteViewItem);
  Current = SettingsFile.empty() ? RemoteSettings{} : ReadRemoteSettings(SettingsFile);
  // An empty token makes the whole of Current come from a read with an empty path, so the port and
  // the switches are replaced along with the token.
  if (Current.Token.empty()) Current = ReadRemoteSettings({});
  // Set before the Apply below can start the server, so that no command arrives without a handler.
  // If the window is busy, the command stays in Pending for the next timeout.
  Remote.OnCommand = [this](const RemoteCommand& command) {
    Pending.push_back(command);
    RunPending();
  };
  StatusTimer.setInterval(StatusMilliseconds);
  QObject::connect(&StatusTimer, &QTimer::timeout, [this] {
    Remote.SetStatus(Status());
    RunPending();
  });
  // Not stored: these settings have just been read. Apply itself reports a port that cannot be
  // had, so its result is not needed here.
  if (Current.Enabled) Apply(Current, false);
}

TRemoteView::~TRemoteView() {
  StatusTimer.stop();
  Remote.Stop();
}

std::string TRemoteView::AddressOf(const RemoteSettings& settings, std::uint16_t port) {
  const QString host =
      settings.AllowOtherComputers ? NetworkAddress() : QStringLiteral("127.0.0.1");
  return QStringLiteral("http://%1:%2/?token=%3")
      .arg(host)
      .arg(port)
      .arg(QString::fromStdString(settings.Token))
      .toStdString();
}

void TRemoteView::RemoteViewDialog() {
  TRemoteViewDialog dialog(
      Current, [](const RemoteSettings& s) { return AddressOf(s, s.Port); }, Prompts.Owner());
  // Cancel leaves Current and the running server untouched, since the dialog edits only its own
  // widgets and token.
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;
  Apply(dialog.Settings(), true);
}

bool TRemoteView::Apply(const RemoteSettings& settings, bool store) {
  // Kept for the comparison of port and reach below, because Current is overwritten next. The
  // constructor passes Current itself, which makes that assignment a harmless self-assignment.
  const RemoteSettings old = Current;
  Current = settings;
  if (store && !SettingsFile.empty()) {
    std::string error;
    // A failed write is reported but does not end Apply: the new settings still hold until the
    // program closes.
    if (!WriteRemoteSettings(SettingsFile, Current, error)) {
      Prompts.ShowText("The settings of the remote view could not be written to " +
                       ToAnsi(QString::fromStdString(SettingsFile.string())) + ": " + error);
    }
  }
  if (!Current.Enabled) {
    StatusTimer.stop();
    Remote.Stop();
    // Commands still waiting are dropped, so that they do not run when the view is turned on again
    // later.
    Pending.clear();
    return true;
  }
  // The same place to listen: the rules change in the running server at once.
  if (Remote.IsRunning() && old.Port == Current.Port &&
      old.AllowOtherComputers == Current.AllowOtherComputers) {
    Remote.SetAccess(Current.AllowControl, Current.Token);
    return true;
  }
  RemoteServerConfig config;
  config.AllowOtherComputers = Current.AllowOtherComputers;
  config.Port = Current.Port;
  config.AllowControl = Current.AllowControl;
  config.Token = Current.Token;
  std::string error;
  // Reached when the server is not running, or when the port or the reach differs, as from 8080 to
  // 8081. The Snapshot gives the server all points stored so far, and PointStored then adds to
  // them one at a time.
  if (!Remote.Start(config, Snapshot(), error)) {
    // Current keeps Enabled set after a failure, so a later Apply with the same settings tries to
    // start again.
    StatusTimer.stop();
    Prompts.ShowText("The remote view cannot listen on port " + std::to_string(Current.Port) +
                     ": " + ToAnsi(QString::fromStdString(error)));
    return false;
  }
  StatusTimer.start();
  return true;
}

RemoteStatus TRemoteView::Status() const {
  RemoteStatus status;
  switch (Run.RunState()) {
    case RunStateCode::Recording:
      status.RunState = "recording";
      break;
    case RunStateCode::Paused:
      status.RunState = "paused";
      break;
    case RunStateCode::Monitoring:
      status.RunState = "monitoring";
      break;
    case RunStateCode::Stopped:
      status.RunState = "stopped";
      break;
  }
  for (int i = 0; i < 5; ++i)
    status.Fields[static_cast<std::size_t>(i)] = Utf8(Texts.StatusText(StatusState + i));
  status.FileName = Exp.Untitled ? std::string() : Utf8(Exp.FileTitle);
  // An unset std::function throws when called, and the constructor can get here through Apply
  // before the window has had a chance to set this one.
  if (MembraneFigures) status.Membrane = Utf8(MembraneFigures());
  status.TimeMin = Exp.TimeAxis.Low;
  status.TimeMax = Exp.TimeAxis.High;
  status.CapacitanceMin = Exp.CapacitanceAxis.Low;
  status.CapacitanceMax = Exp.CapacitanceAxis.High;
  return status;
}

std::vector<RemoteMark> TRemoteView::Marks() const {
  std::vector<RemoteMark> marks;
  marks.reserve(Exp.Marks.size());
  for (const EventMark& mark : Exp.Marks) {
    marks.push_back(RemoteMark{ReadReal6(mark.Time), mark.PointIndex, Utf8(mark.Text)});
  }
  return marks;
}

RemoteSnapshot TRemoteView::Snapshot() const {
  RemoteSnapshot snapshot;
  snapshot.Generation = Exp.DataGeneration;
  snapshot.Status = Status();
  snapshot.Points.reserve(static_cast<std::size_t>(Exp.Data.Count()));
  // Copies every point, so the cost grows with the length of the recording. PointStored therefore
  // sends a single point instead.
  for (int i = 0; i < Exp.Data.Count(); ++i) snapshot.Points.push_back(PointOf(Exp.Data.At(i)));
  snapshot.Marks = Marks();
  return snapshot;
}

void TRemoteView::RunPending() {
  // One command at a time, each only while the window waits for its user: never inside
  // another command, a dialog or a wait.
  while (!Pending.empty() && Remote.IsRunning() && Idle()) {
    // Copied and removed before it runs: the command may open a nested event loop whose timeout
    // calls RunPending again, and it must not be found there twice. The loop tests its conditions
    // anew for each command, because the one before may have changed them.
    const RemoteCommand command = Pending.front();
    Pending.pop_front();
    RunCommand(command);
  }
}

void TRemoteView::RecordingBegun(const Experiment&, bool) {
  if (Remote.IsRunning()) Remote.SetStatus(Status());
}

// Points stored while the server is off need no queue here, because Start takes them from the
// experiment in its Snapshot.
void TRemoteView::PointStored(const Experiment& experiment, int index) {
  // The tick's share: one point copied and handed over.
  if (Remote.IsRunning()) Remote.AddPoint(PointOf(experiment.Data.At(index)));
}

// The index is not used: a changed point has no message of its own, so everything is sent again.
void TRemoteView::PointChanged(const Experiment&, int) {
  if (Remote.IsRunning()) Remote.Replace(Snapshot());
}

void TRemoteView::DataReplaced(const Experiment&) {
  if (Remote.IsRunning()) Remote.Replace(Snapshot());
}

void TRemoteView::MarkAdded(const Experiment&, std::size_t) {
  if (Remote.IsRunning()) Remote.SetMarks(Marks());
}

// Saving can change the file name in the status, which is sent now instead of at the next timeout.
void TRemoteView::Saved(const Experiment&, const std::filesystem::path&, bool) {
  if (Remote.IsRunning()) Remote.SetStatus(Status());
}
