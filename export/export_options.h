// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The command line of kestrom-export, as a script writes it:
//
//   kestrom-export FILE.frm [OUT.txt]                      the text export (the default)
//   kestrom-export --csv FILE.frm [OUT.csv]                the points as CSV
//   kestrom-export --info [--json] FILE.frm [OUT]          the experiment without its points
//   kestrom-export --pdf|--png|--svg OUT [--settings FILE] [--dpi N] FILE.frm
//                                                          the printed page
//   kestrom-export [--csv|--info [--json]|--pdf|--png|--svg] -o DIR FILE.frm...
//                                                          each input to DIR/NAME.ext
//
// FILE.frm "-" is standard input, OUT "-" (or missing) standard output. Options may stand
// anywhere; a value follows as the next argument or after "=" (--pdf=OUT.pdf, -oDIR); "--"
// ends the options. With an output folder, --pdf, --png and --svg choose the format alone
// and take no file name; so whether one is given (-o, --output-dir) is settled before the
// rest is read. Plain C++; reads nothing but the arguments.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ExportFormat { Text, Csv, Info, Pdf, Png, Svg };

// The printed page's formats.
constexpr bool IsPageFormat(ExportFormat f) {
  return f == ExportFormat::Pdf || f == ExportFormat::Png || f == ExportFormat::Svg;
}

inline constexpr int DefaultPngDpi = 300;  // the geometry of the PDF's page
inline constexpr int MinPngDpi = 72;
inline constexpr int MaxPngDpi = 600;  // an A4 page of 4961 x 7016 pixels

struct ExportOptions {
  enum class Action {
    Export,   // write the inputs
    Help,     // the help text on standard output, status 0
    Version,  // the version on standard output, status 0
    Fail,     // Problem on standard error with the hint to --help, status 2
  };
  Action Do = Action::Export;
  ExportFormat Format = ExportFormat::Text;
  bool Json = false;                        // --info as JSON
  std::vector<std::string> Inputs;          // at least one; "-" is standard input
  std::string Output;                       // without a folder: the one output ("-" stdout)
  std::optional<std::string> OutputFolder;  // -o DIR
  std::optional<std::string> Settings;      // the page setup's settings file
  int Dpi = DefaultPngDpi;                  // of --png
  std::string Problem;                      // for Fail: what is wrong, one line
};

// Parses the arguments after the program's name.
ExportOptions ParseExportOptions(std::span<const std::string_view> args);

// The --help text, lines of at most 79 characters.
std::string ExportHelpText();

// The extension an output of `format` gets in an output folder: ".txt", ".csv",
// ".info.txt", ".info.json", ".pdf", ".png", ".svg".
std::string_view OutputExtension(ExportFormat format, bool json);

// Where `input` goes in `folder`: its file name without the extension ".frm" (in any
// case), and the format's extension ("archive/run1.frm" -> "DIR/run1.csv").
std::filesystem::path OutputInFolder(const std::filesystem::path& folder,
                                     const std::filesystem::path& input, ExportFormat format,
                                     bool json);
