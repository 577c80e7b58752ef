// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/painter_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "graph/qt_color.h"
#include "graph/qt_font.h"

namespace {

// 1-pixel cosmetic pens. The square cap draws both end pixels; LineTo takes its end pixel
// back itself (see SegmentTo), because Qt's flat cap leaves out the last pixel in Qt's own
// drawing order, which is the start point for lines going left or up.
QPen MakePen(PenStyle style, Color color) {
  QPen pen(ToQColor(color));
  pen.setWidth(1);
  pen.setCosmetic(true);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (style) {
    case PenStyle::Dash:
      pen.setDashPattern({18, 6});
      break;
    case PenStyle::Dot:
      pen.setDashPattern({3, 3});
      break;
    case PenStyle::DashDot:
      pen.setDashPattern({9, 6, 3, 6});
      break;
    case PenStyle::DashDotDot:
      pen.setDashPattern({9, 3, 3, 3, 3, 3});
      break;
    case PenStyle::Solid:
    case PenStyle::Null:
      break;
  }
  return pen;
}

CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b) {
  CanvasRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
  return r;
}

// Only for rectangles already intersected with the image, so no overflow.
QRect ToQRect(const CanvasRect& r) {
  return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

CanvasRect ToCanvasRect(const QRect& r) {
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

CanvasRect Bounds(CanvasPoint a, CanvasPoint b) {
  const auto [left, right] = std::minmax(a.X, b.X);
  const auto [top, bottom] = std::minmax(a.Y, b.Y);
  // Right and bottom one past the pixels; saturating at the top of the int range.
  auto past = [](int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; };
  return {left, top, past(right), past(bottom)};
}

void Unite(CanvasRect& into, const CanvasRect& r) {
  into = {std::min(into.Left, r.Left), std::min(into.Top, r.Top), std::max(into.Right, r.Right),
          std::max(into.Bottom, r.Bottom)};
}

QPoint ToQPoint(CanvasPoint p) { return QPoint(p.X, p.Y); }

// Where a line through the pixel p runs. The raster engine draws an aliased 1-pixel line at
// integer coordinates over the pixels right of and below them; a vector device (a PDF, a
// printer) strokes along the coordinates themselves, half into the pixels on either side.
// There the line is moved by `half` (0.5) to the pixels' middle: it covers the pixels it
// covers on an image, lies whole inside a clip rectangle and is not half hidden by the fill
// beside it.
QPointF Through(CanvasPoint p, qreal half) { return QPointF(p.X + half, p.Y + half); }

// Pixels from `from` to `to`, both drawn, with the painter's pen.
void DrawRun(QPainter& painter, CanvasPoint from, CanvasPoint to, qreal half) {
  if (half != 0) {
    if (from == to)
      painter.drawPoint(Through(from, half));
    else
      painter.drawLine(Through(from, half), Through(to, half));
    return;
  }
  if (from == to)
    painter.drawPoint(ToQPoint(from));
  else
    painter.drawLine(ToQPoint(from), ToQPoint(to));
}

// A saved pixel of the image, put back after a line was drawn over it.
class TSavedPixel {
 public:
  TSavedPixel(QImage& image, CanvasPoint p, const QRect& clip) : Image(image), P(p) {
    Inside = clip.contains(p.X, p.Y);
    if (!Inside) return;
    if (image.depth() == 32)
      std::memcpy(&Raw, Address(), sizeof Raw);
    else
      Value = image.pixelColor(p.X, p.Y);
  }
  ~TSavedPixel() {
    if (!Inside) return;
    if (Image.depth() == 32)
      std::memcpy(Address(), &Raw, sizeof Raw);
    else
      Image.setPixelColor(P.X, P.Y, Value);
  }
  TSavedPixel(const TSavedPixel&) = delete;
  TSavedPixel& operator=(const TSavedPixel&) = delete;

 private:
  // The painter is open, so the image is already detached: bits() copies nothing.
  uchar* Address() const {
    return Image.bits() + static_cast<qsizetype>(P.Y) * Image.bytesPerLine() +
           static_cast<qsizetype>(P.X) * 4;
  }
  QImage& Image;
  CanvasPoint P;
  bool Inside = false;
  quint32 Raw = 0;
  QColor Value;
};

// Where a text of the given size goes in rect by align.
QPoint PlaceText(const CanvasRect& rect, int width, int height, unsigned align) {
  int x = rect.Left;
  if (align & AlignRight)
    x = rect.Right - width;
  else if (align & AlignHCenter)
    x = rect.Left + (rect.Right - rect.Left - width) / 2;
  int y = rect.Top;
  if (align & AlignBottom)
    y = rect.Bottom - height;
  else if (align & AlignVCenter)
    y = rect.Top + (rect.Bottom - rect.Top - height) / 2;
  return QPoint(x, y);
}

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Pixels copied from an image, with what they may be put back on. Each distinct row is held
// once: the frame's rows are a few patterns over and over (background crossed by the same
// vertical lines), so putting them back reads a few kilobytes that stay in the cache
// instead of a second copy of the whole area.
class TImagePixels : public CanvasPixels {
 public:
  std::vector<uchar> Rows;  // the distinct rows, RowBytes each
  std::vector<int> RowOf;   // per row of the area, its row in Rows
  std::size_t RowBytes = 0;
  QPoint At;
  QSize DeviceSize;
  QImage::Format Format = QImage::Format_Invalid;
};

// How many of the latest distinct rows a row is compared with: a dash pattern repeats
// within 24 rows, and a mark or zero line row may come between.
constexpr std::size_t RowLookback = 32;

}  // namespace

TPainterCanvas::TPainterCanvas(QPaintDevice& device, std::function<void(const CanvasRect&)> touched)
    : Device(device), Touched(std::move(touched)) {
  if (device.devType() == QInternal::Image) Image = static_cast<QImage*>(&device);
}

TPainterCanvas::TPainterCanvas(QPainter& painter, std::function<void(const CanvasRect&)> touched)
    : TPainterCanvas(*painter.device(), std::move(touched)) {
  Held = &painter;
  // The rules below assume aliased drawing and no Qt background: the canvas paints its own.
  Held->setRenderHint(QPainter::Antialiasing, false);
  Held->setBackgroundMode(Qt::TransparentMode);
}

void TPainterCanvas::SetPen(PenStyle style, Color color) {
  Style = style;
  PenColor = color;
}

void TPainterCanvas::SetBrush(Color color) { Brush = color; }
void TPainterCanvas::SetNullBrush() { Brush.reset(); }
void TPainterCanvas::SetBackgroundColor(Color color) { Background = color; }
void TPainterCanvas::SetBackgroundOpaque(bool opaque) { Opaque = opaque; }
void TPainterCanvas::SetTextColor(Color color) { TextColor = color; }
void TPainterCanvas::SetInvertMode(bool invert) { Invert = invert; }
void TPainterCanvas::SetClipRect(const CanvasRect& rect) { Clip = rect; }
void TPainterCanvas::ResetClip() { Clip.reset(); }
void TPainterCanvas::MoveTo(int x, int y) { Current = {x, y}; }

QRect TPainterCanvas::DrawableRect() const {
  CanvasRect r{0, 0, Device.width(), Device.height()};
  if (Clip) r = Intersect(r, *Clip);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return QRect();
  return ToQRect(r);
}

QPainter* TPainterCanvas::Open(std::optional<QPainter>& own, const QRect& clip, bool inverting) {
  QPainter* painter = Held;
  if (!painter) {
    if (Image && Image->isNull()) return nullptr;
    own.emplace();
    if (!own->begin(&Device)) return nullptr;
    painter = &*own;
  }
  // Only the raster engine carries out a raster operation: the PDF engine, for one, claims
  // them but paints in the pen colour.
  const bool raster = painter->paintEngine()->type() == QPaintEngine::Raster;
  if (inverting && !raster) return nullptr;
  Half = raster ? 0 : 0.5;
  // Always clipped: besides the clip's purpose, 1-pixel lines are drawn about three times
  // faster with a clip rectangle than without.
  painter->setClipRect(clip);
  painter->setCompositionMode(inverting ? QPainter::RasterOp_NotDestination
                                        : QPainter::CompositionMode_SourceOver);
  return painter;
}

void TPainterCanvas::Report(const QRect& changed, const QRect& clip) const {
  if (!Touched) return;
  const QRect r = changed & clip;
  if (!r.isEmpty()) Touched(ToCanvasRect(r));
}

void TPainterCanvas::SegmentTo(QPainter& painter, CanvasPoint from, CanvasPoint to,
                               const QRect& clip) {
  if (from == to) return;
  if (Image) {
    TSavedPixel end(*Image, to, clip);
    painter.drawLine(ToQPoint(from), ToQPoint(to));
    return;
  }
  // One pixel step back along the line: the square cap then ends where the end pixel begins.
  const double dx = to.X - from.X;
  const double dy = to.Y - from.Y;
  const double steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 1)
    painter.drawPoint(Through(from, Half));
  else
    painter.drawLine(Through(from, Half),
                     QPointF(to.X - dx / steps + Half, to.Y - dy / steps + Half));
}

