// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The marks file reader on arbitrary bytes, for an experiment whose points the input also
// chooses (its first byte: how many, then six bytes of Real6 time for each; the rest is the
// file) and whose file is the one the program writes of these points with the default
// method (a file of version 2 is read when it names that file's size and check sum).
// Whatever it reads must be marks the program could have made: in time order, on points
// the experiment holds, texts without control characters and of at most 63 characters;
// written again and read back, exactly the same marks without an issue.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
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

  const EventMarksReadResult r = ParseEventMarks(bytes, experiment, file, "fuzz.marks");
  (void)r.Report();
  if (!r.Result) {
    if (r.Result.Status != FileResult::Code::Damaged || r.Result.Reason.empty() ||
        !r.Marks.empty() || !r.Issues.empty()) {
      std::abort();
    }
    return 0;
  }
  if (r.Marks.size() > MaxEventMarks || r.Issues.size() > EventMarksReadResult::MaxIssuesKept) {
    std::abort();
  }
  int line = 1;
  for (const EventMarkIssue& issue : r.Issues) {
    if (issue.Line < line || issue.Problem.empty()) std::abort();
    line = issue.Line;
  }
  for (std::size_t i = 0; i < r.Marks.size(); ++i) {
    const EventMark& m = r.Marks[i];
    if (m.PointIndex < 0 || m.PointIndex >= experiment.Count()) std::abort();
    if (m.Text.size() > EventMarkTextLimit) std::abort();
    for (const char c : m.Text) {
      if (IsEventMarkControl(static_cast<unsigned char>(c))) std::abort();
    }
    if (i > 0 && m.Time.Get() < r.Marks[i - 1].Time.Get()) std::abort();
  }

  const std::string again = EventMarksText(r.Marks, EventMarksOwner{"fuzz.frm", file});
  const EventMarksReadResult back =
      ParseEventMarks(std::span<const std::uint8_t>(
                          reinterpret_cast<const std::uint8_t*>(again.data()), again.size()),
                      experiment, file, "fuzz.marks");
  if (!back.Result || !back.Issues.empty() || back.MoreIssues != 0 || back.Marks != r.Marks) {
    std::abort();
  }
  return 0;
}
