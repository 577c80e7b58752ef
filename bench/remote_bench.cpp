// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The remote view while recording: 20 live pages connected (WebSocket clients on a thread
// of their own), one point handed over per iteration as the sampling tick hands it.
// BM_RemoteAddPoint: the time on the handing thread alone (the tick's cost).
// BM_RemotePointToPage: the time from the hand-over to the arrival in every page, over
// points 50 ms apart as at a 0.05 s period; counters p50_ms and p99_ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "remote/remote_server.h"

namespace {

constexpr int Pages = 20;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "remote_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// The pages: WebSockets living on a thread of their own, noting each point's delay (its
// time field carries the moment it was handed over).
class TPages {
 public:
  explicit TPages(std::uint16_t port) {
    Context.moveToThread(&Thread);
    Thread.start();
    QMetaObject::invokeMethod(
        &Context,
        [this, port] {
          for (int i = 0; i < Pages; ++i) {
            auto* page = new QWebSocket(QStringLiteral("http://127.0.0.1:%1").arg(port));
            QObject::connect(page, &QWebSocket::connected, [this] { ++Connected; });
            QObject::connect(page, &QWebSocket::textMessageReceived, [this](const QString& text) {
              const double arrived = Now();
              const qsizetype at = text.indexOf(QLatin1String("\"points\":[["));
              if (at < 0 || !text.contains(QLatin1String("\"type\":\"points\""))) return;
              const double sent =
                  text.mid(at + 11, text.indexOf(',', at + 11) - at - 11).toDouble();
              std::lock_guard lock(Mutex);
              Delays.push_back(arrived - sent);
            });
            page->setParent(&Context);
            page->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(port)));
          }
        },
        Qt::BlockingQueuedConnection);
    while (Connected.load() < Pages) QThread::msleep(5);
  }
  ~TPages() {
    QMetaObject::invokeMethod(
        &Context, [this] { qDeleteAll(Context.children()); }, Qt::BlockingQueuedConnection);
    Thread.quit();
    Thread.wait();
  }
  std::vector<double> TakeDelays() {
    std::lock_guard lock(Mutex);
    return std::exchange(Delays, {});
  }
  std::size_t Count() {
    std::lock_guard lock(Mutex);
    return Delays.size();
  }

 private:
  QThread Thread;
  QObject Context;  // lives on Thread, the pages' parent
  std::atomic<int> Connected{0};
  std::mutex Mutex;
  std::vector<double> Delays;
};

struct Setup {
  TRemoteServer Server;
  std::unique_ptr<TPages> Live;
  Setup() {
    App();
    RemoteServerConfig config;
    config.Port = 0;
    config.Token = "0123456789abcdef0123456789abcdef";
    std::string error;
    Server.Start(config, {}, error);
    Live = std::make_unique<TPages>(Server.Port());
  }
};

void BM_RemoteAddPoint(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) setup.Server.AddPoint({Now(), 100});
  state.counters["pages"] = Pages;
}
BENCHMARK(BM_RemoteAddPoint)->Iterations(2000);

void BM_RemotePointToPage(benchmark::State& state) {
  Setup setup;
  setup.Live->TakeDelays();
  for (auto _ : state) {
    setup.Server.AddPoint({Now(), 100});
    QThread::msleep(50);
  }
  while (setup.Live->Count() < static_cast<std::size_t>(state.iterations()) * Pages)
    QThread::msleep(5);
  std::vector<double> delays = setup.Live->TakeDelays();
  std::sort(delays.begin(), delays.end());
  state.counters["p50_ms"] = delays[delays.size() / 2] * 1000;
  state.counters["p99_ms"] = delays[delays.size() * 99 / 100] * 1000;
}
BENCHMARK(BM_RemotePointToPage)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
