// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The summary of kestrom-export --info: every field of an experiment but its points, as
// "key: value" lines and as JSON, with the records' Latin-1 texts in UTF-8.

#include "export/experiment_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the point index as well as time and text, since the JSON gives it as "point"; the lines
// leave it out.
EventMark SummaryMark(double time, int point, const char* text) {
  EventMark m;
  m.Time = WriteReal6(time);
  m.PointIndex = point;
  m.Text = text;
  return m;
}

// Two points, a method with every text, a description line with a tab and one in
// Latin-1, and two marks.
Experiment Stated() {
  // The capacitances 4567 and -250 must not show up in either summary; of the points, just their
  // count and the first and last times, 12.3 and 90, are given.
  Experiment e;
  DataCollection data;
  data.Add(TDataPoint(12.3, 4567));
  data.Add(TDataPoint(90, -250));
  // The marks go in together with the data. \xE4 is one Latin-1 byte, which must come out as the
  // two UTF-8 bytes C3 A4, and the quotes need escaping in JSON but not in the lines.
  e.ReplaceData(std::move(data),
                {SummaryMark(12.5, 0, "protein added"), SummaryMark(90.5, 1, "K\xE4lte \"cold\"")});
  MethodRecord& m = e.Method;
  // Has to come before the Set calls, which it would otherwise overwrite. It supplies what is not
  // set below, such as the "5 nF" of the capacitance axis.
  m = DefaultMethodRecord();
  m.DateText.Set("12.03.2024");
  m.TimeText.Set("10:15");
  m.NameText.Set("Membrane 3");
  m.OperatorText.Set("A. Keller");
  // The tab becomes a space in the lines, where it might upset a reader, and \t in JSON.
  m.DescriptionText[0].Set("DPhPC\tn-decane");
  // Split in two because C is a hexadecimal digit: "\xB0C" would be read as one escape.
  m.DescriptionText[1].Set(
      "0.1 M KCl, 25 \xB0"
      "C");
  m.Damping.Set(35);
  m.Period.Set(0.25);
  // ParseAxes is not called afterwards, so the "30 min" in the summaries comes from the method's
  // text and not from TimeAxis.
  m.TimeMaxText().Set("30 min");
  return e;
}

TEST(ExperimentSummary, TheLinesNameEveryFieldButThePoints) {
  // The whole text is compared, so the order of the lines counts too. Empty description lines are
  // kept, without a space after the colon, so that the six keep their places.
  EXPECT_EQ(SummaryText(Stated(), "data/run 1.frm"),
            "file: data/run 1.frm\n"
            "points: 2\n"
            "first time: 12.3 s\n"
            "last time: 90 s\n"
            "period: 0.25 s\n"
            "damping: 35 %\n"
            "date: 12.03.2024\n"
            "time: 10:15\n"
            "name: Membrane 3\n"
            "operator: A. Keller\n"
            "description: DPhPC n-decane\n"
            "description: 0.1 M KCl, 25 \xC2\xB0"
            "C\n"
            "description:\n"
            "description:\n"
            "description:\n"
            "description:\n"
            "time axis: 0 .. 30 min\n"
            "capacitance axis: 0 .. 5 nF\n"
            "event marks: 2\n"
            "mark: 12.5 s: protein added\n"
            "mark: 90.5 s: K\xC3\xA4lte \"cold\"\n");
}

TEST(ExperimentSummary, TheJsonHoldsTheSameFields) {
  // Numbers stand without quotes and carry their unit in the key, while the axis limits stay
  // strings with the unit inside.
  EXPECT_EQ(SummaryJson(Stated(), "run.frm"),
            "{\n"
            "  \"file\": \"run.frm\",\n"
            "  \"points\": 2,\n"
            "  \"first_time_s\": 12.3,\n"
            "  \"last_time_s\": 90,\n"
            "  \"period_s\": 0.25,\n"
            "  \"damping_percent\": 35,\n"
            "  \"date\": \"12.03.2024\",\n"
            "  \"time\": \"10:15\",\n"
            "  \"name\": \"Membrane 3\",\n"
            "  \"operator\": \"A. Keller\",\n"
            "  \"description\": [\"DPhPC\\tn-decane\", \"0.1 M KCl, 25 \xC2\xB0"
            "C\", \"\", "
            "\"\", \"\", \"\"],\n"
            "  \"time_axis\": {\"min\": \"0\", \"max\": \"30 min\"},\n"
            "  \"capacitance_axis\": {\"min\": \"0\", \"max\": \"5 nF\"},\n"
            "  \"event_marks\": [\n"
            "    {\"time_s\": 12.5, \"point\": 0, \"text\": \"protein added\"},\n"
            "    {\"time_s\": 90.5, \"point\": 1, \"text\": \"K\xC3\xA4lte \\\"cold\\\"\"}\n"
            "  ]\n"
            "}\n");
}

// Without points there is no first or last time: empty in the lines, null in JSON.
TEST(ExperimentSummary, AnExperimentWithoutPointsHasNoTimes) {
  Experiment e;
  e.Method = DefaultMethodRecord();
  const std::string text = SummaryText(e, "-");
  // The search begins with a line break so that "points" is matched at the start of a line; the
  // 0.1 s is the default method's period.
  EXPECT_NE(text.find("\npoints: 0\nfirst time:\nlast time:\nperiod: 0.1 s\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nevent marks: 0\n"), std::string::npos) << text;
  const std::string json = SummaryJson(e, "-");
  EXPECT_NE(json.find("\"first_time_s\": null,\n  \"last_time_s\": null,"), std::string::npos)
      << json;
  // The empty list stays on one line, unlike the list with marks, which has a line for each mark.
  EXPECT_NE(json.find("\"event_marks\": []\n}"), std::string::npos) << json;
}

struct JsonCase {
  const char* Name;
  // A std::string and not a char pointer, because the "Controls" text ends in a zero byte that a
  // pointer would lose.
  std::string Text;
  const char* Json;
  friend void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.Name; }
};

class JsonStrings : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonStrings, AreEscapedAndValidUtf8) {
  EXPECT_EQ(JsonString(GetParam().Text), GetParam().Json);
}

// In "NoUtf8", E4 would start a longer sequence, but "l" cannot continue it, so E4 alone is
// replaced and "l" is kept; the C3 at the end lacks its second byte and is replaced too.
// "Controls" gives its length of 4 explicitly and adds the zero byte separately.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStrings,
    ::testing::Values(JsonCase{"Plain", "run 1.frm", "\"run 1.frm\""},
                      JsonCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      JsonCase{"LineBreaks", "a\nb\r\tc", "\"a\\nb\\r\\tc\""},
                      JsonCase{"Controls", std::string("a\x01\x1F\x7F", 4) + std::string(1, '\0'),
                               "\"a\\u0001\\u001F\\u007F\\u0000\""},
                      JsonCase{"Utf8", "K\xC3\xA4lte \xE2\x82\xAC",
                               "\"K\xC3\xA4lte \xE2\x82\xAC\""},
                      // A file name in Latin-1 bytes: each byte that is no UTF-8 is U+FFFD.
                      JsonCase{"NoUtf8", "K\xE4lte\xC3", "\"K\xEF\xBF\xBDlte\xEF\xBF\xBD\""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
