// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/run_commands.h"

#include <QTimer>

#include "app/correction_undo.h"
#include "app/save_question.h"
#include "app/wait_pump.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "app/window_texts.h"

TRunCommands::TRunCommands(Experiment& experiment, ModuleSet& modules, TClock& clock,
                           TWindowGraph& graph, TWindowTexts& texts, TWindowPrompts& prompts,
                           TSaveQuestion& saveQuestion, TCorrectionUndo& corrections,
                           QWidget& window)
    : Graph(graph),
      Texts(texts),
      Prompts(prompts),
      SaveQuestion(saveQuestion),
      Corrections(corrections),
      Window(window),
      WindowTimer(std::make_unique<QTimer>()) {
  // Points must fall at the period, not at the coarse timer's steps of up to 5 %.
  WindowTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(WindowTimer.get(), &QTimer::timeout, WindowTimer.get(), [this] { Tick(); });
  RunControl = std::make_unique<TRunControl>(experiment, modules, *this, clock);
}

TRunCommands::~TRunCommands() = default;

void TRunCommands::Recording(CommandOutcome (TRunControl::*command)()) {
  const CommandOutcome outcome = (*RunControl.*command)();
  if (outcome == CommandOutcome::EscapeDuringWait) RunControl->Stop();
}

void TRunCommands::Run() { Recording(&TRunControl::Run); }

void TRunCommands::Pause() { RunControl->Pause(); }

void TRunCommands::Stop() { RunControl->Stop(); }

void TRunCommands::Continue() { Recording(&TRunControl::Continue); }

void TRunCommands::Tick() { RunControl->Tick(); }

void TRunCommands::SetStatusText(int id, std::string_view text) { Texts.SetStatusText(id, text); }

void TRunCommands::SetCaption(std::string_view text) { Texts.SetCaption(text); }

void TRunCommands::DrawGraphFrame() { Graph.DrawGraphFrame(); }

void TRunCommands::TakeRunDC() { Graph.TakeRunDC(); }

void TRunCommands::ReleaseRunDC() { Graph.ReleaseRunDC(); }

void TRunCommands::LiftPen() { Graph.View().PenUp = true; }

void TRunCommands::PointsReplaced() { Corrections.Clear(); }

void TRunCommands::StartTimer(int intervalMs) {
  ++TimerStartCount;
  WindowTimer->start(intervalMs);
}

void TRunCommands::StopTimer() { WindowTimer->stop(); }

void TRunCommands::Beep() { Prompts.Beep(); }

int TRunCommands::ShowMessage(int code) { return static_cast<int>(Prompts.ShowMessage(code)); }

bool TRunCommands::QuerySave() { return SaveQuestion.QuerySave(); }

void TRunCommands::ShowModuleFault(std::string_view text) { Prompts.ShowText(text); }

bool TRunCommands::PumpWaitEvents() {
  // The guard is open only for this look at the queue: a question asked before, after or
  // from inside the wait gets its input. The wait ends as soon as Escape is seen, so the
  // key need not be remembered from one look to the next.
  TWaitPump pump(&Window, WindowTimer.get());
  return pump.Pump();
}
