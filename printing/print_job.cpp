#include "printing/print_job.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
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