void TPainterCanvas::DrawStyledSegment(QPainter& painter, CanvasPoint from, CanvasPoint to,
                                       const QRect& clip) {
  if (Style == PenStyle::Null) return;
  if (Invert) {
    // The inverting mode ignores colours; an opaque background inverts the gaps as well.
    painter.setPen(MakePen(Opaque ? PenStyle::Solid : Style, 0));
    SegmentTo(painter, from, to, clip);
    return;
  }
  if (Style != PenStyle::Solid && Opaque) {
    painter.setPen(MakePen(PenStyle::Solid, Background));
    SegmentTo(painter, from, to, clip);
  }
  painter.setPen(MakePen(Style, PenColor));
  SegmentTo(painter, from, to, clip);
}

void TPainterCanvas::DrawStyledRun(QPainter& painter, CanvasPoint from, CanvasPoint to) {
  if (Style == PenStyle::Null) return;
  if (Invert) {
    painter.setPen(MakePen(Opaque ? PenStyle::Solid : Style, 0));
    DrawRun(painter, from, to, Half);
    return;
  }
  if (Style != PenStyle::Solid && Opaque) {
    painter.setPen(MakePen(PenStyle::Solid, Background));
    DrawRun(painter, from, to, Half);
  }
  painter.setPen(MakePen(Style, PenColor));
  DrawRun(painter, from, to, Half);
}

