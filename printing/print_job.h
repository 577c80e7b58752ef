// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The print job: the one-page report of an experiment drawn on a paint device (a printer,
// a PDF writer, an image in the tests) through one held painter and the painter canvas,
// and the report as a PDF file written without a printer. Qt Gui only (no widgets), so that
// the command-line exporter can link it.
//
// Single-threaded (the GUI thread); a QGuiApplication must exist (fonts). Blocks while the
// page is drawn and, for a file, until it is on the disk.

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <filesystem>
#include <optional>

#include "files/file_result.h"
#include "files/free_space.h"
#include "printing/print_layout.h"

class QPaintDevice;
class QRect;

enum class PrintJobStatus {
  Ok,
  CannotStart,   // the painter could not begin on the device (printer busy or gone,
                 // output not writable): nothing was printed
  CannotFinish,  // the page was drawn but ending the job failed (the printer refused it)
};

// Draws the page on `device` with one painter held from begin to end: on a printer that is
// the print job of one page (its document name and settings are the caller's). The page
// geometry comes from the device's resolution, its origin at the printable area's top left.
PrintJobStatus PrintReport(QPaintDevice& device, const Experiment& experiment, PrintRange range);

// As PrintReport, the rectangle `paper` (device pixels) filled white first, in the same
// job: for a device without paper of its own (an SVG drawing, whose view may begin left of
// and above the origin to show the margins).
PrintJobStatus PrintReportOnPaper(QPaintDevice& device, const QRect& paper,
                                  const Experiment& experiment, PrintRange range);

// The resolution of every PDF the program writes: the geometry of a 300 dpi printer.
inline constexpr int PdfResolution = 300;

// The page of a PDF written without a printer's settings: A4 portrait with Qt's default
// margins of 10 points, the page a fresh printer set to PDF output has (its printable area
// begins 42 pixels in at 300 dpi).
QPageLayout DefaultPdfPageLayout();

// The report as the bytes of a one-page PDF at PdfResolution on the page `layout` (the
// painter's origin at its margins), titled "Kestrom". Nullopt when the PDF could not be made.
std::optional<QByteArray> RenderPdfReport(const Experiment& experiment, PrintRange range,
                                          const QPageLayout& layout);

// The report as an image of the whole page `layout` at `dpi` dots per inch (the resolution
// stored with it), RGB, the paper white: the printable area drawn as on any device and put
// at its place on the page, so that at 300 dpi it has the PDF's geometry. Nullopt when the
// image could not be made (no memory for it).
std::optional<QImage> RenderImageReport(const Experiment& experiment, PrintRange range,
                                        const QPageLayout& layout, int dpi);

// The PDF written to `file` through the safe writer: the old file survives a failure.
// Failures: FullDisk (nothing written) when the file's directory is known to have less room
// than the PDF takes; CannotWrite with the reason otherwise.
FileResult WritePdfReport(const std::filesystem::path& file, const Experiment& experiment,
                          PrintRange range, const QPageLayout& layout = DefaultPdfPageLayout(),
                          TFreeSpace& space = SystemFreeSpace());
