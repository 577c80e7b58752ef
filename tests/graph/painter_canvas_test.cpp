// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The painter canvas on devices other than the screen's back buffer (a PDF writer as a
// printer stands in), with a painter held open, and its fonts.
#include "graph/painter_canvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "graph/image_canvas.h"
#include "graph/qt_font.h"
#include "pixel_grid.h"

namespace {

const CanvasFont PrintFont{.Face = "DejaVu Serif", .Height = 36};

// A page as the printout draws it: frame, a dotted zero line, ticks, the title and header
// lines in the print font, a clipped curve; and the screen's inverting figures, which the
// page leaves out.
void DrawPage(Canvas& c) {
  c.SetNullBrush();
  c.Rectangle({236, 118, 2126, 2953});
  c.SetPen(PenStyle::Dot, Blue);
  c.MoveTo(236, 2500);
  c.LineTo(2126, 2500);
  c.SetPen(PenStyle::Solid, Black);
  for (int x = 425; x < 2126; x += 189) {
    c.MoveTo(x, 2953);
    c.LineTo(x, 2941);
  }
  c.SelectFont(PrintFont);
  c.SetTextColor(Red);
  c.DrawText({236, 118, 2126, 315}, "Kestrom", AlignHCenter | AlignVCenter);
  c.SetClipRect({236, 118, 2126, 2953});
  c.TextOut(299, 472, "File:     run1.frm", AlignLeft | AlignTop);
  c.TextOut(299, 539, "Damping:  20 %", AlignLeft | AlignTop);
  c.SetClipRect({236, 1535, 2126, 2953});
  const CanvasPoint curve[] = {{300, 2900}, {301, 2100}, {900, 1400}, {2200, 2000}};
  c.MoveTo(236, 2953);
  c.PolyLineTo(curve);
  c.SetInvertMode(true);
  c.MoveTo(500, 1600);
  c.LineTo(700, 1600);
  c.InvertRect({500, 1700, 700, 1800});
}

TEST(PainterCanvas, DrawsAPrintedPageIntoAPdfAtItsResolution) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("page.pdf");
  {
    QPdfWriter writer(path);
    writer.setResolution(300);
    QPainter painter;
    ASSERT_TRUE(painter.begin(&writer));
    TPainterCanvas canvas(painter);
    EXPECT_EQ(canvas.Resolution(), (CanvasResolution{300, 300}));
    canvas.SelectFont(PrintFont);
    const CanvasSize extent = canvas.TextExtent("Kestrom");
    EXPECT_LE(extent.Height, 36);
    EXPECT_GE(extent.Height, 34);
    EXPECT_GT(extent.Width, 0);
    DrawPage(canvas);
    EXPECT_TRUE(painter.end());
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
}

// Only raster devices invert. A picture records what a printer would be sent; played back on
// an image it would invert whatever inverting operation had reached it.
TEST(PainterCanvas, InvertsNothingOnADeviceThatIsNotRaster) {
  QPicture picture;
  picture.setBoundingRect(QRect(0, 0, 40, 30));
  QPainter painter(&picture);
  TPainterCanvas canvas(painter);
  canvas.SetInvertMode(true);
  canvas.MoveTo(0, 10);
  canvas.LineTo(39, 10);
  canvas.Rectangle({5, 5, 30, 25});
  canvas.InvertRect({0, 0, 40, 4});
  canvas.SetInvertMode(false);
  canvas.MoveTo(0, 28);
  canvas.LineTo(39, 28);
  painter.end();

  QImage image = FilledImage(40, 30, White);
  QPainter player(&image);
  player.drawPicture(0, 0, picture);
  player.end();
  EXPECT_EQ(BoundsOf(PixelsOf(image, Black)), (CanvasRect{0, 28, 39, 29}));
}

// A painter held across operations must not carry one operation's clip, raster mode or font
// into the next.
TEST(PainterCanvas, AHeldPainterDrawsThePixelsOfAPainterPerOperation) {
  const auto scene = [](Canvas& c) {
    c.SetBackgroundColor(Green);
    c.DrawText({10, 10, 60, 30}, "clipped label", AlignLeft);
    c.MoveTo(0, 100);
    c.LineTo(199, 100);
    c.SetInvertMode(true);
    c.Rectangle({20, 40, 180, 90});
    c.SetInvertMode(false);
    c.SetPen(PenStyle::DashDot, Red);
    c.MoveTo(0, 120);
    c.LineTo(199, 140);
    c.SelectFont({.Face = "DejaVu Sans", .Height = -20, .Weight = 700, .Italic = true});
    c.TextOut(100, 150, "At a point", AlignHCenter | AlignTop);
    c.SetClipRect({30, 30, 170, 190});
    c.SetPen(PenStyle::Solid, Blue);
    c.SetBrush(Red);
    c.Rectangle({10, 160, 190, 195});
    const CanvasPoint curve[] = {{60, 20}, {60, 180}, {61, 50}, {150, 60}};
    c.MoveTo(40, 190);
    c.PolyLineTo(curve);
    c.SelectFont({});
    c.DrawText({0, 170, 200, 200}, "default again", AlignRight | AlignBottom);
    c.ResetClip();
    c.InvertRect({0, 0, 25, 200});
  };
  QImage perOperation = NoiseImage(200, 200, 5);
  QImage held = perOperation;
  std::vector<CanvasRect> touchedPer, touchedHeld;
  {
    TImageCanvas canvas(perOperation, [&](const CanvasRect& r) { touchedPer.push_back(r); });
    scene(canvas);
  }
  {
    QPainter painter(&held);
    TPainterCanvas canvas(painter, [&](const CanvasRect& r) { touchedHeld.push_back(r); });
    scene(canvas);
  }
  EXPECT_TRUE(Differences(perOperation, held).empty())
      << Differences(perOperation, held).size() << " pixels differ";
  EXPECT_EQ(touchedPer, touchedHeld);
}

struct FontCase {
  const char* Name;
  CanvasFont Font;
  int MinCell, MaxCell;  // the cell height TextExtent must give
  int Weight;            // of the font Qt matched
};

class FontSelection : public testing::TestWithParam<FontCase> {};

// The cell heights on the screen image and on a 300 dpi PDF are those asked for, and the
// text drawn takes exactly the cells that TextExtent gives.
TEST_P(FontSelection, GivesTheRequestedHeightAndStyle) {
  const FontCase& c = GetParam();
  QImage image = FilledImage(600, 120, White);
  TImageCanvas screen(image);
  screen.SelectFont(c.Font);
  const CanvasSize extent = screen.TextExtent(" Date: 12.3.2024 ");
  EXPECT_GE(extent.Height, c.MinCell);
  EXPECT_LE(extent.Height, c.MaxCell);

  const QFont font = ToQFont(c.Font, image);
  const QFontInfo matched(font);
  EXPECT_EQ(matched.weight(), c.Weight);
  EXPECT_EQ(matched.italic(), c.Font.Italic);
  EXPECT_EQ(font.underline(), c.Font.Underline);
  EXPECT_EQ(font.strikeOut(), c.Font.StrikeOut);
  if (c.Font.Height < 0) {
    EXPECT_EQ(matched.pixelSize(), -c.Font.Height);
  }
  EXPECT_EQ(matched.family().toStdString(), c.Font.Face);

  screen.SetBackgroundColor(Green);
  screen.TextOut(590, 110, " Date: 12.3.2024 ", AlignRight | AlignBottom);
  EXPECT_EQ(BoundsOf(PixelsOf(image, Green)),
            (CanvasRect{590 - extent.Width, 110 - extent.Height, 590, 110}));

  QTemporaryDir dir;
  QPdfWriter writer(dir.filePath("font.pdf"));
  writer.setResolution(300);
  QPainter painter(&writer);
  TPainterCanvas printer(painter);
  printer.SelectFont(c.Font);
  const CanvasSize printed = printer.TextExtent(" Date: 12.3.2024 ");
  EXPECT_GE(printed.Height, c.MinCell);
  EXPECT_LE(printed.Height, c.MaxCell);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontSelection,
    testing::Values(
        // A positive height is the cell: the largest font whose cell is no taller.
        FontCase{"CellHeight36", {.Face = "DejaVu Serif", .Height = 36}, 35, 36, 400},
        FontCase{"CellHeight12BoldItalic",
                 {.Face = "DejaVu Sans", .Height = 12, .Weight = 700, .Italic = true},
                 11,
                 12,
                 700},
        // A negative height is the character (em) height: the cell is taller.
        FontCase{"CharacterHeight36UnderlinedStruckOut",
                 {.Face = "DejaVu Serif", .Height = -36, .Underline = true, .StrikeOut = true},
                 37,
                 45,
                 400},
        FontCase{"Light", {.Face = "DejaVu Sans", .Height = -20, .Weight = 200}, 21, 26, 200}),
    [](const testing::TestParamInfo<FontCase>& info) { return info.param.Name; });

TEST(PainterCanvas, TheEmptyFontIsTheDefaultFontAgain) {
  QImage image = FilledImage(10, 10, White);
  TImageCanvas canvas(image);
  const CanvasSize before = canvas.TextExtent("100 s");
  EXPECT_EQ(before.Height, QFontMetrics(QFont(), &image).height());
  canvas.SelectFont({.Face = "DejaVu Serif", .Height = 40});
  EXPECT_NE(canvas.TextExtent("100 s"), before);
  canvas.SelectFont({});
  EXPECT_EQ(canvas.TextExtent("100 s"), before);
}

// TextOut has no rectangle to clip to, only the canvas' clip.
TEST(PainterCanvas, TextAtAPointReachesAsFarAsItsTextButNotPastTheClip) {
  QImage image = FilledImage(400, 40, White);
  TImageCanvas canvas(image);
  canvas.SetBackgroundColor(Green);
  const std::string text = "Operator: a long name";
  const CanvasSize extent = canvas.TextExtent(text);
  ASSERT_LT(extent.Width, 380);
  canvas.TextOut(10, 5, text, AlignLeft | AlignTop);
  EXPECT_EQ(BoundsOf(PixelsOf(image, Green)),
            (CanvasRect{10, 5, 10 + extent.Width, 5 + extent.Height}));

  QImage clipped = FilledImage(400, 40, White);
  TImageCanvas narrow(clipped);
  narrow.SetBackgroundColor(Green);
  narrow.SetClipRect({0, 0, 60, 40});
  narrow.TextOut(10, 5, text, AlignLeft | AlignTop);
  EXPECT_EQ(BoundsOf(Differences(clipped, FilledImage(400, 40, White))).Right, 60);
}

}  // namespace
