// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Holding a journal left behind: not while the program that writes it holds it, nor one
// that is gone; while held, no other claim and no listing takes it; given up, it is offered
// again; discarded, it is gone.

#include "journal/journal_claim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_directory.h"
#include "journal/journal_writer.h"
#include "journal_test_support.h"

namespace {

using namespace journaltest;

TEST(JournalClaimTest, ALiveJournalIsNotOfferedAndAClosedOneIs) {
  TTempDir dir;
  auto writer = StartJournal(dir.Path, TestMethod(), DataCollection(), NoSpaceCheck());
  writer->Point(0, TDataPoint(0, 1));
  WaitWritten(*writer);
  const std::vector<std::string> names = dir.Names();
  ASSERT_EQ(names.size(), 1u);
  const fs::path file = dir / names[0];
  EXPECT_TRUE(IsJournalFileName(names[0]));

  EXPECT_TRUE(ListFreeJournals(dir.Path).empty());
  TJournalClaim intruder(file);
  EXPECT_FALSE(intruder.Held());
  EXPECT_TRUE(intruder.HeldElsewhere());
  EXPECT_FALSE(intruder.Gone());
  EXPECT_EQ(intruder.Problem(), file.string() + " is held by another program");
  const TJournalClaim gone(dir / "kestrom-20240101-000000-1-0.journal");
  EXPECT_TRUE(gone.Gone());
  EXPECT_FALSE(gone.HeldElsewhere());

  writer->Close();
  EXPECT_EQ(ListFreeJournals(dir.Path), std::vector<fs::path>{file});
  {
    TJournalClaim claim(file);
    ASSERT_TRUE(claim.Held()) << claim.Problem();
    EXPECT_TRUE(ListFreeJournals(dir.Path).empty()) << "offered by this program meanwhile";
    EXPECT_FALSE(TJournalClaim(file).Held());
    EXPECT_EQ(claim.Read().Data.Count(), 1);
  }  // "Keep for later"
  EXPECT_EQ(ListFreeJournals(dir.Path), std::vector<fs::path>{file});

  TJournalClaim discard(file);
  EXPECT_TRUE(discard.Discard().Ok());
  EXPECT_FALSE(discard.Held());
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
