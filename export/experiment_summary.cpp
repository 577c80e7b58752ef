// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "export/experiment_summary.h"

#include <cstdio>

#include "files/utf8_text.h"
#include "records/real6.h"

namespace {

// A record's text for a line: its UTF-8, control characters (a line break among them)
// as spaces, so that one field stays one line.
std::string LineText(std::string_view latin1) {
  std::string text(latin1);
  for (char& c : text) {
    // Where char is signed, a Latin-1 letter such as 0xE9 is negative and would pass the test
    // below 0x20; as unsigned it is kept.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return Utf8FromLatin1(text);
}

// "key: value", or "key:" for an empty value.
void Line(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).push_back(':');
  // The space is written together with the value, so an empty value leaves no blank at the end of
  // the line.
  if (!value.empty()) out.append(" ").append(value);
  out.push_back('\n');
}

std::string Seconds(const Real6& r) { return ShortestReal6Text(r) + " s"; }

// `value` must be JSON already (a number, null, a quoted string, an array or an object), as only
// the key is quoted here. `last` leaves out the comma, which JSON does not allow after the final
// member.
void JsonKey(std::string& out, std::string_view key, std::string_view value, bool last = false) {
  out.append("  ").append(JsonString(key)).append(": ").append(value);
  out.append(last ? "\n" : ",\n");
}

// The conversion has to come first: JsonString reads UTF-8 and would turn a lone Latin-1 byte such
// as 0xE9 into U+FFFD.
std::string JsonText(std::string_view latin1) { return JsonString(Utf8FromLatin1(latin1)); }

std::string JsonAxis(const AxisTexts& texts) {
  return "{\"min\": " + JsonText(texts.Min.View()) + ", \"max\": " + JsonText(texts.Max.View()) +
         "}";
}

}  // namespace

std::string SummaryText(const Experiment& e, std::string_view file) {
  const MethodRecord& m = e.Method;
  const DataCollection& data = e.Data;
  std::string out;
  // The file name goes in as given, not through LineText, which would take its bytes for Latin-1
  // and encode them again.
  Line(out, "file", file);
  Line(out, "points", std::to_string(data.Count()));
  // Empty is asked before At here and in the next line, where Count() - 1 would be -1 without
  // points.
  Line(out, "first time", data.Empty() ? "" : Seconds(data.At(0).Time));
  Line(out, "last time", data.Empty() ? "" : Seconds(data.At(data.Count() - 1).Time));
  Line(out, "period", Seconds(m.Period));
  Line(out, "damping", std::to_string(m.Damping.Get()) + " %");
  Line(out, "date", LineText(m.DateText.View()));
  Line(out, "time", LineText(m.TimeText.View()));
  Line(out, "name", LineText(m.NameText.View()));
  Line(out, "operator", LineText(m.OperatorText.View()));
  for (const HeaderText& line : m.DescriptionText) Line(out, "description", LineText(line.View()));
  Line(out, "time axis", LineText(m.TimeMinText().Get() + " .. " + m.TimeMaxText().Get()));
  Line(out, "capacitance axis", LineText(m.CapMinText().Get() + " .. " + m.CapMaxText().Get()));
  Line(out, "event marks", std::to_string(e.Marks.size()));
  for (const EventMark& mark : e.Marks) {
    Line(out, "mark", Seconds(mark.Time) + ": " + LineText(mark.Text));
  }
  return out;
}

std::string SummaryJson(const Experiment& e, std::string_view file) {
  const MethodRecord& m = e.Method;
  const DataCollection& data = e.Data;
  std::string out = "{\n";
  JsonKey(out, "file", JsonString(file));
  JsonKey(out, "points", std::to_string(data.Count()));
  JsonKey(out, "first_time_s", data.Empty() ? "null" : ShortestReal6Text(data.At(0).Time));
  JsonKey(out, "last_time_s",
          data.Empty() ? "null" : ShortestReal6Text(data.At(data.Count() - 1).Time));
  JsonKey(out, "period_s", ShortestReal6Text(m.Period));
  JsonKey(out, "damping_percent", std::to_string(m.Damping.Get()));
  JsonKey(out, "date", JsonText(m.DateText.View()));
  JsonKey(out, "time", JsonText(m.TimeText.View()));
  JsonKey(out, "name", JsonText(m.NameText.View()));
  JsonKey(out, "operator", JsonText(m.OperatorText.View()));
  std::string lines = "[";
  for (const HeaderText& line : m.DescriptionText) {
    // A size above 1 means that an element already follows the opening bracket, so a comma is due.
    if (lines.size() > 1) lines += ", ";
    lines += JsonText(line.View());
  }
  JsonKey(out, "description", lines + "]");
  JsonKey(out, "time_axis", JsonAxis(m.TimeTexts));
  JsonKey(out, "capacitance_axis", JsonAxis(m.CapTexts));
  std::string marks = "[";
  for (const EventMark& mark : e.Marks) {
    marks += marks.size() > 1 ? ",\n    " : "\n    ";
    marks += "{\"time_s\": " + ShortestReal6Text(mark.Time) +
             ", \"point\": " + std::to_string(mark.PointIndex) +
             ", \"text\": " + JsonText(mark.Text) + "}";
  }
  // Without marks the value is "[]" on one line; otherwise the bracket closes on a line of its
  // own. This is the one call with `last` true, so a key added after it must take that argument
  // over.
  JsonKey(out, "event_marks", marks + (e.Marks.empty() ? "]" : "\n  ]"), true);
  out += "}\n";
  return out;
}

// Takes one UTF-8 sequence at a time off the front of `text`. A byte that starts no valid sequence
// is dropped alone and reading resumes at the next: the bytes 41 FF 42 give A, U+FFFD, B.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8Sequence(text, code);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for the byte that is no UTF-8
      text.remove_prefix(1);
      continue;
    }
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\n') {
      out += "\\n";
    } else if (code == '\t') {
      out += "\\t";
    } else if (code == '\r') {
      out += "\\r";
    } else if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
      out += escaped;
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out + "\"";
}
