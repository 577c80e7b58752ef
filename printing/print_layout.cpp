// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "printing/print_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/experiment.h"
#include "graph/event_mark_drawing.h"
#include "graph/graph_math.h"
#include "units/number_text.h"

namespace {

constexpr Color Black = 0x00000000;
constexpr Color White = 0x00FFFFFF;

int ToDeviceCoordinate(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, MinDeviceCoordinate, MaxDeviceCoordinate));
}

// R1 of a real, as a pixel offset. The frame's quantities are far inside the int range.
int R1(long double value) { return ClampToInt32(RoundHalfEven(value)); }

// The first of from + R1(k * step), k = 1, 2, ..., that lies beyond `limit`. Both zero
// lines lie inside the graph area, so a dozen steps reach the edge; a frame of no height or
// width (its edges limited onto one another) has no step and keeps `fallback`.
int FirstBeyond(int from, double step, int limit, int fallback) {
  for (int k = 1; k <= 64; ++k) {
    const int at = from + R1(k * static_cast<long double>(step));
    if (at > limit) return at;
  }
  return fallback;
}

void Line(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// A point of the curve in printer pixels. Within the exact range of RoundHalfEven the
// coordinates are the rounded ones of the page; beyond it they keep the unrounded value,
// which still gives the segment its true direction.
struct CurvePoint {
  long double X = 0;
  long double Y = 0;
};

long double Mapped(int origin, long double offset, bool downwards) {
  constexpr long double exact = 0x1p62L;
  const long double rounded =
      std::fabs(offset) < exact ? static_cast<long double>(RoundHalfEven(offset)) : offset;
  return downwards ? origin - rounded : origin + rounded;
}

bool InDeviceRange(long double v) { return v >= MinDeviceCoordinate && v <= MaxDeviceCoordinate; }

// The part of the segment a-b inside the device range (Liang-Barsky), or nothing. The ends
// that lie inside are returned exactly; a cut end lies on the range's edge, its other
// coordinate rounded from the segment's own line.
std::optional<std::array<CanvasPoint, 2>> CutToDeviceRange(const CurvePoint& a,
                                                           const CurvePoint& b) {
  const long double dx = b.X - a.X;
  const long double dy = b.Y - a.Y;
  long double t0 = 0;
  long double t1 = 1;
  const auto narrow = [&](long double p, long double q) {
    // p * t <= q keeps the point inside one edge.
    if (p == 0) return q >= 0;
    const long double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  constexpr long double lo = MinDeviceCoordinate;
  constexpr long double hi = MaxDeviceCoordinate;
  if (!narrow(-dx, a.X - lo) || !narrow(dx, hi - a.X) || !narrow(-dy, a.Y - lo) ||
      !narrow(dy, hi - a.Y))
    return std::nullopt;
  const auto at = [&](long double t, const CurvePoint& end) {
    if (t == 0) return CurvePoint{a.X, a.Y};
    if (t == 1) return end;
    return CurvePoint{a.X + t * dx, a.Y + t * dy};
  };
  const auto pixel = [](const CurvePoint& p) {
    return CanvasPoint{ToDeviceCoordinate(RoundHalfEven(p.X)),
                       ToDeviceCoordinate(RoundHalfEven(p.Y))};
  };
  return std::array<CanvasPoint, 2>{pixel(at(t0, a)), pixel(at(t1, b))};
}

}  // namespace

PrintFrameRect PrintFrameFor(const OptionsRecord& options, CanvasResolution dpi) {
  const long double px = RoundReal6Wide(dpi.X / 2.54L);
  const long double py = RoundReal6Wide(dpi.Y / 2.54L);
  const long double left = options.LeftMargin.Get();
  const long double top = options.TopMargin.Get();
  const long double width = options.FrameWidth.Get();
  const long double height = options.FrameHeight.Get();
  return {ToDeviceCoordinate(RoundHalfEven(left * px)), ToDeviceCoordinate(RoundHalfEven(top * py)),
          ToDeviceCoordinate(RoundHalfEven((left + width) * px)),
          ToDeviceCoordinate(RoundHalfEven((top + height) * py))};
}

CanvasFont PrintFontFor(const LogFontRecord& font, int dpiY) {
  CanvasFont f;
  f.Face = font.FaceName.Get();
  f.Height = R1(dpiY * 0.01L * font.Height.Get());
  f.Weight = font.Weight.Get();
  f.Italic = IsOn(font.Italic);
  f.Underline = IsOn(font.Underline);
  f.StrikeOut = IsOn(font.StrikeOut);
  return f;
}

std::string HeaderLine(int k, const Experiment& experiment) {
  const MethodRecord& m = experiment.Method;
  switch (k) {
    case 0: {
      if (experiment.Untitled) return "File:";
      // The name and extension only, should the title carry a directory.
      const std::string_view title = experiment.FileTitle;
      const std::size_t slash = title.find_last_of("/\\");
      const std::string_view name =
          slash == std::string_view::npos ? title : title.substr(slash + 1);
      return "File:     " + std::string(name);
    }
    case 1:
      return "Date:     " + m.DateText.Get();
    case 2:
      return "Time:     " + m.TimeText.Get();
    case 3:
      return "Name:     " + m.NameText.Get();
    case 4:
      return "Operator: " + m.OperatorText.Get();
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      return m.DescriptionText[k - 5].Get();
    case 11:
      return "Damping:  " + FormatWhole(m.Damping.Get()) + " %";
    case 12:
      return "Period:   " + FormatFixed(m.Period.Get(), 1) + " s";
    case 13:
      return "X Axis:   " + m.TimeMinText().Get() + " .. " + m.TimeMaxText().Get();
    case 14:
      return "Y Axis:   " + m.CapMinText().Get() + " .. " + m.CapMaxText().Get();
    default:
      return {};
  }
}

void PrintFrame(const PrintFrameRect& frame, Canvas& canvas, const Experiment& experiment) {
  const int L = frame.Left;
  const int T = frame.Top;
  const int R = frame.Right;
  const int B = frame.Bottom;
  const int W = frame.Width();
  const int H = frame.Height();
  const int ym = frame.Middle();
  canvas.SetPen(PenStyle::Solid, Black);
  canvas.SetBrush(White);

  const int tx = W / 160;
  const int ty = H / 240;
  const double dx = RoundReal6Wide(W / 10.0L);
  const double dy = RoundReal6Wide(H / 20.0L);
  int xb = R;
  int yb = B;

  canvas.Rectangle({L, T, R, B});
  Line(canvas, L, frame.HeaderBottom(), R, frame.HeaderBottom());
  Line(canvas, R, ym, L, ym);

  const long double lt = experiment.TimeAxis.Low;
  const long double ht = experiment.TimeAxis.High;
  const long double lc = experiment.CapacitanceAxis.Low;
  const long double hc = experiment.CapacitanceAxis.High;

  const bool capZero = lc * hc < 0;
  int y0 = 0;
  if (capZero) {
    y0 = B + R1(lc * 0.5L * H / (hc - lc));
    Line(canvas, L, y0, R, y0);
    yb = FirstBeyond(y0, dy, B, yb);
  }
  const bool timeZero = lt * ht < 0;
  int x0 = 0;
  if (timeZero) {
    x0 = L - R1(lt * W / (ht - lt));
    Line(canvas, x0, B, x0, ym);
    xb = FirstBeyond(x0, dx, R, xb);
  }

  for (int i = 1; i <= 10; ++i) {
    const int x = xb - R1(i * static_cast<long double>(dx));
    Line(canvas, x, ym, x, ym + ty);
    Line(canvas, x, B, x, B - ty);
    if (capZero) Line(canvas, x, y0 - ty, x, y0 + ty);
  }
  for (int i = 1; i <= 10; ++i) {
    const int y = yb - R1(i * static_cast<long double>(dy));
    Line(canvas, L, y, L + tx, y);
    Line(canvas, R, y, R - tx, y);
    if (timeZero) Line(canvas, x0 - tx, y, x0 + tx, y);
  }
}

void PrintHeader(const PrintFrameRect& frame, Canvas& canvas, const CanvasFont& font,
                 const Experiment& experiment) {
  canvas.SelectFont(font);
  canvas.SetTextColor(experiment.Options.FontColor.Get());
  canvas.DrawText({frame.Left, frame.Top, frame.Right, frame.HeaderBottom()}, PrintTitle,
                  AlignHCenter | AlignVCenter);

  const double step = RoundReal6Wide(frame.Height() / 42.0L);
  const int xt = frame.Left + frame.Width() / 30;
  canvas.SetClipRect({frame.Left, frame.Top, frame.Right, frame.Bottom});
  for (int k = 0; k <= 14; ++k) {
    const int yk = frame.Top + R1(static_cast<long double>(step) * (k + 5));
    canvas.TextOut(xt, yk, HeaderLine(k, experiment), AlignLeft | AlignTop);
  }
}

std::vector<std::string> MarkLines(const Experiment& experiment, int rows) {
  std::vector<std::string> lines;
  if (rows <= 0) return lines;
  const std::vector<EventMark>& marks = experiment.Marks;
  const std::size_t room = static_cast<std::size_t>(rows);
  const bool all = marks.size() <= room;
  const std::size_t shown = all ? marks.size() : room - 1;
  for (std::size_t i = 0; i < shown; ++i) {
    lines.push_back(EventMarkReadout(marks[i], experiment.TimeAxis));
  }
  if (!all) lines.push_back("and " + std::to_string(marks.size() - shown) + " more");
  return lines;
}

void PrintMarks(const PrintFrameRect& frame, Canvas& canvas, const CanvasFont& font,
                const Experiment& experiment) {
  if (experiment.Marks.empty()) return;
  canvas.SelectFont(font);
  canvas.SetTextColor(experiment.Options.FontColor.Get());
  // The rows of PrintHeader; the marks go under its last line, closer together.
  const double step = RoundReal6Wide(frame.Height() / 42.0L);
  const int xt = frame.Left + frame.Width() / 30;
  const int pitch = std::max(1, canvas.TextExtent("Xg").Height);
  const int first = frame.Top + R1(static_cast<long double>(step) * 19) + pitch;
  // Half a row clear above the plot's frame, so that the last line never sits on it.
  const int last = frame.Middle() - pitch / 2;
  const int rows = last > first ? (last - first) / pitch : 0;
  canvas.SetClipRect({frame.Left, frame.Top, frame.Right, frame.Middle()});
  const std::vector<std::string> lines = MarkLines(experiment, rows);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    canvas.TextOut(xt, first + static_cast<int>(i) * pitch, lines[i], AlignLeft | AlignTop);
  }
}

