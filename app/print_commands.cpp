// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/print_commands.h"

#include <QFile>
#include <QPrinter>
#include <filesystem>

#include "app/busy_state.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "app/window_texts.h"
#include "experiment/experiment.h"
#include "printing/print_job.h"
#include "printing/ui/page_setup_dialog.h"
#include "ui/ansi_text.h"

TPrintCommands::TPrintCommands(Experiment& experiment, TWindowGraph& graph, TWindowTexts& texts,
                               TWindowPrompts& prompts, TFreeSpace& space)
    : Exp(experiment), Graph(graph), Texts(texts), Prompts(prompts), Space(space) {}

TPrintCommands::~TPrintCommands() = default;

void TPrintCommands::PageSetup() { EditPageSetup(Exp.Options, Prompts.Seam(), Prompts.Owner()); }

void TPrintCommands::Print() {
  QPrinter& printer = PrintSetup();
  if (!Prompts.AskPrint(printer)) return;
  std::optional<std::string> failure;
  {
    TWaitCursor wait;
    TStateText state(Texts, PrintingStateText);
    // The screen graph whole again after the dialog.
    Graph.Repaint();
    failure = PrintPage(printer);
  }
  // Told once the state text and the hourglass are gone.
  if (failure) Prompts.ShowText(*failure);
}

std::optional<std::string> TPrintCommands::PrintPage(QPrinter& printer) {
  const PrintRange range =
      printer.printRange() == QPrinter::Selection ? PrintRange::Selection : PrintRange::All;
  printer.setDocName("Kestrom");

  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // Printing to a file: the PDF that kestrom-export writes, on the paper chosen in the
    // dialog, through the safe writer (the old file survives a failure).
    const QString name = printer.outputFileName();
    if (name.isEmpty()) return "Cannot print: no file to print to was named.";
    const std::filesystem::path file(QFile::encodeName(name).toStdString());
    const FileResult written = WritePdfReport(file, Exp, range, printer.pageLayout(), Space);
    if (!written) return written.Message();
    return std::nullopt;
  }

  const std::string printerName = ToAnsi(printer.printerName());
  switch (PrintReport(printer, Exp, range)) {
    case PrintJobStatus::Ok:
      return std::nullopt;
    case PrintJobStatus::CannotStart:
      return "Cannot print on \"" + printerName + "\": the printer cannot be reached.";
    case PrintJobStatus::CannotFinish:
      return "Cannot print on \"" + printerName + "\": the printer did not take the page.";
  }
  return std::nullopt;
}

QPrinter& TPrintCommands::PrintSetup() {
  // Made at first use: asking the print system for its printers takes time that a
  // program which never prints should not spend at start-up.
  if (!Printer) {
    Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Printer->setDocName("Kestrom");
  }
  return *Printer;
}
