// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The print job through the painter canvas: the page on a 300 dpi image read pixel by pixel,
// and the PDF file the program writes, read back with the poppler tools (pdfinfo,
// pdftotext, pdftoppm) as a user's viewer would read it.
#include "printing/print_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "graph/painter_canvas.h"
#include "graph/qt_color.h"
#include "print_setup.h"
#include "tests/graph/pixel_grid.h"

namespace {

constexpr Color White = 0x00FFFFFF;
constexpr Color Black = 0x00000000;
constexpr Color Red = 0x000000FF;
constexpr Color TextGreen = 0x00008000;

constexpr int L = 236, T = 118, R = 2126, B = 2953, Ym = 1535;

// A white page of a 300 dpi printer, large enough for the default frame.
QImage Page300() {
  QImage image = FilledImage(2200, 3000, White);
  image.setDotsPerMeterX(11811);  // 300 dpi
  image.setDotsPerMeterY(11811);
  return image;
}

// The pixels of `image` inside `area` that are not white.
PixelSet InkIn(const QImage& image, const CanvasRect& area) {
  PixelSet out;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (PixelAt(image, x, y) != White) out.insert({x, y});
  return out;
}

PixelSet ColorIn(const QImage& image, const CanvasRect& area, Color color) {
  PixelSet out;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (PixelAt(image, x, y) == color) out.insert({x, y});
  return out;
}

// A setup with coloured texts and curve, so that frame, texts and curve can be told apart.
PrintSetup ColouredSetup() {
  PrintSetup s;
  s.Exp.Options.FontColor.Set(TextGreen);
  s.Exp.Options.PrintLineColor.Set(Red);
  s.Exp.Options.PrintFont.FaceName.Set("DejaVu Serif");
  s.Exp.Method.NameText.Set("Bilayer 3");
  // (425, 2613), (1370, 2074), (2126, 1819) and one above the graph area.
  s.SetPoints({{10, 1200}, {60, 3100}, {100, 4000}, {110, 6000}});
  return s;
}

TEST(PrintReport, PutsTheDefaultFrameAtItsPixelsOnA300DpiPage) {
  const PrintSetup s = ColouredSetup();
  QImage page = Page300();
  ASSERT_EQ(PrintReport(page, s.Exp, PrintRange::All), PrintJobStatus::Ok);

  // The outline from the inside of (L, T)-(R, B); nothing outside it.
  EXPECT_EQ(RowText(page, T, L - 2, L + 3, Black, White), "..###");
  EXPECT_EQ(RowText(page, B - 1, R - 3, R + 2, Black, White), "###..");
  EXPECT_EQ(ColumnText(page, L, T - 2, T + 3, Black, White), "..###");
  EXPECT_EQ(ColumnText(page, R - 1, B - 3, B + 2, Black, White), "###..");
  // The header line at T + 2835 div 12 and the middle line at (T + B) div 2.
  EXPECT_EQ(ColumnText(page, 1000, 352, 357, Black, White), "..#..");
  EXPECT_EQ(ColumnText(page, 1000, Ym - 2, Ym + 3, Black, White), "..#..");
  // A time tick 11 pixels up from B (its end left out) and 11 down from the middle line.
  EXPECT_EQ(ColumnText(page, 1937, 2940, 2955, Black, White), "...###########.");
  EXPECT_EQ(ColumnText(page, 1937, Ym - 1, Ym + 13, Black, White), ".###########..");
  // A capacitance tick on the left edge, at 2953 - R1(141.75).
  EXPECT_EQ(RowText(page, 2811, L - 1, L + 13, Black, White), ".###########..");

  // Nothing lies outside the frame but the first pixels of the ticks on the bottom and the
  // right edge, which start on B and R.
  EXPECT_TRUE(InkIn(page, {0, 0, 2200, T}).empty());
  EXPECT_TRUE(InkIn(page, {0, 0, L, 3000}).empty());
  EXPECT_TRUE(InkIn(page, {R + 1, 0, 2200, 3000}).empty());
  EXPECT_TRUE(InkIn(page, {0, B + 1, 2200, 3000}).empty());
  EXPECT_EQ(InkIn(page, {0, B, 2200, B + 1}).size(), 10u);
  EXPECT_EQ(InkIn(page, {R, 0, R + 1, 3000}).size(), 10u);
}

TEST(PrintReport, WritesTheTextsInTheirCellsOfThePrintFont) {
  const PrintSetup s = ColouredSetup();
  QImage page = Page300();
  ASSERT_EQ(PrintReport(page, s.Exp, PrintRange::All), PrintJobStatus::Ok);

  // The title centred in the header strip: its ink within a 36-pixel cell around the
  // strip's middle row 236, and about as far from L as from R.
  const PixelSet title = InkIn(page, {L + 1, T + 1, R - 1, 354});
  ASSERT_FALSE(title.empty());
  const CanvasRect t = BoundsOf(title);
  EXPECT_GE(t.Top, 236 - 18);
  EXPECT_LE(t.Bottom, 236 + 18);
  EXPECT_NEAR((t.Left + t.Right) / 2.0, (L + R) / 2.0, 4);
  EXPECT_FALSE(ColorIn(page, {L + 1, T + 1, R - 1, 354}, TextGreen).empty());

  // Line 3, "Name:     Bilayer 3", from its top left corner (299, 658) in the 36-pixel cell.
  const CanvasRect name = BoundsOf(InkIn(page, {L + 1, 640, R - 1, 710}));
  EXPECT_GE(name.Left, 299);
  EXPECT_LE(name.Left, 299 + 6);
  EXPECT_GE(name.Top, 658);
  EXPECT_LE(name.Bottom, 658 + 36);
  EXPECT_GT(name.Right - name.Left, 250);
}

TEST(PrintReport, DrawsTheCurveClippedToTheGraphAreaOverTheTicks) {
  const PrintSetup s = ColouredSetup();
  QImage page = Page300();
  ASSERT_EQ(PrintReport(page, s.Exp, PrintRange::All), PrintJobStatus::Ok);

  const PixelSet curve = ColorIn(page, {0, 0, 2200, 3000}, Red);
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(BoundsOf(curve), (CanvasRect{425, 1819, R, 2614}));
  EXPECT_TRUE(curve.count({425, 2613}));
  EXPECT_TRUE(curve.count({1370, 2074}));
  // The segment up to (2126, 1819) leaves out its end; the next one, which starts there, is
  // clipped at R.
  EXPECT_TRUE(curve.count({2125, 1819}));
}

TEST(PrintReport, SelectionPrintsOnlyTheCurveAtTheSamePlace) {
  const PrintSetup s = ColouredSetup();
  QImage all = Page300();
  ASSERT_EQ(PrintReport(all, s.Exp, PrintRange::All), PrintJobStatus::Ok);
  QImage selection = Page300();
  ASSERT_EQ(PrintReport(selection, s.Exp, PrintRange::Selection), PrintJobStatus::Ok);

  const CanvasRect whole{0, 0, 2200, 3000};
  EXPECT_EQ(InkIn(selection, whole), ColorIn(selection, whole, Red));
  // Where the curve covers frame or ticks, the full page shows it on top.
  EXPECT_EQ(ColorIn(selection, whole, Red), ColorIn(all, whole, Red));
}

TEST(PrintReport, AnEmptyCollectionPrintsFrameAndTexts) {
  PrintSetup s = ColouredSetup();
  s.SetPoints({});
  QImage page = Page300();
  ASSERT_EQ(PrintReport(page, s.Exp, PrintRange::All), PrintJobStatus::Ok);
  const CanvasRect whole{0, 0, 2200, 3000};
  EXPECT_TRUE(ColorIn(page, whole, Red).empty());
  EXPECT_FALSE(ColorIn(page, whole, TextGreen).empty());
  EXPECT_EQ(PixelAt(page, L, T), Black);
}

TEST(PrintReport, AFarOffPointKeepsTheVisibleCourseOfItsSegment) {
  // A million pixels right and three million up from (1181, 2244): past the device range.
  PrintSetup s = ColouredSetup();
  s.SetPoints({{50, 2500}, {50 + 1e6 / 18.9, 2500 + 3e6 / 0.2835}});
  QImage page = Page300();
  ASSERT_EQ(PrintReport(page, s.Exp, PrintRange::Selection), PrintJobStatus::Ok);

  // The same line to a point on it inside the range, drawn directly.
  QImage reference = Page300();
  {
    QPainter painter(&reference);
    TPainterCanvas canvas(painter);
    canvas.SetPen(PenStyle::Solid, Red);
    canvas.SetClipRect({L, Ym, R, B});
    canvas.MoveTo(1181, 2244);
    canvas.LineTo(1181 + 1000, 2244 - 3000);
  }
  const CanvasRect whole{0, 0, 2200, 3000};
  const PixelSet drawn = ColorIn(page, whole, Red);
  EXPECT_EQ(drawn.size(), 2244u - Ym + 1);
  EXPECT_EQ(drawn, ColorIn(reference, whole, Red));
}

TEST(PrintReport, ADeviceThatCannotBeOpenedIsReported) {
  const PrintSetup s;
  QImage none;
  EXPECT_EQ(PrintReport(none, s.Exp, PrintRange::All), PrintJobStatus::CannotStart);
  QPdfWriter unwritable(QDir::tempPath() + "/no such directory/page.pdf");
  EXPECT_EQ(PrintReport(unwritable, s.Exp, PrintRange::All), PrintJobStatus::CannotStart);
}

// ---- the PDF file

// Runs a poppler tool; its standard output, or a failure.
std::string RunTool(const char* program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput().toStdString();
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const QString& line : QString::fromStdString(text).split('\n')) {
    const QString simple = line.simplified();
    if (!simple.isEmpty()) lines.push_back(simple.toStdString());
  }
  return lines;
}

