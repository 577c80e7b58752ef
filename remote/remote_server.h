// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// TRemoteServer: the remote view's HTTP and WebSocket server, in a thread of its own with
// its own event loop. The window's thread hands it copies of what changed (points, marks,
// the status) through queued calls that return at once: the sampling tick never waits for
// the network. Commands of the page come back to the thread that made the server, queued
// (OnCommand), so that the window runs them as its own.
//
// What it serves: the page (GET /, /live.js, /live.css, compiled into the program: no file
// is ever read from the disk), GET /api/status, /api/points?from=N, /api/marks, the
// WebSocket /api/live, and POST /api/control (remote_rules.h decides who may). Limits: the
// request sizes of HttpLimits, at most MaxClients connections, a connection idle for
// RemoteServerConfig::IdleMilliseconds closed (a WebSocket is kept alive by the server's own status
// every few seconds).

#include <QHostAddress>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "remote/remote_rules.h"
#include "remote/remote_snapshot.h"

class QObject;
class QThread;
class TRemoteWorker;

struct RemoteServerConfig {
  // 127.0.0.1 alone unless other computers may connect (then every interface).
  bool AllowOtherComputers = false;
  std::uint16_t Port = 8151;  // 0: any free port (tests)
  bool AllowControl = false;
  std::string Token;
  // A connection that sends nothing for this long is closed (WebSockets excepted).
  int IdleMilliseconds = 30000;
};

class TRemoteServer {
 public:
  static constexpr int MaxClients = 32;

  TRemoteServer();
  ~TRemoteServer();  // stops the server
  TRemoteServer(const TRemoteServer&) = delete;
  TRemoteServer& operator=(const TRemoteServer&) = delete;

  // Starts the thread and listens; waits for the thread to listen (a command's wait, never
  // a tick's). False with `error` when the port cannot be had; nothing listens then.
  // A server that runs is stopped first.
  bool Start(const RemoteServerConfig& config, const RemoteSnapshot& snapshot, std::string& error);
  // Closes every connection and the listening socket and ends the thread; waits for it.
  void Stop();
  bool IsRunning() const { return Worker != nullptr; }
  // The port it listens on (the one chosen for port 0); 0 while stopped.
  std::uint16_t Port() const { return ListeningPort; }

  // The access rules change at once: returns when the server's thread has taken them, so a
  // new token refuses the old one from the next request on; the live connections opened
  // with the old one are closed. Waits for the server's thread (a command's wait).
  void SetAccess(bool allowControl, const std::string& token);

  // Hand-overs from the window's thread; each returns at once and does nothing while
  // stopped.
  void Replace(const RemoteSnapshot& snapshot);  // the points replaced whole
  void AddPoint(const RemotePoint& point);
  void SetMarks(std::vector<RemoteMark> marks);
  void SetStatus(const RemoteStatus& status);

  // Called on the thread that made the server with each control request that passed the
  // rules.
  std::function<void(const RemoteCommand&)> OnCommand;

  // Connections open now (HTTP and WebSocket); for tests.
  int ClientCount() const { return Clients.load(); }

 private:
  template <class Call>
  void Post(Call&& call);

  std::unique_ptr<QObject> Context;  // lives on the owner's thread, receives commands
  std::unique_ptr<QThread> Thread;
  TRemoteWorker* Worker = nullptr;  // lives on Thread
  std::uint16_t ListeningPort = 0;
  std::atomic<int> Clients{0};
};
