// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "export/page_export.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMessageLogContext>
#include <QRect>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "printing/print_job.h"

namespace {

// Turns an experiment's report into the bytes of a page file. PageFileBytes picks the way by
// format: the PDF comes from the printing library as it is, the PNG is an image encoded into
// memory, the SVG is painted on a generator that writes to memory. A failed step gives nullopt,
// which PageFileBytes passes on. A TPageToolkit has to be built before any drawing; its message
// handler drops what Qt says below the critical level.
void ToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "kestrom-export: %s\n", text.toLocal8Bit().constData());
}

// Copies the bytes, so the result does not depend on the QByteArray. Pointers do not convert to
// bytes, so the braces choose the vector's range constructor, not a list of two elements.
std::vector<std::uint8_t> BytesOf(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  return {data, data + bytes.size()};
}

std::optional<QByteArray> Png(const Experiment& experiment, int dpi) {
  const std::optional<QImage> page =
      RenderImageReport(experiment, PrintRange::All, DefaultPdfPageLayout(), dpi);
  if (!page) return std::nullopt;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !page->save(&buffer, "PNG")) return std::nullopt;
  return bytes;
}

std::optional<QByteArray> Svg(const Experiment& experiment) {
  const QPageLayout layout = DefaultPdfPageLayout();
  // Paper and printable area are measured in the same pixels, so the area's corner can serve as an
  // offset in the canvas's units.
  const QRect page = layout.fullRectPixels(PdfResolution);
  const QRect area = layout.paintRectPixels(PdfResolution);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setResolution(PdfResolution);
  svg.setSize(page.size());  // with the resolution: 210 x 297 mm
  // The canvas draws from the printable area's corner; the view begins at the paper's.
  const QRect paper(-area.left(), -area.top(), page.width(), page.height());
  // With margins of 100 pixels the view begins at (-100, -100), so what the canvas draws at (0, 0)
  // lands 100 pixels inside the paper's edge.
  svg.setViewBox(paper);
  svg.setTitle(PrintTitle);
  // Device, resolution, size and view box are set before this call because QSvgGenerator does not
  // take them while it is painting. On failure, whatever has reached the buffer is dropped.
  if (PrintReportOnPaper(svg, paper, experiment, PrintRange::All) != PrintJobStatus::Ok) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// Qt chooses its platform while the application object is built, so the variable and the handler
// are set first. Argc and Argv are members because QGuiApplication keeps referring to them;
// declared before App, they also outlive it.
TPageToolkit::TPageToolkit(char* program) : Argv{program, nullptr} {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(ToolkitMessage);
  App = std::make_unique<QGuiApplication>(Argc, Argv);
}

// Defined here because the header only declares QGuiApplication, and unique_ptr needs the whole
// type to delete it.
TPageToolkit::~TPageToolkit() = default;

std::optional<std::vector<std::uint8_t>> PageFileBytes(ExportFormat format,
                                                       const Experiment& experiment, int dpi) {
  std::optional<QByteArray> bytes;
  switch (format) {
    case ExportFormat::Pdf:
      bytes = RenderPdfReport(experiment, PrintRange::All, DefaultPdfPageLayout());
      break;
    case ExportFormat::Png:
      bytes = Png(experiment, dpi);
      break;
    case ExportFormat::Svg:
      bytes = Svg(experiment);
      break;
    // Any other format leaves `bytes` unset and so ends as nullopt, like a failed drawing.
    default:
      break;
  }
  if (!bytes) return std::nullopt;
  return BytesOf(*bytes);
}

std::string PageFileTitle(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  const QByteArray ansi = QFile::decodeName(QByteArray::fromStdString(name)).toLatin1();
  return std::string(ansi.constData(), static_cast<std::size_t>(ansi.size()));
}
