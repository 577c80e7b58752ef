// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The name Save as writes under and the directory text LastDirectory keeps.

#include "files/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

// Chosen is the name as the user gave it, Written the name expected on disk.
struct NameCase {
  const char* Name;
  const char* Chosen;
  SaveFileType Type;
  const char* Written;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }
};

class CompleteSaveNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CompleteSaveNameTest, GivesTheFileOfTheChosenType) {
  EXPECT_EQ(CompleteSaveName(GetParam().Chosen, GetParam().Type), fs::path(GetParam().Written));
}

// Short names that keep each case below on one line.
constexpr auto Frm = SaveFileType::Experiment;
constexpr auto Txt = SaveFileType::Text;

// A missing extension is added. An existing one stays, except that a text file never keeps .frm in
// either case of letters: RUN1.FRM becomes RUN1.txt. Only the last path component counts, and a
// leading dot starts a hidden name, not an extension, so .run becomes .run.frm.
INSTANTIATE_TEST_SUITE_P(
    Names, CompleteSaveNameTest,
    ::testing::Values(
        NameCase{"ExperimentWithoutExtension", "/d/run1", Frm, "/d/run1.frm"},
        NameCase{"TextWithoutExtension", "/d/run1", Txt, "/d/run1.txt"},
        NameCase{"TrailingDotIsNoExtension", "/d/run1.", Txt, "/d/run1.txt"},
        NameCase{"HiddenNameWithoutExtension", "/d/.run", Frm, "/d/.run.frm"},
        // A text export never lands in a file named like an experiment file.
        NameCase{"TextNeverTakesFrm", "/d/run1.frm", Txt, "/d/run1.txt"},
        NameCase{"TextNeverTakesFrmInCapitals", "/d/RUN1.FRM", Txt, "/d/RUN1.txt"},
        NameCase{"ExperimentKeepsItsExtension", "/d/run1.frm", Frm, "/d/run1.frm"},
        NameCase{"OtherExtensionsStay", "/d/run1.csv", Txt, "/d/run1.csv"},
        NameCase{"ExperimentUnderAnyNameTheUserTyped", "/d/a.b.txt", Frm, "/d/a.b.txt"},
        NameCase{"DotsInTheDirectoryDoNotCount", "/d.frm/run", Txt, "/d.frm/run.txt"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LastDirectoryText, KeepsADirectoryThatFitsTheField) {
  EXPECT_EQ(LastDirectoryCapacity, 67u);
  // The slash and 66 letters make 67 characters, exactly the capacity.
  const std::string fits = "/" + std::string(66, 'd');
  EXPECT_EQ(LastDirectoryText(fits), fits);
  EXPECT_EQ(LastDirectoryText("/home/lab/runs"), "/home/lab/runs");
}

// One character more, 68 in all, no longer fits.
TEST(LastDirectoryText, NeverCutsALongerOne) {
  // A cut path would name another directory: the field stays empty instead.
  EXPECT_EQ(LastDirectoryText("/" + std::string(67, 'd')), "");
}

}  // namespace
