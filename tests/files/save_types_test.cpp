// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The table of the save types: each type has one row, found by its type and by its filter
// number, and each row's writer writes its own format with the marks beside it and asks
// the free space first.

#include "files/save_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/text_export.h"
#include "records/method_record.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Every enumerator: a new type added to the enumeration belongs here too.
constexpr SaveFileType AllTypes[] = {SaveFileType::Experiment, SaveFileType::Text};

TEST(SaveTypes, EachTypeHasOneRowFoundByItsTypeAndItsFilter) {
  ASSERT_EQ(SaveTypes().size(), std::size(AllTypes));
  for (const SaveFileType type : AllTypes) {
    const SaveType& row = SaveTypeOf(type);
    EXPECT_EQ(row.Type, type);
    EXPECT_EQ(SaveTypeAtFilter(FilterIndexOf(type)), &row);
  }
  // No type twice: each row is the one its type finds.
  for (std::size_t i = 0; i < SaveTypes().size(); ++i) {
    EXPECT_EQ(FilterIndexOf(SaveTypes()[i].Type), static_cast<int>(i) + 1);
  }
  // The dialog lists the files of the type it writes, and the first filter is the
  // experiment file's, which the save question offers alone.
  for (const SaveType& row : SaveTypes()) {
    EXPECT_EQ(std::string(row.Pattern), std::string("*.") + row.Extension) << row.FilterName;
  }
  EXPECT_EQ(SaveTypes().front().Type, SaveFileType::Experiment);
}

TEST(SaveTypes, AFilterNumberTheDialogDoesNotOfferHasNoRow) {
  const int count = static_cast<int>(SaveTypes().size());
  for (const int index : {0, -1, count + 1}) EXPECT_EQ(SaveTypeAtFilter(index), nullptr) << index;
  // A dialog offering the experiment file alone has no second filter.
  const std::span<const SaveType> alone = SaveTypes().first(1);
  EXPECT_EQ(SaveTypeAtFilter(1, alone), &SaveTypes()[0]);
  EXPECT_EQ(SaveTypeAtFilter(2, alone), nullptr);
}

struct WriterCase {
  const char* Name;
  SaveFileType Type;
  const char* File;
  const char* MarksFile;  // written beside it
  friend void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.Name; }
};

class SaveTypeWriter : public ::testing::TestWithParam<WriterCase> {
 protected:
  SaveTypeWriter() {
    Data.Add(TDataPoint(30.0, 1500.0));
    Data.Add(TDataPoint(90.0, 2500.0));
    Method = DefaultMethodRecord();
    Method.NameText.Set("Run A");
    // Axes other than the default ones, so that the text shows which axis it was given.
    ParseTimeText(Time, MakeAxisTexts("0", "2 min"));
    ParseCapacitanceText(Capacitance, MakeAxisTexts("0", "3000 pF"));
    EventMark mark;
    mark.Time = WriteReal6(45.0);
    mark.PointIndex = 0;
    mark.Text = "protein added";
    Marks.push_back(mark);
  }
  SaveInputs Inputs() const { return {Data, Method, Time, Capacitance, Marks}; }
  // The format of the row alone, as its own writer makes it.
  Bytes Expected(const SaveType& row) const {
    if (row.IsExperiment) return ExperimentFileBytes(Data, Method);
    return Ascii(ExportTextBytes(Data, Method, Time, Capacitance));
  }

  TTempDir Dir;
  DataCollection Data;
  MethodRecord Method;
  AxisRange Time;
  AxisRange Capacitance;
  std::vector<EventMark> Marks;
};

TEST_P(SaveTypeWriter, WritesItsFormatWithTheMarksBesideIt) {
  const WriterCase& c = GetParam();
  const SaveType& row = SaveTypeOf(c.Type);
  TFixedFreeSpace space(std::uint64_t{1} << 30);
  const FileResult written = row.Write(Dir / c.File, Inputs(), space);
  ASSERT_TRUE(written) << written.Reason;
  EXPECT_EQ(space.LastDirectory, Dir.Path);
  EXPECT_EQ(ReadAll(Dir / c.File), Expected(row));
  EXPECT_EQ(IsExperimentFile(Dir / c.File), row.IsExperiment);
  std::vector<std::string> names = {c.File, c.MarksFile};
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Dir.Names(), names);
  EXPECT_NE(ReadText(Dir / c.MarksFile).find("\tprotein added\n"), std::string::npos);
}

TEST_P(SaveTypeWriter, AsksTheFreeSpaceFirst) {
  const WriterCase& c = GetParam();
  TFixedFreeSpace full(0);
  const FileResult written = SaveTypeOf(c.Type).Write(Dir / c.File, Inputs(), full);
  EXPECT_EQ(written.Status, FileResult::Code::FullDisk);
  EXPECT_TRUE(Dir.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SaveTypeWriter,
    ::testing::Values(WriterCase{"Experiment", SaveFileType::Experiment, "run.frm", "run.marks"},
                      WriterCase{"Text", SaveFileType::Text, "run.txt", "run.marks.txt"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