void TPainterCanvas::LineTo(int x, int y) {
  const CanvasPoint from = Current;
  Current = {x, y};
  if (Style == PenStyle::Null || from == Current) return;
  const QRect clip = DrawableRect();
  if (clip.isEmpty()) return;
  std::optional<QPainter> own;
  QPainter* painter = Open(own, clip, Invert);
  if (!painter) return;
  DrawStyledSegment(*painter, from, Current, clip);
  own.reset();
  Report(ToQRect(Intersect(Bounds(from, Current), ToCanvasRect(clip))), clip);
}

void TPainterCanvas::PolyLineTo(std::span<const CanvasPoint> points) {
  if (points.empty()) return;
  const CanvasPoint start = Current;
  Current = points.back();
  if (Style == PenStyle::Null) return;
  const QRect clip = DrawableRect();
  if (clip.isEmpty()) return;
  if (RasterPolyLineTo(start, points, clip)) return;
  std::optional<QPainter> own;
  QPainter* painter = Open(own, clip, Invert);
  if (!painter) return;

  CanvasRect changed = Bounds(start, start);
  if (Style == PenStyle::Solid && !Invert) {
    // One colour, copy mode: the runs of points on one pixel column can be drawn as single
    // columns without changing a pixel (proved against point-by-point drawing in the tests).
    painter->setPen(MakePen(PenStyle::Solid, PenColor));
    MergeVerticalRuns(start, points, Pieces);
    for (const PolylinePiece& piece : Pieces) {
      if (piece.Type == PolylinePiece::Kind::Column)
        DrawRun(*painter, piece.From, piece.To, Half);
      else
        SegmentTo(*painter, piece.From, piece.To, clip);
    }
  } else {
    CanvasPoint from = start;
    for (const CanvasPoint& to : points) {
      DrawStyledSegment(*painter, from, to, clip);
      from = to;
    }
  }
  for (const CanvasPoint& p : points) Unite(changed, Bounds(p, p));
  own.reset();
  Report(ToQRect(Intersect(changed, ToCanvasRect(clip))), clip);
}

bool TPainterCanvas::RasterPolyLineTo(CanvasPoint start, std::span<const CanvasPoint> points,
                                      const QRect& clip) {
  if (!Image || Style != PenStyle::Solid || Invert) return false;
  const QImage::Format format = Image->format();
  // The formats whose opaque pixels the raster engine writes as the colour's own value.
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return false;
  if (Image->width() > TRasterPolyline::MaxSide || Image->height() > TRasterPolyline::MaxSide)
    return false;
  // No painter of this canvas is open, so bits() detaches a shared image the way a painter
  // would; with a held painter the image is detached already.
  const RasterImage raster{reinterpret_cast<std::uint32_t*>(Image->bits()),
                           Image->bytesPerLine() / 4, Image->width(), Image->height()};
  Leftover.clear();
  CanvasRect changed =
      Raster.Draw(raster, ToCanvasRect(clip), ToQColor(PenColor).rgba(), start, points, Leftover);
  if (!Leftover.empty()) {
    std::optional<QPainter> own;
    if (QPainter* painter = Open(own, clip, false)) {
      painter->setPen(MakePen(PenStyle::Solid, PenColor));
      for (const RasterSegment& segment : Leftover) {
        SegmentTo(*painter, segment.From, segment.To, clip);
        const CanvasRect line = Bounds(segment.From, segment.To);
        if (changed.Right <= changed.Left)
          changed = line;
        else
          Unite(changed, line);
      }
    }
  }
  if (changed.Right <= changed.Left) return true;
  Report(ToQRect(Intersect(changed, ToCanvasRect(clip))), clip);
  return true;
}

