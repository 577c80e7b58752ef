// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The summary of an experiment that kestrom-export --info writes: everything of it but its
// points, for a script that sorts or checks a folder of experiments and for a look from
// the shell. Two forms of the same fields, both UTF-8 ending with LF:
//
//   file: run1.frm                     "key: value" lines, one field a line, in this order
//   points: 2                          (a key with no value ends at its colon)
//   first time: 12.3 s
//   last time: 90 s
//   period: 0.1 s
//   damping: 20 %
//   date: 12.03.2024
//   time: 10:15
//   name: Membrane 3
//   operator: A. Keller
//   description: ...                   the six description lines, each as one
//   time axis: 0 .. 100 s              the axis texts as the method holds them
//   capacitance axis: 0 .. 5 nF
//   event marks: 1
//   mark: 12.5 s: protein added        one a mark, in time order
//
// and one JSON object with the keys file, points, first_time_s, last_time_s (null
// without points), period_s, damping_percent, date, time, name, operator, description
// (an array of the six lines), time_axis and capacitance_axis ({"min": ..., "max": ...},
// texts) and event_marks (an array of {"time_s", "point", "text"}).
//
// Times, the period and the marks' times are the stored values at full precision
// (ShortestReal6Text); the texts are the Latin-1 of the records written as UTF-8, their
// control characters as spaces in the lines and escaped in JSON. The file name is the
// system's bytes, in JSON with every byte that is no UTF-8 as U+FFFD. Plain C++.

#include <string>
#include <string_view>

#include "experiment/experiment.h"

// The "key: value" lines of `e`, read from the file named `file`.
std::string SummaryText(const Experiment& e, std::string_view file);

// The JSON object, laid out one key a line.
std::string SummaryJson(const Experiment& e, std::string_view file);

// `text` as a JSON string, quotes included: '"', '\\' and the control characters escaped,
// every byte of `text` that is no UTF-8 as U+FFFD.
std::string JsonString(std::string_view text);
