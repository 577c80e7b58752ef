#include "graph/event_mark_drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "experiment/experiment.h"
#include "graph/point_picking.h"

namespace {

// Room between a line and its text, and from the plot's top edge.
constexpr int TextGap = 3;
constexpr int TextTop = 2;

struct MarkPlace {
  int X = 0;
  bool Visible = false;
};

MarkPlace PlaceOf(const TGraphView& view, const AxisRange& timeAxis, const EventMark& mark) {
  const CanvasRect& plot = view.PlotRect();
  const int x = view.TimeToX(mark.Time.Get(), timeAxis);
  // Strictly inside the frame's outline.
  return {x, x > plot.Left && x < plot.Right - 1};
}

// The right end (exclusive) of the room for the text of marks[i]: the next mark's line (the
// one after `skipped` when that is the next), or the inside of the plot's right edge.
int TextRoomEnd(const TGraphView& view, const AxisRange& timeAxis, std::span<const EventMark> marks,
                std::size_t i, std::size_t skipped) {
  int end = view.PlotRect().Right - 1;
  std::size_t next = i + 1;
  if (next == skipped) ++next;
  if (next < marks.size()) end = std::min(end, PlaceOf(view, timeAxis, marks[next]).X);
  return end;
}

// The longest beginning of `text` that is at most `width` pixels wide.
std::string_view FittingText(const Canvas& canvas, std::string_view text, int width) {
  if (width <= 0) return {};
  std::size_t low = 0;
  std::size_t high = text.size();
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (canvas.TextExtent(text.substr(0, mid)).Width <= width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return text.substr(0, low);
}

// The text of marks[i] as the graph shows it, and where it ends.
struct MarkLabel {
  std::string_view Text;
  int Left = 0;
  int Right = 0;  // exclusive
};

// marks[skipped], if any, counts as not there.
std::optional<MarkLabel> LabelOf(const Canvas& canvas, const TGraphView& view,
                                 const AxisRange& timeAxis, std::span<const EventMark> marks,
                                 std::size_t i, std::size_t skipped = SIZE_MAX) {
  const MarkPlace place = PlaceOf(view, timeAxis, marks[i]);
  if (!place.Visible) return std::nullopt;
  const int left = place.X + TextGap;
  const int end = TextRoomEnd(view, timeAxis, marks, i, skipped);
  const std::string_view text = FittingText(canvas, marks[i].Text, end - left - 1);
  return MarkLabel{text, left, left + canvas.TextExtent(text).Width};
}

void PrepareCanvas(Canvas& canvas, const TGraphView& view, const OptionsRecord& options) {
  const CanvasRect& plot = view.PlotRect();
  canvas.SetInvertMode(false);
  // Inside the frame's outline: the lines and texts never touch it.
  canvas.SetClipRect({plot.Left + 1, plot.Top + 1, plot.Right - 1, plot.Bottom - 1});
  // The gaps of the pen and the cells of the text show what lies below: the curve.
  canvas.SetBackgroundOpaque(false);
  canvas.SetPen(EventMarkPenStyle(options.MarkType.Get()), options.MarkColor.Get());
  canvas.SetTextColor(options.MarkColor.Get());
}

void DrawLine(Canvas& canvas, const TGraphView& view, int x) {
  const CanvasRect& plot = view.PlotRect();
  canvas.MoveTo(x, plot.Top + 1);
  canvas.LineTo(x, plot.Bottom - 1);
}

void DrawLabel(Canvas& canvas, const TGraphView& view, const MarkLabel& label) {
  if (label.Text.empty()) return;
  canvas.TextOut(label.Left, view.PlotRect().Top + TextTop, label.Text, AlignLeft | AlignTop);
}

}  // namespace

PenStyle EventMarkPenStyle(int markType, EventMarkKind kind) {
  if (kind != EventMarkKind::User) {
    return PenStyleFromMarkType(markType) == PenStyle::Dot ? PenStyle::DashDotDot : PenStyle::Dot;
  }
  return PenStyleFromMarkType(markType) == PenStyle::Dash ? PenStyle::DashDot : PenStyle::Dash;
}

void DrawEventMarks(Canvas& canvas, const TGraphView& view, const Experiment& experiment) {
  const std::span<const EventMark> marks = experiment.Marks;
  const AxisRange& timeAxis = experiment.TimeAxis;
  if (marks.empty()) return;
  PrepareCanvas(canvas, view, experiment.Options);
  // All lines first: a text never hides a line.
  for (const EventMark& mark : marks) {
    const MarkPlace place = PlaceOf(view, timeAxis, mark);
    if (!place.Visible) continue;
    canvas.SetPen(EventMarkPenStyle(experiment.Options.MarkType.Get(), mark.Kind),
                  experiment.Options.MarkColor.Get());
    DrawLine(canvas, view, place.X);
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (const std::optional<MarkLabel> label = LabelOf(canvas, view, timeAxis, marks, i)) {
      DrawLabel(canvas, view, *label);
    }
  }
}

void DrawNewEventMark(Canvas& canvas, const TGraphView& view, const Experiment& experiment,
                      std::size_t index) {
  const std::span<const EventMark> marks = experiment.Marks;
  const AxisRange& timeAxis = experiment.TimeAxis;
  const OptionsRecord& options = experiment.Options;
  if (index >= marks.size()) return;
  const MarkPlace place = PlaceOf(view, timeAxis, marks[index]);
  if (!place.Visible) return;
  PrepareCanvas(canvas, view, options);
  const CanvasRect& plot = view.PlotRect();
  const int rowTop = plot.Top + TextTop;
  const int rowBottom = rowTop + canvas.TextExtent("Xg").Height;

  // The text of the mark before, drawn when this one was not there, may run on past this
  // line: what lies right of the line goes.
  if (index > 0) {
    if (const std::optional<MarkLabel> former =
            LabelOf(canvas, view, timeAxis, marks, index - 1, index)) {
      if (former->Right > place.X) {
        canvas.SetPen(PenStyle::Null, 0);
        canvas.SetBrush(options.BackgroundColor.Get());
        // The null pen fills [Left, Right - 1) x [Top, Bottom - 1).
        canvas.Rectangle({place.X + 1, rowTop, former->Right + 1, rowBottom + 1});
        canvas.SetPen(EventMarkPenStyle(options.MarkType.Get()), options.MarkColor.Get());
      }
      // Its text again, cut before this line.
      if (const std::optional<MarkLabel> cut = LabelOf(canvas, view, timeAxis, marks, index - 1)) {
        DrawLabel(canvas, view, *cut);
      }
    }
  }
  canvas.SetPen(EventMarkPenStyle(options.MarkType.Get(), marks[index].Kind),
                options.MarkColor.Get());
  DrawLine(canvas, view, place.X);
  if (const std::optional<MarkLabel> label = LabelOf(canvas, view, timeAxis, marks, index)) {
    DrawLabel(canvas, view, *label);
  }
}

const EventMark* EventMarkNear(const TGraphView& view, const Experiment& experiment, int x,
                               int reach) {
  const EventMark* nearest = nullptr;
  int best = reach + 1;
  for (const EventMark& mark : experiment.Marks) {
    const MarkPlace place = PlaceOf(view, experiment.TimeAxis, mark);
    if (!place.Visible) continue;
    const long distance = std::labs(static_cast<long>(place.X) - x);
    if (distance <= best && distance <= reach) {
      best = static_cast<int>(distance);
      nearest = &mark;
    }
  }
  return nearest;
}

std::string EventMarkReadout(const EventMark& mark, const AxisRange& timeAxis) {
  return "Mark " + ReadoutText(mark.Time.Get(), timeAxis) + ": " + mark.Text;
}