class PdfReport : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    for (const char* tool : {PDFINFO_PROGRAM, PDFTOTEXT_PROGRAM, PDFTOPPM_PROGRAM})
      ASSERT_TRUE(QFile::exists(tool))
          << tool << " missing: scripts/setup.sh installs poppler-utils";
  }
  std::filesystem::path PathOf(const char* name) const {
    return std::filesystem::path(Dir.filePath(name).toStdString());
  }
  QTemporaryDir Dir;
};

TEST_F(PdfReport, IsOneA4PageTitledKestrom) {
  const PrintSetup s = ColouredSetup();
  const std::filesystem::path file = PathOf("run1.pdf");
  const FileResult written = WritePdfReport(file, s.Exp, PrintRange::All);
  ASSERT_TRUE(written) << written.Message();
  const std::string info = RunTool(PDFINFO_PROGRAM, {QString::fromStdString(file.string())});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Kestrom\n"), std::string::npos) << info;
}

TEST_F(PdfReport, HoldsTheTitleAndTheFifteenHeaderLinesAsText) {
  PrintSetup s = ColouredSetup();
  s.Exp.Method.DateText.Set("2024.03.12");
  s.Exp.Method.TimeText.Set("9:05:07");
  s.Exp.Method.OperatorText.Set("K. Novak");
  s.Exp.Method.DescriptionText[0].Set("Lipid: DPhPC in decane");
  s.Exp.Method.Period.Set(0.055);
  const std::filesystem::path file = PathOf("run1.pdf");
  ASSERT_TRUE(WritePdfReport(file, s.Exp, PrintRange::All));

  // The tool finds the words by their places, so runs of spaces come back as one; the exact
  // texts and places are the canvas tests' business.
  const std::string text =
      RunTool(PDFTOTEXT_PROGRAM, {"-raw", QString::fromStdString(file.string()), "-"});
  EXPECT_THAT(NonEmptyLines(text),
              testing::ElementsAre("Kestrom", "File: RUN1.FRM", "Date: 2024.03.12", "Time: 9:05:07",
                                   "Name: Bilayer 3", "Operator: K. Novak",
                                   "Lipid: DPhPC in decane", "Damping: 20 %", "Period: 0.1 s",
                                   "X Axis: 0 .. 100 s", "Y Axis: 0 .. 5 nF"));
}

