// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The membrane file beside an experiment: "run1.frm" keeps the membrane parameters used for
// it and the automatic marks of its analysis in "run1.membrane". The experiment file, its
// marks file (the user's marks only) and the text export never change for it.
//
// Layout (version 1): UTF-8, every line ended by LF (a reader also takes CR LF and a byte
// order mark), fields separated by tabs:
//
//   Kestrom membrane, version 1
//   file<TAB><size><TAB><CRC-32><TAB><name>   the experiment file it belongs to (as the
//                                             marks file names it)
//   aperture<TAB>diameter<TAB><um>            or aperture<TAB>area<TAB><mm^2>,
//                                             or aperture<TAB>unknown
//   permittivity<TAB><relative permittivity>
//   plateau window<TAB><seconds>
//   plateau limit<TAB><percent of the value per minute>
//   rupture drop<TAB><percent>
//   mark<TAB><kind><TAB><time><TAB><point index><TAB><text>   an automatic mark
//   dismissed<TAB><kind>                      an automatic mark the user deleted
//
// kind: formed, plateau or rupture. Numbers: plain decimals ("." and digits, an optional
// sign, an exponent allowed), written as short as reads back exactly; a mark's time and
// index as in the marks file (3 decimals; 0-based), its text the UTF-8 of its Latin-1. The
// five parameter lines come once each, the marks and dismissed kinds at most once a kind and
// never both for one kind; the lines after the second may stand in any order.
//
// The reader takes outside input and trusts none of it: the whole file is refused (the
// reason naming the line) when it is empty, larger than MaxMembraneFileSize, of another
// format or version, bound to other bytes than the experiment file read, or has any line
// it cannot take whole: an unknown field, a number that is none or lies outside its range
// (membrane_parameters.h), a parameter missing or given twice, a kind given twice, a mark
// that its experiment's points cannot hold (as the marks file: MarkPlaceProblem), a text
// that is not a mark's text as the program makes it (control characters, characters beyond
// Latin-1, longer than 63 characters). It is derived data beside the points and the user's
// marks: refusing it whole loses only the parameters, and the analysis makes its marks
// again.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/event_marks_file.h"
#include "files/file_identity.h"
#include "files/file_result.h"
#include "files/free_space.h"
#include "files/safe_file.h"
#include "membrane/membrane_marks.h"
#include "membrane/membrane_parameters.h"
#include "records/data_collection.h"
#include "records/event_mark.h"
#include "records/method_record.h"

inline constexpr std::string_view MembraneFormatName = "Kestrom membrane";
inline constexpr int MembraneFileVersion = 1;
inline constexpr std::string_view MembraneFirstLine = "Kestrom membrane, version 1";
inline constexpr std::size_t MaxMembraneFileSize = std::size_t{64} << 10;

// What a membrane file keeps.
struct MembraneFileContents {
  MembraneParameters Parameters;
  // The analysis' marks (no user marks), in time order, at most one of each kind.
  std::vector<EventMark> Marks;
  DismissedKinds Dismissed;

  friend bool operator==(const MembraneFileContents&, const MembraneFileContents&) = default;
};

// "run1.frm" -> "run1.membrane"; a file already named *.membrane gets a second ".membrane".
std::filesystem::path MembraneFileFor(const std::filesystem::path& experimentFile);

// The file's bytes for `contents`, bound to `owner` (the experiment file). Only the marks of
// an automatic kind are written, in time order, the first of each kind; their texts as a
// mark keeps them (EventMarkText).
std::string MembraneFileText(const MembraneFileContents& contents, const EventMarksOwner& owner);

struct MembraneFileReadResult {
  bool Present = false;  // there was a file of that name
  // Ok, CannotRead, or Damaged when the file was refused (Contents then holds the defaults).
  FileResult Result;
  MembraneFileContents Contents;

  bool NeedsReport() const { return Present && !Result; }
  // The text telling the user so, naming the file:
  //   The membrane settings in "run1.membrane" were not read: line 4: the relative
  //   permittivity is not a number from 1 to 20.
  std::string Report() const;
};

// Reads a membrane file from the bytes of a whole file, for the experiment whose points are
// `data` and whose file's bytes have the identity `experiment`. `file` only names the file
// in the result.
MembraneFileReadResult ParseMembraneFile(std::span<const std::uint8_t> bytes,
                                         const DataCollection& data, const FileIdentity& experiment,
                                         const std::filesystem::path& file = {});

// Reads the membrane file `file` (opened for reading only), as ParseMembraneFile. A missing
// file is no failure: Present false, Ok, the default contents. Blocks while it is read.
MembraneFileReadResult ReadMembraneFile(const std::filesystem::path& file,
                                        const DataCollection& data, const FileIdentity& experiment);

// True when `file` is there and its first line names the membrane format (any version).
bool IsMembraneFile(const std::filesystem::path& file);

// Save: the experiment file and the user's marks of `marks` in its marks file exactly as
// SaveExperimentWithMarks writes them (one save of the pair), then the membrane file with
// `parameters`, the automatic marks of `marks` and `dismissed`, bound to the experiment
// file's bytes, through the safe writer. A file of the membrane file's name that is not a
// membrane file refuses the save before anything is written (Refused, naming it). When
// the pair is saved and the membrane file cannot be written, the result names the membrane
// file (CannotWrite or FullDisk): the experiment and its marks are saved; the membrane
// file beside them is the former one, which names the former experiment file and so is
// refused at the next Open (its parameters lost, its marks made again by the analysis).
// `steps` is told of the steps of the pair's save, then of the membrane file's.
FileResult SaveExperimentWithMembrane(const std::filesystem::path& file, const DataCollection& data,
                                      const MethodRecord& method, std::span<const EventMark> marks,
                                      const MembraneParameters& parameters,
                                      const DismissedKinds& dismissed = {},
                                      TFreeSpace& space = SystemFreeSpace(),
                                      TSaveSteps* steps = nullptr);
