#include "printing/print_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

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

std::string HeaderLine(int k, const PrintInputs& in) {
  const MethodRecord& m = in.Method;
  switch (k) {
    case 0: {
      if (in.Untitled) return "File:";
      // The name and extension only, should the title carry a directory.
      const std::size_t slash = in.FileTitle.find_last_of("/\\");
      const std::string_view name =
          slash == std::string_view::npos ? in.FileTitle : in.FileTitle.substr(slash + 1);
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

void PrintFrame(const PrintFrameRect& frame, Canvas& canvas, const AxisRange& timeAxis,
                const AxisRange& capacitanceAxis) {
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

  const long double lt = timeAxis.Low;
  const long double ht = timeAxis.High;
  const long double lc = capacitanceAxis.Low;
  const long double hc = capacitanceAxis.High;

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
                 const PrintInputs& in) {
  canvas.SelectFont(font);
  canvas.SetTextColor(in.Options.FontColor.Get());
  canvas.DrawText({frame.Left, frame.Top, frame.Right, frame.HeaderBottom()}, PrintTitle,
                  AlignHCenter | AlignVCenter);

  const double step = RoundReal6Wide(frame.Height() / 42.0L);
  const int xt = frame.Left + frame.Width() / 30;
  canvas.SetClipRect({frame.Left, frame.Top, frame.Right, frame.Bottom});
  for (int k = 0; k <= 14; ++k) {
    const int yk = frame.Top + R1(static_cast<long double>(step) * (k + 5));
    canvas.TextOut(xt, yk, HeaderLine(k, in), AlignLeft | AlignTop);
  }
}

void PrintCurve(const PrintFrameRect& frame, Canvas& canvas, const PrintInputs& in) {
  const long double lt = in.TimeAxis.Low;
  const long double lc = in.CapacitanceAxis.Low;
  const long double xs = RoundReal6Wide(frame.Width() / (in.TimeAxis.High - lt));
  const long double ys = RoundReal6Wide(0.5L * frame.Height() / (in.CapacitanceAxis.High - lc));

  canvas.SetPen(PenStyle::Solid, in.Options.PrintLineColor.Get());
  canvas.SetClipRect({frame.Left, frame.Middle(), frame.Right, frame.Bottom});

  // Runs of segments go to the canvas as one polyline; a cut starts a new run.
  std::vector<CanvasPoint> run;
  std::optional<CanvasPoint> position;  // the canvas' current position, once moved
  const auto flush = [&] {
    if (!run.empty()) canvas.PolyLineTo(run);
    run.clear();
  };

  std::optional<CurvePoint> previous;
  for (const TDataPoint& p : in.Data.All()) {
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

void PrintPage(Canvas& canvas, const PrintInputs& in, PrintRange range) {
  const CanvasResolution dpi = canvas.Resolution();
  const PrintFrameRect frame = PrintFrameFor(in.Options, dpi);
  if (range == PrintRange::All) {
    PrintFrame(frame, canvas, in.TimeAxis, in.CapacitanceAxis);
    PrintHeader(frame, canvas, PrintFontFor(in.Options.PrintFont, dpi.Y), in);
  }
  PrintCurve(frame, canvas, in);
}