void TPainterCanvas::Rectangle(const CanvasRect& rect) {
  const auto [left, right] = std::minmax(rect.Left, rect.Right);
  const auto [top, bottom] = std::minmax(rect.Top, rect.Bottom);
  if (right == left || bottom == top) return;
  const QRect clip = DrawableRect();
  if (clip.isEmpty()) return;
  std::optional<QPainter> own;
  QPainter* painter = Open(own, clip, Invert);
  if (!painter) return;

  if (Brush) {
    // Inside the outline; without a pen the old platform fills one pixel less to the right
    // and at the bottom. Painted before the outline: on an image the two never share a
    // pixel, but a printer or a viewer that shows a page at a coarser resolution than it was
    // drawn at (a CUPS queue's job is drawn at 1200 dpi) rounds both onto its own pixels,
    // and a fill painted last would cover the top and the left side there.
    const int inset = Style == PenStyle::Null ? 0 : 1;
    const CanvasRect inner{left + inset, top + inset, right - 1, bottom - 1};
    const CanvasRect fill = Intersect(inner, ToCanvasRect(clip));
    if (fill.Right > fill.Left) painter->fillRect(ToQRect(fill), ToQColor(*Brush));
  }
  if (Style != PenStyle::Null) {
    // The four sides without overlaps, so that the inverting mode covers each pixel once.
    DrawStyledRun(*painter, {left, top}, {right - 1, top});
    if (bottom - 1 > top) DrawStyledRun(*painter, {left, bottom - 1}, {right - 1, bottom - 1});
    if (bottom - 2 > top) {
      DrawStyledRun(*painter, {left, top + 1}, {left, bottom - 2});
      if (right - 1 > left) DrawStyledRun(*painter, {right - 1, top + 1}, {right - 1, bottom - 2});
    }
  }
  own.reset();
  Report(ToQRect(Intersect({left, top, right, bottom}, ToCanvasRect(clip))), clip);
}

void TPainterCanvas::InvertRect(const CanvasRect& rect) {
  const QRect clip = DrawableRect();
  if (clip.isEmpty()) return;
  const CanvasRect area = Intersect(rect, ToCanvasRect(clip));
  if (area.Right <= area.Left) return;
  std::optional<QPainter> own;
  QPainter* painter = Open(own, clip, true);
  if (!painter) return;
  painter->fillRect(ToQRect(area), Qt::black);
  own.reset();
  Report(ToQRect(area), clip);
}

void TPainterCanvas::SelectFont(const CanvasFont& font) {
  Font = font;
  Resolved.reset();
}

const QFont& TPainterCanvas::CurrentFont() const {
  if (!Resolved) Resolved = ToQFont(Font, Device);
  return *Resolved;
}

void TPainterCanvas::PaintText(const CanvasRect& anchor, std::string_view text, unsigned align,
                               const std::optional<CanvasRect>& limit) {
  if (!qGuiApp) return;  // fonts need the application object
  const QRect clip = DrawableRect();
  if (clip.isEmpty()) return;
  const CanvasRect box = limit ? Intersect(*limit, ToCanvasRect(clip)) : ToCanvasRect(clip);
  if (box.Right <= box.Left) return;
  std::optional<QPainter> own;
  QPainter* painter = Open(own, clip, false);  // text ignores the raster mode
  if (!painter) return;
  painter->setFont(CurrentFont());

  const QString line = Latin1(text);
  const QFontMetrics metrics = painter->fontMetrics();
  const int width = metrics.horizontalAdvance(line);
  const int height = metrics.height();
  const QPoint at = PlaceText(anchor, width, height, align);

  if (limit) painter->setClipRect(ToQRect(box));
  const CanvasRect cell = Intersect({at.x(), at.y(), at.x() + width, at.y() + height}, box);
  if (Opaque && cell.Right > cell.Left) painter->fillRect(ToQRect(cell), ToQColor(Background));
  painter->setPen(ToQColor(TextColor));
  const QPoint baseline(at.x(), at.y() + metrics.ascent());
  painter->drawText(baseline, line);
  own.reset();
  if (limit) {
    Report(ToQRect(box), clip);
  } else {
    // The ink may stand out of the cells (italic, accents).
    Report(QRect(at, QSize(width, height)) | metrics.boundingRect(line).translated(baseline), clip);
  }
}

