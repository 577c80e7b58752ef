// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/event_mark_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "experiment/experiment.h"
#include "graph/point_picking.h"

namespace {

// Room between a line and its text, and from the plot's top edge; the label's box reaches
// LabelPad pixels left and right of its text; two label rows lie RowGap pixels apart.
constexpr int TextGap = 3;
constexpr int TextTop = 2;
constexpr int LabelPad = 1;
constexpr int RowGap = 1;
constexpr int LabelRows = 2;
// The 8-bit text has no ellipsis character.
constexpr std::string_view Ellipsis = "...";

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

// The longest beginning of `text` that is at most `width` pixels wide.
std::size_t FittingLength(const Canvas& canvas, std::string_view text, int width) {
  if (width <= 0) return 0;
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
  return low;
}

// `text` whole if it is at most `width` pixels wide, else its longest beginning that fits
// with "..." after it, else nothing where not even "..." fits.
std::string ShownText(const Canvas& canvas, std::string_view text, int width) {
  if (canvas.TextExtent(text).Width <= width) return std::string(text);
  const int rest = width - canvas.TextExtent(Ellipsis).Width;
  if (rest < 0) return {};
  // "..." alone still says that a text is there (a pick near the line shows it).
  return std::string(text.substr(0, FittingLength(canvas, text, rest))).append(Ellipsis);
}

// The label of one mark as the graph shows it: its text and its opaque box.
struct MarkLabel {
  std::size_t Mark = 0;  // its index in the experiment's marks
  int LineX = 0;
  int Row = 0;
  std::string Text;
  CanvasRect Box;  // [Left, Right) x [Top, Bottom)
};

int RowTop(const TGraphView& view, int row, int textHeight) {
  return view.PlotRect().Top + TextTop + row * (textHeight + RowGap);
}

// The labels of the visible marks (marks[skipped], if any, counts as not there). In time
// order each goes into the first row that is free at its line; where none is, into the row
// whose last label ends first, and that label is cut before the new one's line. No label
// reaches past the plot's inside or into another label's box.
std::vector<MarkLabel> LayOutLabels(const Canvas& canvas, const TGraphView& view,
                                    const AxisRange& timeAxis, std::span<const EventMark> marks,
                                    std::size_t skipped = SIZE_MAX) {
  const CanvasRect& plot = view.PlotRect();
  const int height = canvas.TextExtent("Xg").Height;
  const int end = plot.Right - 1;  // the inside of the plot's right edge, exclusive
  std::vector<MarkLabel> labels;
  std::array<std::optional<std::size_t>, LabelRows> last{};  // the last label of each row
  const auto fit = [&](MarkLabel& label, int right) {
    const int left = label.LineX + TextGap;
    label.Text = ShownText(canvas, marks[label.Mark].Text, right - left - 2 * LabelPad);
    const int width = canvas.TextExtent(label.Text).Width;
    const int top = RowTop(view, label.Row, height);
    label.Box = {left - LabelPad, top, left + width + LabelPad, top + height};
  };
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (i == skipped) continue;
    const MarkPlace place = PlaceOf(view, timeAxis, marks[i]);
    if (!place.Visible) continue;
    // A box may end just before the next line (its own line lies left of its text).
    const int left = place.X + TextGap - LabelPad;
    int row = -1;
    for (int r = 0; r < LabelRows && row < 0; ++r) {
      if (!last[r] || labels[*last[r]].Box.Right <= left) row = r;
    }
    if (row < 0) {
      row = 0;
      for (int r = 1; r < LabelRows; ++r) {
        if (labels[*last[r]].Box.Right < labels[*last[row]].Box.Right) row = r;
      }
      fit(labels[*last[row]], left - RowGap);
    }
    MarkLabel label;
    label.Mark = i;
    label.LineX = place.X;
    label.Row = row;
    fit(label, end);
    last[row] = labels.size();
    labels.push_back(std::move(label));
  }
  // A label cut to nothing leaves no box.
  std::erase_if(labels, [](const MarkLabel& l) { return l.Text.empty(); });
  return labels;
}

void PrepareCanvas(Canvas& canvas, const TGraphView& view, const OptionsRecord& options) {
  const CanvasRect& plot = view.PlotRect();
  canvas.SetInvertMode(false);
  // Inside the frame's outline: the lines and texts never touch it.
  canvas.SetClipRect({plot.Left + 1, plot.Top + 1, plot.Right - 1, plot.Bottom - 1});
  // The gaps of the pen show what lies below: the curve.
  canvas.SetBackgroundOpaque(false);
  canvas.SetPen(EventMarkPenStyle(options.MarkType.Get()), options.MarkColor.Get());
}

void DrawLine(Canvas& canvas, const TGraphView& view, int x) {
  const CanvasRect& plot = view.PlotRect();
  canvas.MoveTo(x, plot.Top + 1);
  canvas.LineTo(x, plot.Bottom - 1);
}

