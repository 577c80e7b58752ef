// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The membrane file reader on arbitrary bytes, for an experiment whose points the input also
// chooses (its first byte: how many, then six bytes of Real6 time for each; the rest is the
// file) and whose file is the one the program writes of these points with the default
// method (the membrane file is read when it names that file's size and check sum). Whatever
// it reads must be what the program could have written: parameters within their ranges,
// marks of the analysis' kinds only, at most one a kind, in time order, on points the
// experiment holds, with a mark's text, no kind both marked and dismissed; written again and
// read back, exactly the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/experiment_file.h"
#include "membrane/membrane_file.h"
#include "records/method_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t points = std::min<std::size_t>(data[0] % 64, (size - 1) / 6);
  DataCollection experiment;
  for (std::size_t i = 0; i < points; ++i) {
    TDataPoint p;
    std::copy_n(data + 1 + 6 * i, 6, p.Time.Bytes);
    experiment.Add(p);
  }
  const std::size_t skip = 1 + 6 * points;
  const std::span<const std::uint8_t> bytes(data + skip, size - skip);
  const FileIdentity file = IdentityOf(ExperimentFileBytes(experiment, DefaultMethodRecord()));

  const MembraneFileReadResult r = ParseMembraneFile(bytes, experiment, file, "fuzz.membrane");
  (void)r.Report();
  if (!r.Result) {
    if (r.Result.Status != FileResult::Code::Damaged || r.Result.Reason.empty() ||
        !(r.Contents == MembraneFileContents{})) {
      std::abort();
    }
    return 0;
  }
  const MembraneFileContents& c = r.Contents;
  if (!ValidateMembraneParameters(c.Parameters).empty()) std::abort();
  bool kinds[4] = {};
  for (std::size_t i = 0; i < c.Marks.size(); ++i) {
    const EventMark& m = c.Marks[i];
    const auto kind = static_cast<std::size_t>(m.Kind);
    if (!IsAutomaticMark(m.Kind) || kind >= 4 || kinds[kind] || c.Dismissed.Has(m.Kind)) {
      std::abort();
    }
    kinds[kind] = true;
    if (m.PointIndex < 0 || m.PointIndex >= experiment.Count()) std::abort();
    if (m.Text != EventMarkText(m.Text)) std::abort();
    if (i > 0 && m.Time.Get() < c.Marks[i - 1].Time.Get()) std::abort();
  }

  const std::string again = MembraneFileText(c, EventMarksOwner{"fuzz.frm", file});
  const MembraneFileReadResult back =
      ParseMembraneFile(std::span<const std::uint8_t>(
                            reinterpret_cast<const std::uint8_t*>(again.data()), again.size()),
                        experiment, file, "fuzz.membrane");
  if (!back.Result || !(back.Contents == c)) std::abort();
  return 0;
}
