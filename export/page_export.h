// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The printed page for kestrom-export: the page of File > Print after Open, drawn by the
// printing library through the painter canvas, as the bytes of a PDF, PNG or SVG file. Qt
// Gui and Qt SVG on the offscreen platform: no display is needed. Single-threaded; blocks
// while the page is drawn.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "experiment/experiment.h"
#include "export/export_options.h"
#include "printing/print_layout.h"

class QGuiApplication;

// The application object the page's fonts need, on the offscreen platform, for the life of
// this object (one at a time). The toolkit sees none of the arguments (they name files),
// only `program`, which must outlive it; its notes (a missing runtime directory, font
// substitutions) are silenced, its errors written to standard error.
class TPageToolkit {
 public:
  explicit TPageToolkit(char* program);
  ~TPageToolkit();
  TPageToolkit(const TPageToolkit&) = delete;
  TPageToolkit& operator=(const TPageToolkit&) = delete;

 private:
  int Argc = 1;
  char* Argv[2];
  std::unique_ptr<QGuiApplication> App;
};

// The page of `in` as the file of `format` (Pdf, Png, Svg): a one-page A4 PDF at 300 dpi; a
// PNG of the whole A4 page at `dpi`; an SVG of the page in the geometry of 300 dpi, 210 x
// 297 mm, the paper white. Nullopt when the page could not be made. A TPageToolkit must exist.
std::optional<std::vector<std::uint8_t>> PageFileBytes(ExportFormat format,
                                                       const Experiment& experiment, int dpi);

// The experiment's file name as the window's caption and the printout show it: without
// its folder, in the program's 8-bit characters.
std::string PageFileTitle(const std::string& file);
