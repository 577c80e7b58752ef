// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/experiment_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "records/record_bytes.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Checks the saving and loading of experiment files against bytes assembled from Header, PointItem
// and MethodItem, so that writer and reader are held to the format and not just to each other. A
// file is an 8-byte header, 14 bytes for each point, then a 734-byte method item; the count in the
// header includes the method. Saves go through SaveExperimentFile with a source of free space,
// loads through LoadExperimentFile or, without a disk, ParseExperimentBytes. Plenty, with 1 GiB
// free, serves the tests that are not about a full disk.
TFixedFreeSpace Plenty(1u << 30);

// GoogleTest builds a new fixture object for each test, so no test sees the files of another and
// Dir.Names() lists only what the test itself left there.
class ExperimentFile : public ::testing::Test {
 protected:
  TTempDir Dir;
};

TEST_F(ExperimentFile, AnExperimentWithoutPointsIs742Bytes) {
  const fs::path file = Dir / "empty.frm";
  ASSERT_TRUE(SaveExperimentFile(file, DataCollection(), DefaultMethodRecord(), Plenty));
  // Header(1) counts one item, the method, though there are no points: 8 + 734 = 742 bytes.
  const Bytes expected = Concat({Header(1), MethodItem()});
  ASSERT_EQ(expected.size(), 742u);
  EXPECT_EQ(ReadAll(file), expected);

  const ExperimentLoadResult back = LoadExperimentFile(file);
  ASSERT_TRUE(back.Result) << back.Result.Reason;
  EXPECT_TRUE(back.Data.Empty());
  EXPECT_EQ(back.Data.Limit(), 16100);
  EXPECT_EQ(back.Data.Delta(), 0);
  EXPECT_EQ(RecordBytes(back.Method), RecordBytes(DefaultMethodRecord()));
}

TEST_F(ExperimentFile, PointsStandInRecordingOrderWithTheMethodLast) {
  DataCollection data;
  data.Add(TDataPoint(1.0, 100.0));
  data.Add(TDataPoint(2.0, 24.0));
  data.Add(TDataPoint(16.0, -1.0));
  MethodRecord method = DefaultMethodRecord();
  method.NameText.Set("Membrane 7");
  Bytes methodBytes = DefaultMethodBytes();
  // Offset 128 is where the name text stands in the method record. Only the ten characters are
  // copied, so the rest of the field must be the same after Set as in the default record.
  std::memcpy(methodBytes.data() + 128, "Membrane 7", 10);

  const fs::path file = Dir / "three.frm";
  ASSERT_TRUE(SaveExperimentFile(file, data, method, Plenty));
  const Bytes expected = Concat({Header(4), PointItem(R1, R100), PointItem(R2, R24),
                                 PointItem(R16, RMinus1), MethodItem(methodBytes)});
  EXPECT_EQ(expected.size(), 742u + 14 * 3);
  EXPECT_EQ(ReadAll(file), expected);
  EXPECT_EQ(data.Count(), 3);  // nothing was added to the experiment in memory
}

TEST_F(ExperimentFile, WrittenAndReadBackGivesTheSamePointsAndMethod) {
  DataCollection data;
  // The ordinates take both signs: i = 0 gives 4500, i = 6 gives 4500 + 2.22 - 18000 = -13497.78.
  // With 16000 points the collection stays under its default limit of 16100, which is why that
  // limit is expected back unchanged.
  for (int i = 0; i < 16000; ++i) data.Add(TDataPoint(0.1 * i, 4500.0 + 0.37 * i - 3e3 * (i % 7)));
  MethodRecord method = DefaultMethodRecord();
  method.DateText.Set("1996.05.07");
  method.TimeText.Set("9:05:07, 9:30:00");
  // The hex escape ends at the hyphen, which is no hex digit; a letter from a to f there would be
  // taken into the escape.
  method.OperatorText.Set("\xB5-operator");  // an ANSI byte above 127
  method.DescriptionText[5].Set(std::string(63, 'x'));
  method.CapMaxText().Set("20 nF");
  method.Damping.Set(100);
  method.Period.Set(2.5);

  const fs::path file = Dir / "full.frm";
  ASSERT_TRUE(SaveExperimentFile(file, data, method, Plenty));
  EXPECT_EQ(fs::file_size(file), ExperimentFileSize(16000));
  const ExperimentLoadResult back = LoadExperimentFile(file);
  ASSERT_TRUE(back.Result) << back.Result.Reason;
  EXPECT_EQ(back.Data.All(), data.All());
  EXPECT_EQ(RecordBytes(back.Method), RecordBytes(method));
  EXPECT_EQ(back.Data.Limit(), 16100);
}

