// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// TRemoteView: the remote view in the window (remote/README.md): the experiment's last
// observer, which hands the server copies of each stored point, the marks and the points
// replaced, and every 200 ms the status row's texts, the run state and the axes; and the
// command "Remote view..." (410, Options menu), its dialog and its per-user settings.
//
// Threading: told on the window's thread, from the tick among others; every hand-over is a
// queued call to the server's thread that returns at once. A command of the page arrives
// on the window's thread and waits there until the window is idle (no command running, no
// modal box or dialog open, no nested event loop), then runs as the window's own command:
// every question it asks is asked on this computer.

#include <QObject>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "experiment/experiment_observer.h"
#include "remote/remote_server.h"
#include "remote/remote_settings.h"

class TMainMenu;
class TRunControl;
class TWindowPrompts;
class TWindowTexts;
struct Experiment;

class TRemoteView : public TExperimentObserver {
 public:
  // `settingsFile`: the per-user settings (empty: in memory only); a view left on there is
  // turned on now (a port that cannot be had is said through `prompts`). `runCommand` runs
  // a command of the page; `idle` says whether the window may run one now. Appends
  // "Remote view..." to the Options menu of `menu`. Everything given must outlive this.
  TRemoteView(const Experiment& experiment, const TRunControl& run, const TWindowTexts& texts,
              TWindowPrompts& prompts, TMainMenu& menu, std::filesystem::path settingsFile,
              std::function<void(const RemoteCommand&)> runCommand, std::function<bool()> idle);
  ~TRemoteView() override;

  // 410: the dialog; OK stores the settings and turns the server on or off as they say.
  void RemoteViewDialog();

  // Turns the server on or off as `settings` say and keeps them (written to the settings
  // file when `store`). False when it should run but cannot (said through the prompts).
  bool Apply(const RemoteSettings& settings, bool store);

  // The membrane's figures of the latest point for the page's status ("" when unknown);
  // set by the window, which owns the membrane's parameters.
  std::function<std::string()> MembraneFigures;

  const RemoteSettings& Settings() const { return Current; }
  const TRemoteServer& Server() const { return Remote; }
  // The address a browser opens, the token in it: 127.0.0.1, or this computer's address on
  // the network when other computers may connect.
  static std::string AddressOf(const RemoteSettings& settings, std::uint16_t port);

  void RecordingBegun(const Experiment& experiment, bool continued) override;
  void PointStored(const Experiment& experiment, int index) override;
  void PointChanged(const Experiment& experiment, int index) override;
  void DataReplaced(const Experiment& experiment) override;
  void MarkAdded(const Experiment& experiment, std::size_t position) override;
  void Saved(const Experiment& experiment, const std::filesystem::path& file,
             bool runGoesOn) override;

 private:
  RemoteSnapshot Snapshot() const;
  RemoteStatus Status() const;
  std::vector<RemoteMark> Marks() const;
  void RunPending();

  const Experiment& Exp;
  const TRunControl& Run;
  const TWindowTexts& Texts;
  TWindowPrompts& Prompts;
  const std::filesystem::path SettingsFile;
  std::function<void(const RemoteCommand&)> RunCommand;
  std::function<bool()> Idle;
  RemoteSettings Current;
  TRemoteServer Remote;
  QTimer StatusTimer;  // the status and the commands waiting, while the server runs
  std::deque<RemoteCommand> Pending;
};
