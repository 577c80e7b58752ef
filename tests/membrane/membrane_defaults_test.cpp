// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The per-user membrane defaults: their bytes, the reader's refusals, and the file's and
// its folder's modes.
#include "membrane/membrane_defaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The view covers the string's own bytes and its size, so nothing is copied and an empty string
// arrives as zero bytes. The text has to outlive the call.
std::optional<MembraneParameters> ParseDefaults(const std::string& text) {
  return ParseMembraneDefaults({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// One tab-separated line for each parameter, in the order the writer uses. All but the aperture
// hold default values, so a parameter set with only its aperture set to a 150 diameter must give
// these bytes.
const std::string Lines =
    "aperture\tdiameter\t150\npermittivity\t2.1\nplateau window\t20\nplateau limit\t1\n"
    "rupture drop\t50\n";

// The second half goes through text and back: an area instead of a diameter, values with
// fractions, and the untouched defaults, whose aperture is unknown.
TEST(MembraneDefaultsTest, TextIsTheFirstLineAndTheFiveParameters) {
  MembraneParameters p;
  p.Aperture = MembraneAperture::Diameter(150);
  EXPECT_EQ(MembraneDefaultsText(p), "Kestrom membrane defaults, version 1\n" + Lines);
  MembraneParameters area;
  area.Aperture = MembraneAperture::Area(0.0177);
  area.Permittivity = 2.25;
  area.Detection = {30, 0.5, 40};
  EXPECT_EQ(ParseDefaults(MembraneDefaultsText(area)), area);
  EXPECT_EQ(ParseDefaults(MembraneDefaultsText(MembraneParameters{})), MembraneParameters{});
}

struct Refused {
  const char* Name;
  std::string Text;
};

class MembraneDefaultsRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(MembraneDefaultsRefusal, GivesNothing) { EXPECT_FALSE(ParseDefaults(GetParam().Text)); }

// Other kinds of file must not pass as defaults. A mark line and a file line both belong to the
// membrane file of an experiment, so either one refuses the whole text, even with all five
// parameters present.
INSTANTIATE_TEST_SUITE_P(
    Damaged, MembraneDefaultsRefusal,
    ::testing::Values(
        Refused{"Empty", ""}, Refused{"FirstLineAlone", "Kestrom membrane defaults, version 1"},
        Refused{"OtherVersion", "Kestrom membrane defaults, version 2\n" + Lines},
        Refused{"MembraneFile", "Kestrom membrane, version 1\n" + Lines},
        Refused{"ParameterMissing",
                "Kestrom membrane defaults, version 1\naperture\tunknown\npermittivity\t2.1\n"},
        Refused{"OutOfRange",
                "Kestrom membrane defaults, version 1\n" + Lines + "permittivity\t40\n"},
        Refused{"AMark", "Kestrom membrane defaults, version 1\n" + Lines +
                             "mark\tformed\t0.100\t0\tMembrane formed\n"},
        Refused{"OwnerLineSmuggled",
                "Kestrom membrane defaults, version 1\nfile\t0\t0\tx\n" + Lines}),
    [](const auto& info) { return std::string(info.param.Name); });

// Nothing here makes "config" or "Kestrom", so the write itself has to create both folders.
TEST(MembraneDefaultsTest, WrittenForTheUserAloneInAFolderOfTheirOwn) {
  TTempDir dir;
  const fs::path file = MembraneDefaultsFileIn(dir.path() / "config" / "Kestrom");
  MembraneParameters p;
  p.Aperture = MembraneAperture::Diameter(200);
  ASSERT_TRUE(WriteMembraneDefaults(file, p));
  EXPECT_EQ(ReadMembraneDefaults(file), p);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // st_mode also holds the file type, so the mask keeps the permission bits alone. 0600 is reading
  // and writing for the owner and nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
  // The folder needs the execute bit as well, without which its owner could not reach the file in
  // it.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Written again: the values replaced, the mode kept.
  p.Permittivity = 3;
  ASSERT_TRUE(WriteMembraneDefaults(file, p));
  EXPECT_EQ(ReadMembraneDefaults(file), p);
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(MembraneDefaultsTest, MissingOrDamagedFileGivesNothing) {
  TTempDir dir;
  EXPECT_FALSE(ReadMembraneDefaults(dir.path() / "membrane.txt"));
  // The unnamed stream is closed at the end of this statement, so its bytes are in the file before
  // the next read.
  std::ofstream(dir.path() / "membrane.txt") << "Kestrom membrane defaults, version 1\n";
  EXPECT_FALSE(ReadMembraneDefaults(dir.path() / "membrane.txt"));
}

}  // namespace