struct CapacityCase {
  const char* Name;
  int FileLimit;
  int FileDelta;
  int Points;
  int Limit;  // expected in memory
  int Delta;
  // GoogleTest finds this friend by the argument's type and prints the case name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.Name; }
};

class ExperimentCapacity : public ::testing::TestWithParam<CapacityCase> {};

// The header gets Points + 1 items, for the method, while the loaded collection must count the
// points alone. Limit and delta come from the file, but the limit is brought into the range from
// the item count to 16380: with 2 points a limit of 1 or -5 becomes 3, and 30000 becomes 16380.
TEST_P(ExperimentCapacity, TakesLimitAndDeltaFromTheFile) {
  const CapacityCase& c = GetParam();
  Bytes file = Header(c.Points + 1, c.FileLimit, c.FileDelta);
  for (int i = 0; i < c.Points; ++i) Append(file, PointItem(R1, R2));
  Append(file, MethodItem());
  const ExperimentLoadResult r = ParseExperimentBytes(file);
  ASSERT_TRUE(r.Result) << r.Result.Reason;
  EXPECT_EQ(r.Data.Count(), c.Points);
  EXPECT_EQ(r.Data.Limit(), c.Limit);
  EXPECT_EQ(r.Data.Delta(), c.Delta);
}

INSTANTIATE_TEST_SUITE_P(Files, ExperimentCapacity,
                         ::testing::Values(CapacityCase{"Program", 16100, 0, 2, 16100, 0},
                                           CapacityCase{"OwnLimitAndStep", 20, 5, 2, 20, 5},
                                           // the capacity is raised to Count (points and method)
                                           CapacityCase{"LimitBelowCount", 1, 0, 2, 3, 0},
                                           CapacityCase{"NegativeLimit", -5, 0, 2, 3, 0},
                                           CapacityCase{"LimitAboveTheMaximum", 30000, 0, 0, 16380,
                                                        0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExperimentFile, ALimitBelowTheItemsIsWrittenAsTheCapacityInUse) {
  // A collection loaded with Limit 3 holds 2 points; while it is written it holds the
  // method too.
  const ExperimentLoadResult loaded = ParseExperimentBytes(
      Concat({Header(3, 1, 0), PointItem(R1, R2), PointItem(R2, R1), MethodItem()}));
  ASSERT_TRUE(loaded.Result);
  // The file said limit 1 for 3 items, loading raised it to 3, and the 8 header bytes written back
  // must carry that 3, not the 1 first read.
  const Bytes out = ExperimentFileBytes(loaded.Data, loaded.Method);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Header(3, 3, 0));
}

struct DamagedCase {
  const char* Name;
  Bytes File;
  const char* Reason;
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.Name; }
};

class DamagedExperiment : public ::testing::TestWithParam<DamagedCase> {};

// A damaged file must yield nothing usable: no points, even if some before the damage were good,
// and a method equal to an empty MethodRecord, not to the default one. The message quotes the file
// name without its folder and adds the full stop, so the reasons in the table have none.
TEST_P(DamagedExperiment, IsRefusedWholeWithItsReason) {
  const DamagedCase& c = GetParam();
  TTempDir dir;
  const fs::path file = dir / "damaged.frm";
  WriteAll(file, c.File);
  const ExperimentLoadResult r = LoadExperimentFile(file);
  EXPECT_EQ(r.Result.Status, FileResult::Code::Damaged);
  EXPECT_EQ(r.Result.Reason, c.Reason);
  EXPECT_EQ(r.Result.File, file);
  EXPECT_EQ(r.Result.Message(), std::string("Cannot read \"damaged.frm\": ") + c.Reason + ".");
  EXPECT_TRUE(r.Data.Empty());
  EXPECT_EQ(RecordBytes(r.Method), RecordBytes(MethodRecord{}));
}

// Works on its own copy of the bytes. The cut must not exceed the size, since the unsigned
// subtraction would wrap round to a huge length.
Bytes Truncated(Bytes b, std::size_t cut) {
  b.resize(b.size() - cut);
  return b;
}