void PrintCurve(const PrintFrameRect& frame, Canvas& canvas, const Experiment& experiment) {
  const AxisRange& timeAxis = experiment.TimeAxis;
  const AxisRange& capacitanceAxis = experiment.CapacitanceAxis;
  const long double lt = timeAxis.Low;
  const long double lc = capacitanceAxis.Low;
  const long double xs = RoundReal6Wide(frame.Width() / (timeAxis.High - lt));
  const long double ys = RoundReal6Wide(0.5L * frame.Height() / (capacitanceAxis.High - lc));

  canvas.SetPen(PenStyle::Solid, experiment.Options.PrintLineColor.Get());
  canvas.SetClipRect({frame.Left, frame.Middle(), frame.Right, frame.Bottom});

  // Runs of segments go to the canvas as one polyline; a cut starts a new run.
  std::vector<CanvasPoint> run;
  std::optional<CanvasPoint> position;  // the canvas' current position, once moved
  const auto flush = [&] {
    if (!run.empty()) canvas.PolyLineTo(run);
    run.clear();
  };

  std::optional<CurvePoint> previous;
  for (const TDataPoint& p : experiment.Data.All()) {
    const CurvePoint at{Mapped(frame.Left, (p.Time.Get() - lt) * xs, false),
                        Mapped(frame.Bottom, (p.Capacitance.Get() - lc) * ys, true)};
    if (!previous) {
      // The pen-up move of the first point; one beyond the range moves nowhere yet.
      previous = at;
      if (InDeviceRange(at.X) && InDeviceRange(at.Y)) {
        position = CanvasPoint{static_cast<int>(at.X), static_cast<int>(at.Y)};
        canvas.MoveTo(position->X, position->Y);
      }
      continue;
    }
    const auto piece = CutToDeviceRange(*previous, at);
    previous = at;
    if (!piece) continue;
    const auto& [from, to] = *piece;
    if (position != from) {
      flush();
      canvas.MoveTo(from.X, from.Y);
    }
    run.push_back(to);
    position = to;
  }
  flush();
}

void PrintPage(Canvas& canvas, const Experiment& experiment, PrintRange range) {
  const CanvasResolution dpi = canvas.Resolution();
  const PrintFrameRect frame = PrintFrameFor(experiment.Options, dpi);
  if (range == PrintRange::All) {
    PrintFrame(frame, canvas, experiment);
    const CanvasFont font = PrintFontFor(experiment.Options.PrintFont, dpi.Y);
    PrintHeader(frame, canvas, font, experiment);
    PrintMarks(frame, canvas, font, experiment);
  }
  PrintCurve(frame, canvas, experiment);
}