// A box in the plot background: what lies below it (grid, curve, other lines) goes.
void FillBox(Canvas& canvas, const CanvasRect& box, Color background) {
  canvas.SetPen(PenStyle::Null, 0);
  canvas.SetBrush(background);
  // The null pen fills [Left, Right - 1) x [Top, Bottom - 1).
  canvas.Rectangle({box.Left, box.Top, box.Right + 1, box.Bottom + 1});
}

// The labels on their opaque boxes; the pen is the marks' again afterwards.
void DrawLabels(Canvas& canvas, std::span<const MarkLabel* const> labels,
                const OptionsRecord& options) {
  const Color background = options.BackgroundColor.Get();
  canvas.SetTextColor(ReadableTextColor(options.MarkColor.Get(), background));
  for (const MarkLabel* label : labels) {
    FillBox(canvas, label->Box, background);
    canvas.TextOut(label->Box.Left + LabelPad, label->Box.Top, label->Text, AlignLeft | AlignTop);
  }
  canvas.SetPen(EventMarkPenStyle(options.MarkType.Get()), options.MarkColor.Get());
}

bool Overlap(const CanvasRect& a, const CanvasRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool SameLabel(const MarkLabel& a, const MarkLabel& b) {
  return a.Mark == b.Mark && a.Row == b.Row && a.Text == b.Text && a.Box == b.Box;
}

// Relative luminance of a colour, 0 (black) .. 1 (white).
double Luminance(Color c) {
  const auto channel = [](unsigned v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) +
         0.0722 * channel((c >> 16) & 0xFF);
}

// `c` moved `step` of 16 of the way to black (toward) or white.
Color Toward(Color c, bool black, int step) {
  const auto mix = [&](unsigned v) {
    const unsigned target = black ? 0 : 255;
    return static_cast<unsigned>(std::lround(v + (static_cast<double>(target) - v) * step / 16.0));
  };
  return mix(c & 0xFF) | (mix((c >> 8) & 0xFF) << 8) | (mix((c >> 16) & 0xFF) << 16);
}

}  // namespace

double ContrastRatio(Color a, Color b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color ReadableTextColor(Color text, Color background) {
  // Black or white, whichever stands out more, always reaches 4.5:1.
  const bool black = ContrastRatio(0, background) >= ContrastRatio(0xFFFFFF, background);
  for (int step = 0; step < 16; ++step) {
    const Color c = Toward(text & 0xFFFFFF, black, step);
    if (ContrastRatio(c, background) >= LeastTextContrast) return c;
  }
  return black ? 0 : 0xFFFFFF;
}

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
  // All lines first: the labels lie over them.
  for (const EventMark& mark : marks) {
    const MarkPlace place = PlaceOf(view, timeAxis, mark);
    if (!place.Visible) continue;
    canvas.SetPen(EventMarkPenStyle(experiment.Options.MarkType.Get(), mark.Kind),
                  experiment.Options.MarkColor.Get());
    DrawLine(canvas, view, place.X);
  }
  const std::vector<MarkLabel> labels = LayOutLabels(canvas, view, timeAxis, marks);
  std::vector<const MarkLabel*> all;
  for (const MarkLabel& label : labels) all.push_back(&label);
  DrawLabels(canvas, all, experiment.Options);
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
  const std::vector<MarkLabel> before = LayOutLabels(canvas, view, timeAxis, marks, index);
  const std::vector<MarkLabel> after = LayOutLabels(canvas, view, timeAxis, marks);

  // The labels the new mark changed (cut, or its own) go first, boxes and all.
  std::vector<CanvasRect> cleared;
  for (const MarkLabel& old : before) {
    const bool kept = std::any_of(after.begin(), after.end(),
                                  [&](const MarkLabel& l) { return SameLabel(l, old); });
    if (!kept) {
      FillBox(canvas, old.Box, options.BackgroundColor.Get());
      cleared.push_back(old.Box);
    }
  }
  // The new line, and the lines that ran through what was cleared, each in its mark's style.
  std::vector<std::pair<int, EventMarkKind>> lines{{place.X, marks[index].Kind}};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const MarkPlace p = PlaceOf(view, timeAxis, marks[i]);
    if (!p.Visible || i == index) continue;
    for (const CanvasRect& box : cleared) {
      if (p.X >= box.Left && p.X < box.Right) lines.emplace_back(p.X, marks[i].Kind);
    }
  }
  for (const auto& [x, kind] : lines) {
    canvas.SetPen(EventMarkPenStyle(options.MarkType.Get(), kind), options.MarkColor.Get());
    DrawLine(canvas, view, x);
  }
  // Then every label that changed, or lies over a line drawn now or a box cleared.
  std::vector<const MarkLabel*> redrawn;
  for (const MarkLabel& label : after) {
    const bool same = std::any_of(before.begin(), before.end(),
                                  [&](const MarkLabel& l) { return SameLabel(l, label); });
    const bool crossed = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
      return line.first >= label.Box.Left && line.first < label.Box.Right;
    });
    const bool overCleared =
        std::any_of(cleared.begin(), cleared.end(),
                    [&](const CanvasRect& box) { return Overlap(box, label.Box); });
    if (!same || crossed || overCleared) redrawn.push_back(&label);
  }
  DrawLabels(canvas, redrawn, options);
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