// Several cases differ only in how size and count disagree. One point and a method make 8 + 14 +
// 734 = 756 bytes; a count of 3 claims 2 points, which need 770, and a count of 1 claims none,
// which needs 742. TrailingItem also has 756 bytes and a count of 1, but its method stands
// directly after the header, so the point behind it is reported as 14 surplus bytes. UnknownType
// has the right size for its one point, so only the item's first two bytes give it away.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedExperiment,
    ::testing::Values(
        DamagedCase{"Empty", {}, "the file is empty"},
        DamagedCase{"OneByte", {0x32}, "not a Kestrom experiment file"},
        DamagedCase{"NotACollection", Concat({PointItem(R1, R2), MethodItem()}),
                    "not a Kestrom experiment file"},
        DamagedCase{
            "HeaderCut", {0x32, 0x00, 0x01, 0x00, 0xE4}, "the file is cut short, in its header"},
        DamagedCase{"HeaderOnly", Header(1), "the file is cut short, in its method"},
        DamagedCase{"CountZero", Concat({Header(0), MethodItem()}),
                    "the file is damaged: it holds no method"},
        DamagedCase{"CountNegative", Concat({Header(-1), MethodItem()}),
                    "the file is damaged: it holds no method"},
        DamagedCase{"TooManyItems", Concat({Header(16381), MethodItem()}),
                    "the file is damaged: it claims 16380 points, more than an experiment file "
                    "holds (16379)"},
        DamagedCase{"EmptyItem", Concat({Header(2), {0x00, 0x00}, MethodItem()}),
                    "the file is damaged: point 1 of 1 is empty"},
        DamagedCase{"UnknownType", Concat({Header(2), {0x78, 0x02}, R1, R2, MethodItem()}),
                    "the file is damaged: point 1 of 1 is of an unknown kind"},
        DamagedCase{"MethodNotLast",
                    Concat({Header(3), MethodItem(), PointItem(R1, R2), MethodItem()}),
                    "the file is damaged: point 1 of 2 is a second method"},
        DamagedCase{"NoMethodLast", Concat({Header(2), PointItem(R1, R2), PointItem(R2, R1)}),
                    "the file is damaged: it ends with a point where its method should be"},
        DamagedCase{"CountTooLarge", Concat({Header(3), PointItem(R1, R2), MethodItem()}),
                    "the file is damaged: its size of 756 bytes does not fit the 2 points it "
                    "claims"},
        DamagedCase{"CountTooSmall", Concat({Header(1), PointItem(R1, R2), MethodItem()}),
                    "the file is damaged: its size of 756 bytes does not fit the 0 points it "
                    "claims"},
        DamagedCase{"EndsInAPoint", Concat({Header(2), Truncated(PointItem(R1, R2), 4)}),
                    "the file is cut short, in point 1 of 1"},
        DamagedCase{"EndsInTheMethod", Truncated(Concat({Header(1), MethodItem()}), 1),
                    "the file is cut short, in its method"},
        DamagedCase{"TrailingByte", Concat({Header(1), MethodItem(), {0x00}}),
                    "the file is damaged: it is 1 byte longer than it claims"},
        DamagedCase{"TrailingItem", Concat({Header(1), MethodItem(), PointItem(R1, R2)}),
                    "the file is damaged: it is 14 bytes longer than it claims"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExperimentFile, AFileLongerThanTheLargestIsRefusedWithoutReadingItAll) {
  Bytes big = Concat({Header(1), MethodItem()});
  // One byte over the maximum, filled up with zeros. The header still claims a method alone, so
  // the expected reason shows that the length limit is judged before the surplus bytes that
  // TrailingByte is refused for.
  big.resize(MaxExperimentFileSize + 1, 0);
  WriteAll(Dir / "big.frm", big);
  const ExperimentLoadResult r = LoadExperimentFile(Dir / "big.frm");
  EXPECT_EQ(r.Result.Status, FileResult::Code::Damaged);
  EXPECT_EQ(r.Result.Reason, "the file is longer than the largest experiment file (230048 bytes)");
}

TEST_F(ExperimentFile, TheLargestFileLoads) {
  Bytes file = Header(16380);
  for (int i = 0; i < 16379; ++i) Append(file, PointItem(R1, R2));
  Append(file, MethodItem());
  // 8 + 16379 * 14 + 734 = 230048 bytes. The header's count of 16380 is the highest accepted, one
  // of these items being the method.
  ASSERT_EQ(file.size(), MaxExperimentFileSize);
  WriteAll(Dir / "largest.frm", file);
  const ExperimentLoadResult r = LoadExperimentFile(Dir / "largest.frm");
  ASSERT_TRUE(r.Result) << r.Result.Reason;
  EXPECT_EQ(r.Data.Count(), 16379);
  EXPECT_EQ(r.Data.Limit(), 16380);
}

TEST_F(ExperimentFile, AReadOnlyFileOpens) {
  WriteAll(Dir / "ro.frm", Concat({Header(2), PointItem(R2, R24), MethodItem()}));
  // With mode 0444 a loader that asked for write access as well would be turned away, except when
  // run as root, whom the permission bits do not stop.
  ASSERT_EQ(::chmod((Dir / "ro.frm").c_str(), 0444), 0);
  const ExperimentLoadResult r = LoadExperimentFile(Dir / "ro.frm");
  ASSERT_TRUE(r.Result) << r.Result.Reason;
  ASSERT_EQ(r.Data.Count(), 1);
  EXPECT_EQ(r.Data.At(0), TDataPoint(2.0, 24.0));
}

TEST_F(ExperimentFile, AMissingFileCannotBeRead) {
  const ExperimentLoadResult r = LoadExperimentFile(Dir / "none.frm");
  EXPECT_EQ(r.Result.Status, FileResult::Code::CannotRead);
  // The reason is the system's own text for ENOENT, not one of the loader's texts about damage.
  EXPECT_EQ(r.Result.Reason, "No such file or directory");
}

struct FreeSpaceCase {
  // Nothing here means that the free space could not be found out; such a save is refused just
  // like one on a full disk.
  std::optional<std::uint64_t> Available;
  bool Saves;
  friend void PrintTo(const FreeSpaceCase& c, std::ostream* os) {
    if (c.Available)
      *os << *c.Available << " bytes free";
    else
      *os << "free space unknown";
  }
};

class ExperimentFreeSpace : public ::testing::TestWithParam<FreeSpaceCase> {};

// The cases 735 and 736 stand on both sides of the threshold. A refused save must leave the three
// old bytes as they were, so the space has to be checked before the target is touched.
TEST_P(ExperimentFreeSpace, NeedsAtLeast736BytesFree) {
  TTempDir dir;
  const fs::path file = dir / "run.frm";
  const Bytes old = {1, 2, 3};
  WriteAll(file, old);
  TFixedFreeSpace space(GetParam().Available);
  const FileResult r = SaveExperimentFile(file, DataCollection(), DefaultMethodRecord(), space);
  // The free space is asked for the folder of the target, not for the target itself, which need
  // not exist yet at a first save.
  EXPECT_EQ(space.LastDirectory, dir.Path);
  if (GetParam().Saves) {
    EXPECT_TRUE(r) << r.Reason;
    EXPECT_EQ(ReadAll(file).size(), 742u);
  } else {
    EXPECT_EQ(r.Status, FileResult::Code::FullDisk);
    EXPECT_EQ(r.Message(), "Cannot write. Full disk.");
    EXPECT_EQ(ReadAll(file), old);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ExperimentFreeSpace,
                         ::testing::Values(FreeSpaceCase{735, false}, FreeSpaceCase{736, true},
                                           FreeSpaceCase{0, false},
                                           FreeSpaceCase{std::nullopt, false}));

TEST_F(ExperimentFile, AFullDiskCreatesNoFile) {
  TFixedFreeSpace none(0);
  EXPECT_EQ(
      SaveExperimentFile(Dir / "new.frm", DataCollection(), DefaultMethodRecord(), none).Status,
      FileResult::Code::FullDisk);
  // An empty folder also shows that no temporary file was left behind.
  EXPECT_TRUE(Dir.Names().empty());
}

TEST_F(ExperimentFile, AFailedSaveKeepsTheOldFile) {
  // The target is a directory: the rename fails after the data was written.
  fs::create_directory(Dir / "run.frm");
  FileResult r =
      SaveExperimentFile(Dir / "run.frm", DataCollection(), DefaultMethodRecord(), Plenty);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Reason, "Is a directory");
  // The list must hold the directory alone: the temporary file written before the failed rename
  // has to be removed again.
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"run.frm"});

  const Bytes old = Concat({Header(1), MethodItem()});
  WriteAll(Dir / "old.frm", old);
  // The folder "gone" does not exist, so this save cannot write anywhere. The file of the same
  // name one level up must keep its bytes.
  r = SaveExperimentFile(Dir / "gone" / "old.frm", DataCollection(), DefaultMethodRecord(), Plenty);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(ReadAll(Dir / "old.frm"), old);
}

TEST_F(ExperimentFile, MorePointsThanAFileHoldsAreRefusedBeforeWriting) {
  // Limit and delta are given so that the collection can take one point more than a file can hold:
  // the file needs one of its 16380 places for the method. The refusal must come before any file,
  // even a temporary one, is created.
  DataCollection data(DataCollection::MaxCollectionSize, 0);
  for (int i = 0; i < DataCollection::MaxCollectionSize; ++i)
    ASSERT_TRUE(data.Add(TDataPoint(i, 1)));
  const FileResult r = SaveExperimentFile(Dir / "huge.frm", data, DefaultMethodRecord(), Plenty);
  EXPECT_EQ(r.Status, FileResult::Code::Refused);
  EXPECT_EQ(r.Reason, "an experiment file holds at most 16379 points");
  EXPECT_TRUE(Dir.Names().empty());
}

}  // namespace