TEST_F(PdfReport, ListsTheEventMarksBelowTheHeaderAsManyAsFit) {
  PrintSetup s = ColouredSetup();
  s.SetMarks({{12.5, "protein added"}});
  const std::filesystem::path one = PathOf("one.pdf");
  ASSERT_TRUE(WritePdfReport(one, s.Exp, PrintRange::All));
  std::vector<std::string> lines = NonEmptyLines(
      RunTool(PDFTOTEXT_PROGRAM, {"-raw", QString::fromStdString(one.string()), "-"}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Mark 12.5 s: protein added");

  // More than the room below the header holds: the last line counts the rest.
  s.SetMarks({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}, {7, "g"}, {8, "h"}});
  const std::filesystem::path many = PathOf("many.pdf");
  ASSERT_TRUE(WritePdfReport(many, s.Exp, PrintRange::All));
  lines = NonEmptyLines(
      RunTool(PDFTOTEXT_PROGRAM, {"-raw", QString::fromStdString(many.string()), "-"}));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].rfind("Mark ", 0), 0u) << lines[lines.size() - 2];
  EXPECT_EQ(lines.back().rfind("and ", 0), 0u) << lines.back();
  EXPECT_EQ(lines.back().substr(lines.back().size() - 5), " more");
}

TEST_F(PdfReport, IsDrawnAt300DpiFromThePrintableAreasCorner) {
  const PrintSetup s = ColouredSetup();
  const std::filesystem::path file = PathOf("run1.pdf");
  ASSERT_TRUE(WritePdfReport(file, s.Exp, PrintRange::All));
  const QString prefix = Dir.filePath("page");
  RunTool(PDFTOPPM_PROGRAM, {"-r", "300", "-aa", "no", "-aaVector", "no", "-png", "-singlefile",
                             QString::fromStdString(file.string()), prefix});
  QImage rendered(prefix + ".png");
  ASSERT_FALSE(rendered.isNull());
  EXPECT_EQ(rendered.size(), QSize(2480, 3509));  // 595 x 842 points
  // The printable area begins at the page's margins of 10 points, at whole pixels; the
  // frame's outline lies on the pixels it has on a printer's page, moved by that corner.
  const QPoint corner = DefaultPdfPageLayout().paintRectPixels(PdfResolution).topLeft();
  EXPECT_NEAR(corner.x(), 42, 1);
  EXPECT_NEAR(corner.y(), 42, 1);
  const auto dark = [&](int x, int y) {
    return qGray(rendered.pixel(x + corner.x(), y + corner.y())) < 128;
  };
  EXPECT_FALSE(dark(L - 1, 1000));
  EXPECT_TRUE(dark(L, 1000));
  EXPECT_FALSE(dark(L + 1, 1000));
  EXPECT_FALSE(dark(R - 2, 1000));
  EXPECT_TRUE(dark(R - 1, 1000));
  EXPECT_FALSE(dark(R, 1000));
  EXPECT_FALSE(dark(1000, T - 1));
  EXPECT_TRUE(dark(1000, T));
  EXPECT_FALSE(dark(1000, T + 1));
  EXPECT_FALSE(dark(1000, B - 2));
  EXPECT_TRUE(dark(1000, B - 1));
  EXPECT_FALSE(dark(1000, B));
  EXPECT_TRUE(dark(1000, 354));
  EXPECT_TRUE(dark(1000, Ym));
}

