// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "printing/print_job.h"

#include <QBuffer>
#include <QColor>
#include <QMarginsF>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <cstdint>
#include <span>

#include "files/safe_file.h"
#include "graph/painter_canvas.h"

PrintJobStatus PrintReport(QPaintDevice& device, const Experiment& experiment, PrintRange range) {
  QPainter painter;
  if (!painter.begin(&device)) return PrintJobStatus::CannotStart;
  {
    TPainterCanvas canvas(painter);
    PrintPage(canvas, experiment, range);
  }
  return painter.end() ? PrintJobStatus::Ok : PrintJobStatus::CannotFinish;
}

PrintJobStatus PrintReportOnPaper(QPaintDevice& device, const QRect& paper,
                                  const Experiment& experiment, PrintRange range) {
  QPainter painter;
  if (!painter.begin(&device)) return PrintJobStatus::CannotStart;
  painter.fillRect(paper, Qt::white);
  {
    TPainterCanvas canvas(painter);
    PrintPage(canvas, experiment, range);
  }
  return painter.end() ? PrintJobStatus::Ok : PrintJobStatus::CannotFinish;
}

QPageLayout DefaultPdfPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Point);
}

std::optional<QByteArray> RenderPdfReport(const Experiment& experiment, PrintRange range,
                                          const QPageLayout& layout) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    QPdfWriter writer(&buffer);
    writer.setResolution(PdfResolution);
    if (!writer.setPageLayout(layout)) return std::nullopt;
    writer.setTitle(PrintTitle);
    writer.setCreator(PrintTitle);
    if (PrintReport(writer, experiment, range) != PrintJobStatus::Ok) return std::nullopt;
  }
  return bytes;
}

std::optional<QImage> RenderImageReport(const Experiment& experiment, PrintRange range,
                                        const QPageLayout& layout, int dpi) {
  // Dots per metre, rounded so that the images' logical resolution is `dpi` again.
  const int perMetre = qRound(dpi / 0.0254);
  const auto blank = [perMetre](const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    image.fill(Qt::white);
    return image;
  };
  // The canvas draws on an image in its own pixels, from its corner: the printable area is
  // an image of its own, as a printer's page is.
  const QRect area = layout.paintRectPixels(dpi);
  QImage printable = blank(area.size());
  QImage page = blank(layout.fullRectPixels(dpi).size());
  if (printable.isNull() || page.isNull()) return std::nullopt;
  if (PrintReport(printable, experiment, range) != PrintJobStatus::Ok) return std::nullopt;
  QPainter painter;
  if (!painter.begin(&page)) return std::nullopt;
  painter.drawImage(area.topLeft(), printable);
  painter.end();
  return page;
}

FileResult WritePdfReport(const std::filesystem::path& file, const Experiment& experiment,
                          PrintRange range, const QPageLayout& layout, TFreeSpace& space) {
  const std::optional<QByteArray> pdf = RenderPdfReport(experiment, range, layout);
  if (!pdf)
    return FileResult::Failure(FileResult::Code::CannotWrite, file, "the page could not be made");
  // The size is known before anything is written. A free space that cannot be read is no
  // reason to refuse: the writer then tells what is wrong with the directory.
  const std::optional<std::uint64_t> room = space.AvailableBytes(DirectoryOf(file));
  if (room && *room < static_cast<std::uint64_t>(pdf->size()))
    return FileResult::Failure(FileResult::Code::FullDisk, file, "");
  const auto* data = reinterpret_cast<const std::uint8_t*>(pdf->constData());
  return WriteFileSafely(file, std::span(data, static_cast<std::size_t>(pdf->size())));
}
