// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/mark_commands.h"

#include <QLineEdit>
#include <QString>

#include "acquisition/ui/event_mark_entry.h"
#include "app/main_menu.h"
#include "app/window_graph.h"
#include "app/window_layout.h"
#include "experiment/experiment.h"
#include "resources/command_ids.h"
#include "resources/menu_resource.h"
#include "ui/ansi_text.h"
#include "units/axis_range.h"

namespace {

QRect ToQRect(const ControlRect& r) { return QRect(r.X, r.Y, r.Width, r.Height); }

}  // namespace

TMarkCommands::TMarkCommands(Experiment& experiment, TRunControl& run, TWindowGraph& graph,
                             QWidget& client, TMainMenu& menu, const QWidget* stripLabel)
    : Exp(experiment),
      Run(run),
      Graph(graph),
      StripLabel(stripLabel),
      EntryWidget(new TEventMarkEntry(client, ToQRect(WindowLayout::EventMarkEntry))) {
  Place(client.width(), client.height());
  menu.Append(CmRun, MarkEventItem);
  EntryWidget->OnEnter = [this](const QString& text) { Keep(text); };
  EntryWidget->OnEscape = [this] { Drop(); };
}

TMarkCommands::~TMarkCommands() = default;

void TMarkCommands::ClientResized(int width, int height) { Place(width, height); }

void TMarkCommands::Place(int width, int height) {
  // The label is shown or hidden once, at start-up, but its width follows the font.
  const int stripFree =
      StripLabel != nullptr && !StripLabel->isHidden() ? StripLabel->geometry().right() + 1 : 0;
  EntryWidget->setGeometry(ToQRect(WindowLayout::EventMarkEntryFor(width, height, stripFree)));
}

void TMarkCommands::MarkEvent() {
  if (EntryWidget->IsOpen() && Noted) {
    EntryWidget->Field().setFocus(Qt::OtherFocusReason);
    return;
  }
  const std::optional<MarkMoment> moment = Run.MarkMomentNow();
  if (!moment) return;
  Noted = Pending{*moment, Exp.DataGeneration};
  const QWidget& client = *EntryWidget->parentWidget();
  Place(client.width(), client.height());
  EntryWidget->Open(FromAnsi(FormatWithUnit(moment->Time.Get(), Exp.TimeAxis)));
}

void TMarkCommands::Keep(const QString& text) {
  const std::optional<Pending> noted = Noted;
  Drop();
  if (!noted) return;
  // A new run, New or Open since E replaced the points the mark belonged to.
  const int index = noted->Moment.PointIndex;
  if (noted->Generation != Exp.DataGeneration || index >= Exp.Data.Count()) return;

  EventMark mark;
  mark.Time = noted->Moment.Time;
  mark.PointIndex = index;
  mark.Text = EventMarkText(ToAnsi(text));
  Add(std::move(mark));
}

void TMarkCommands::MarkNow(std::string_view text) {
  const std::optional<MarkMoment> moment = Run.MarkMomentNow();
  if (!moment) return;
  EventMark mark;
  mark.Time = moment->Time;
  mark.PointIndex = moment->PointIndex;
  mark.Text = EventMarkText(text);
  Add(std::move(mark));
}

void TMarkCommands::Add(EventMark mark) {
  const std::size_t place = Exp.AddMark(std::move(mark));
  // While stopped the graph is drawn again whole; while a run goes on the curve must go on
  // where it stands, so the mark is added to the graph as it is.
  if (Run.IsStopped()) {
    Graph.Repaint();
  } else {
    Graph.DrawNewMark(place);
  }
}

void TMarkCommands::Drop() {
  Noted.reset();
  EntryWidget->Close();
}
