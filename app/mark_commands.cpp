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

QRect EntryPlace() {
  constexpr ControlRect r = WindowLayout::EventMarkEntry;
  return QRect(r.X, r.Y, r.Width, r.Height);
}

}  // namespace

TMarkCommands::TMarkCommands(Experiment& experiment, TRunControl& run, TWindowGraph& graph,
                             QWidget& client, TMainMenu& menu)
    : Exp(experiment),
      Run(run),
      Graph(graph),
      EntryWidget(new TEventMarkEntry(client, EntryPlace())) {
  menu.Append(CmRun, MarkEventItem);
  EntryWidget->OnEnter = [this](const QString& text) { Keep(text); };
  EntryWidget->OnEscape = [this] { Drop(); };
}

TMarkCommands::~TMarkCommands() = default;

void TMarkCommands::MarkEvent() {
  if (EntryWidget->IsOpen() && Noted) {
    EntryWidget->Field().setFocus(Qt::OtherFocusReason);
    return;
  }
  const std::optional<MarkMoment> moment = Run.MarkMomentNow();
  if (!moment) return;
  Noted = Pending{*moment, Exp.DataGeneration};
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