// A printer's job is a PDF drawn at the printer's resolution (Qt's printer engine draws a
// CUPS queue's job at 1200 dpi), which the printer or a viewer then rasterises at its own,
// coarser, resolution. Each of the four frame lines must be seen there, at its place, and
// nothing of it outside the printable area, also where the frame lies on that area's edge.
struct FrameLinesCase {
  const char* Name;
  int DeviceDpi;                 // the resolution the page is drawn at
  int ViewDpi;                   // the resolution it is rasterised at
  double LeftMargin, TopMargin;  // cm, from the printable area's corner
};
void PrintTo(const FrameLinesCase& c, std::ostream* os) { *os << c.Name; }

class PdfFrameLines : public PdfReport, public testing::WithParamInterface<FrameLinesCase> {};

TEST_P(PdfFrameLines, AreAllSeenWhereTheFrameIsOnAPrinterOfAnotherResolution) {
  const FrameLinesCase& c = GetParam();
  PrintSetup s = ColouredSetup();
  s.Exp.Options.LeftMargin.Set(c.LeftMargin);
  s.Exp.Options.TopMargin.Set(c.TopMargin);
  const QString pdf = Dir.filePath("printer.pdf");
  {
    QPdfWriter writer(pdf);
    writer.setResolution(c.DeviceDpi);
    ASSERT_TRUE(writer.setPageLayout(DefaultPdfPageLayout()));
    ASSERT_EQ(PrintReport(writer, s.Exp, PrintRange::All), PrintJobStatus::Ok);
  }
  const QString prefix = Dir.filePath("view");
  RunTool(PDFTOPPM_PROGRAM, {"-r", QString::number(c.ViewDpi), "-aa", "no", "-aaVector", "no",
                             "-gray", "-singlefile", pdf, prefix});
  // A page at 600 dpi is larger than the image reader takes by default.
  const int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(0);
  QImage view(prefix + ".pgm");
  QImageReader::setAllocationLimit(limit);
  ASSERT_FALSE(view.isNull());

  // Where a line through device pixel `at` lies in the view: the printable area's corner is
  // 10 points in, the device pixel's middle scaled to the view.
  const PrintFrameRect f = PrintFrameFor(s.Exp.Options, {c.DeviceDpi, c.DeviceDpi});
  const double corner = 10.0 / 72 * c.ViewDpi;
  const auto place = [&](int at) {
    return static_cast<int>(std::floor(corner + (at + 0.5) * c.ViewDpi / c.DeviceDpi));
  };
  const auto dark = [&](int x, int y) { return qGray(view.pixel(x, y)) < 128; };
  // A line is seen on the view pixel of its middle or on the next one (a rasteriser may
  // round a line thinner than its pixel either way).
  const auto seenAcross = [&](int x, int y) { return dark(x, y) || dark(x + 1, y); };
  const auto seenDown = [&](int x, int y) { return dark(x, y) || dark(x, y + 1); };
  const int midX = place((f.Left + f.Right) / 2);
  const int lowY = place((f.Middle() + f.Bottom) / 2);  // in the graph area, clear of text
  EXPECT_TRUE(seenAcross(place(f.Left), lowY)) << "left";
  EXPECT_TRUE(seenAcross(place(f.Right - 1), lowY)) << "right";
  EXPECT_TRUE(seenDown(midX, place(f.Top))) << "top";
  EXPECT_TRUE(seenDown(midX, place(f.Bottom - 1))) << "bottom";
  // Nothing left of or above the printable area.
  const int outside = static_cast<int>(std::floor(corner)) - 1;
  for (int y = 0; y < view.height(); y += 7) EXPECT_FALSE(dark(outside, y)) << y;
  for (int x = 0; x < view.width(); x += 7) EXPECT_FALSE(dark(x, outside)) << x;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfFrameLines,
    testing::Values(FrameLinesCase{"Printer1200SeenAt300", 1200, 300, 2.0, 1.0},
                    FrameLinesCase{"Printer1200SeenAt600", 1200, 600, 2.0, 1.0},
                    FrameLinesCase{"Printer600SeenAt300", 600, 300, 2.0, 1.0},
                    FrameLinesCase{"Pdf300SeenAt150", 300, 150, 2.0, 1.0},
                    FrameLinesCase{"OnTheEdgeAt1200SeenAt300", 1200, 300, 0.0, 0.0},
                    FrameLinesCase{"OnTheEdgeAt300SeenAt300", 300, 300, 0.0, 0.0}),
    [](const testing::TestParamInfo<FrameLinesCase>& info) { return info.param.Name; });

TEST_F(PdfReport, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  const PrintSetup s;
  const std::filesystem::path missing = PathOf("no such directory") / "run1.pdf";
  const FileResult r = WritePdfReport(missing, s.Exp, PrintRange::All);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Message(), "Cannot write \"run1.pdf\": No such file or directory.");
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A directory in the file's place stays a directory.
  const std::filesystem::path directory = PathOf("taken.pdf");
  std::filesystem::create_directory(directory);
  EXPECT_FALSE(WritePdfReport(directory, s.Exp, PrintRange::All));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
}

}  // namespace