void TPainterCanvas::DrawText(const CanvasRect& rect, std::string_view text, unsigned align) {
  PaintText(rect, text, align, rect);
}

void TPainterCanvas::TextOut(int x, int y, std::string_view text, unsigned align) {
  PaintText({x, y, x, y}, text, align, std::nullopt);
}

CanvasSize TPainterCanvas::TextExtent(std::string_view text) const {
  if (!qGuiApp) return {};
  const QFontMetrics metrics(CurrentFont(), &Device);
  return {metrics.horizontalAdvance(Latin1(text)), metrics.height()};
}

CanvasResolution TPainterCanvas::Resolution() const {
  return {Device.logicalDpiX(), Device.logicalDpiY()};
}

Color TPainterCanvas::SystemColor(SystemColorId id) const {
  if (!qGuiApp) {
    switch (id) {
      case SystemColorId::Window:
        return 0x00FFFFFF;
      case SystemColorId::ButtonFace:
        return 0x00C0C0C0;
      case SystemColorId::WindowText:
        return 0x00000000;
    }
  }
  const QPalette palette = QGuiApplication::palette();
  switch (id) {
    case SystemColorId::Window:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Base));
    case SystemColorId::ButtonFace:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Button));
    case SystemColorId::WindowText:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Text));
  }
  return 0;
}

std::shared_ptr<const CanvasPixels> TPainterCanvas::CopyPixels(const CanvasRect& rect) const {
  // Whole bytes per pixel, so rows can be copied back as they are.
  if (!Image || Image->isNull() || Image->depth() < 8) return nullptr;
  auto out = std::make_shared<TImagePixels>();
  out->DeviceSize = Image->size();
  out->Format = Image->format();
  const CanvasRect area = Intersect(rect, {0, 0, Image->width(), Image->height()});
  if (area.Right <= area.Left) return out;
  out->At = QPoint(area.Left, area.Top);
  const std::size_t bytes = static_cast<std::size_t>(area.Right - area.Left) *
                            static_cast<std::size_t>(Image->depth() / 8);
  const std::size_t offset =
      static_cast<std::size_t>(area.Left) * static_cast<std::size_t>(Image->depth() / 8);
  out->RowBytes = bytes;
  std::size_t distinct = 0;
  for (int y = area.Top; y < area.Bottom; ++y) {
    const uchar* line = Image->constScanLine(y) + offset;
    std::size_t found = distinct;
    for (std::size_t k = distinct; k-- > 0 && distinct - k <= RowLookback;) {
      if (std::memcmp(out->Rows.data() + k * bytes, line, bytes) == 0) {
        found = k;
        break;
      }
    }
    if (found == distinct) {
      out->Rows.insert(out->Rows.end(), line, line + bytes);
      ++distinct;
    }
    out->RowOf.push_back(static_cast<int>(found));
  }
  return out;
}

bool TPainterCanvas::PastePixels(const CanvasPixels& pixels) {
  const auto* kept = dynamic_cast<const TImagePixels*>(&pixels);
  if (!kept || !Image || Image->size() != kept->DeviceSize || Image->format() != kept->Format)
    return false;
  if (kept->RowOf.empty()) return true;
  const qsizetype stride = Image->bytesPerLine();
  const qsizetype offset = static_cast<qsizetype>(kept->At.x()) * (Image->depth() / 8);
  uchar* to = Image->bits() + static_cast<qsizetype>(kept->At.y()) * stride + offset;
  const uchar* rows = kept->Rows.data();
  for (const int row : kept->RowOf) {
    std::memcpy(to, rows + static_cast<std::size_t>(row) * kept->RowBytes, kept->RowBytes);
    to += stride;
  }
  const QRect area(kept->At, QSize(static_cast<int>(kept->RowBytes) / (Image->depth() / 8),
                                   static_cast<int>(kept->RowOf.size())));
  Report(area, area);
  return true;
}
