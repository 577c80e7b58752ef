// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The journal directory: made private, a symbolic link on the way followed or refused for
// writing and reading alike, where it is by default, journals set aside, and the names of
// journals.

#include "journal/journal_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "journal/journal_claim.h"
#include "journal/journal_file.h"
#include "journal_test_support.h"

namespace {

using namespace journaltest;

TEST(JournalDirectoryTest, IsMadePrivate) {
  TTempDir dir;
  const fs::path journal = dir / "state" / "kestrom" / "journal";
  const mode_t mask = umask(022);
  EXPECT_EQ(PrepareJournalDirectory(journal), "");
  umask(mask);
  EXPECT_EQ(ModeOf(dir / "state"), 0700u);
  EXPECT_EQ(ModeOf(dir / "state" / "kestrom"), 0700u);
  EXPECT_EQ(ModeOf(journal), 0700u);

  chmod(journal.c_str(), 0755);  // made by hand, open to others
  EXPECT_EQ(PrepareJournalDirectory(journal), "");
  EXPECT_EQ(ModeOf(journal), 0700u);

  WriteAll(dir / "file", {});
  EXPECT_EQ(PrepareJournalDirectory(dir / "file"), (dir / "file").string() + " is not a directory");
  EXPECT_NE(PrepareJournalDirectory(""), "");
}

// A journal folder (or a folder above it) that is a symbolic link, onto a bigger disk for
// example. The link is followed to a directory of this user that nobody else may write into,
// for writing and for reading alike; any other link is refused for both, with its reason.
struct LinkCase {
  const char* Name;
  // Makes the link "journal" (or a link above it) under `dir`; returns the journal
  // directory to use.
  std::function<fs::path(const TTempDir& dir)> Make;
  const char* Refused;  // the end of the reason; nullptr: usable
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.Name; }
};

fs::path LinkTo(const TTempDir& dir, const char* target, mode_t mode) {
  fs::create_directory(dir / target);
  chmod((dir / target).c_str(), mode);
  fs::create_directory_symlink(dir / target, dir / "journal");
  return dir / "journal";
}

class JournalDirectoryLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(JournalDirectoryLink, IsFollowedOrRefusedForWritingAndReadingAlike) {
  TTempDir dir;
  const fs::path journals = GetParam().Make(dir);
  // A journal left there (by a program that followed the link), where the link leads to a
  // directory.
  const bool reachable = fs::is_directory(journals);
  if (reachable) WriteAll(journals / "kestrom-20240611-073000-1-0.journal", HeaderBytes());
  const JournalScan scan = ScanJournalDirectory(journals);
  const std::string problem = PrepareJournalDirectory(journals);
  // A directory that cannot be reached holds nothing to offer, and the scan says nothing.
  EXPECT_EQ(scan.Problem, reachable || fs::is_symlink(journals) ? problem : "");
  if (GetParam().Refused != nullptr) {
    const std::string link = (dir / (GetParam().Name[0] == 'A' ? "state" : "journal")).string();
    EXPECT_TRUE(problem.find(GetParam().Refused) != std::string::npos &&
                problem.rfind(link + " is a symbolic link to ", 0) == 0)
        << problem;
    TJournalFile file(journals);
    EXPECT_EQ(file.Open(HeaderBytes()), problem);
    EXPECT_TRUE(scan.Free.empty());
    EXPECT_EQ(scan.Waiting, reachable ? 1 : 0);
    return;
  }
  EXPECT_EQ(scan.Free.size(), reachable ? 1u : 0u);
  EXPECT_EQ(scan.Waiting, 0);
  if (reachable) fs::remove(journals / "kestrom-20240611-073000-1-0.journal");
  EXPECT_EQ(problem, "");
  const auto before = fs::status(fs::canonical(journals)).permissions();
  {
    TJournalFile file(journals);
    ASSERT_EQ(file.Open(HeaderBytes()), "");
  }  // left behind
  // The mode of a directory the user linked to is theirs: it is checked, not changed.
  EXPECT_EQ(fs::status(fs::canonical(journals)).permissions(), before);
  const std::vector<fs::path> free = ScanJournalDirectory(journals).Free;
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free[0].parent_path(), journals);
  EXPECT_TRUE(TJournalClaim(free[0]).Held());
}

INSTANTIATE_TEST_SUITE_P(
    Links, JournalDirectoryLink,
    ::testing::Values(LinkCase{"ToAPrivateDirectory",
                               [](const TTempDir& d) { return LinkTo(d, "big", 0700); }, nullptr},
                      LinkCase{"ToADirectoryOthersMayRead",
                               [](const TTempDir& d) { return LinkTo(d, "big", 0755); }, nullptr},
                      LinkCase{"ToADirectoryTheGroupMayWrite",
                               [](const TTempDir& d) { return LinkTo(d, "big", 0770); },
                               ", which other users may write into"},
                      LinkCase{"ToADirectoryEverybodyMayWrite",
                               [](const TTempDir& d) { return LinkTo(d, "big", 01777); },
                               ", which other users may write into"},
                      LinkCase{"PointingNowhere",
                               [](const TTempDir& d) {
                                 fs::create_directory_symlink(d / "unmounted" / "big",
                                                              d / "journal");
                                 return d / "journal";
                               },
                               ", which does not exist"},
                      LinkCase{"ToAFile",
                               [](const TTempDir& d) {
                                 WriteAll(d / "file", {});
                                 fs::create_symlink(d / "file", d / "journal");
                                 return d / "journal";
                               },
                               ", which is not a directory"},
                      LinkCase{"AboveTheJournalFolder",
                               [](const TTempDir& d) {
                                 fs::create_directory(d / "big");
                                 fs::create_directory_symlink(d / "big", d / "state");
                                 return d / "state" / "kestrom" / "journal";
                               },
                               nullptr},
                      LinkCase{"AboveTheJournalFolderPointingNowhere",
                               [](const TTempDir& d) {
                                 fs::create_directory_symlink(d / "unmounted", d / "state");
                                 return d / "state" / "kestrom" / "journal";
                               },
                               ", which does not exist"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The reasons say what the link is and where it points.
TEST(JournalDirectoryTest, ALinkRefusedIsNamedWithItsTarget) {
  TTempDir dir;
  LinkTo(dir, "big", 0775);
  EXPECT_EQ(PrepareJournalDirectory(dir / "journal"),
            (dir / "journal").string() + " is a symbolic link to " + (dir / "big").string() +
                ", which other users may write into");
  // A link pointing nowhere is not made to point somewhere: nothing is created at its target.
  fs::create_directory_symlink(dir / "gone" / "journal", dir / "dangling");
  EXPECT_EQ(PrepareJournalDirectory(dir / "dangling"),
            (dir / "dangling").string() + " is a symbolic link to " +
                (dir / "gone" / "journal").string() + ", which does not exist");
  EXPECT_FALSE(fs::exists(dir / "gone"));
  EXPECT_EQ(PrepareJournalDirectory(dir / "dangling" / "sub"),
            (dir / "dangling").string() + " is a symbolic link to " +
                (dir / "gone" / "journal").string() + ", which does not exist");
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

// A linked directory of another user (made by root for the test) is refused.
TEST(JournalDirectoryTest, ALinkToADirectoryOfAnotherUserIsRefused) {
  TTempDir dir;
  LinkTo(dir, "theirs", 0700);
  if (chown((dir / "theirs").c_str(), getuid() + 1, static_cast<gid_t>(-1)) != 0) {
    GTEST_SKIP() << "only root can give a directory to another user";
  }
  const std::string expected = (dir / "journal").string() + " is a symbolic link to " +
                               (dir / "theirs").string() + ", which belongs to another user";
  EXPECT_EQ(PrepareJournalDirectory(dir / "journal"), expected);
  EXPECT_EQ(ScanJournalDirectory(dir / "journal").Problem, expected);
}

TEST(JournalDirectoryTest, FollowsTheStateDirectoryOfTheUser) {
  const std::string savedState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const bool hadState = std::getenv("XDG_STATE_HOME") != nullptr;
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char* State;  // nullptr: unset
    const char* Home;
    fs::path Expected;
  };
  const Case cases[] = {
      {"/var/state", "/home/u", "/var/state/kestrom/journal"},
      {nullptr, "/home/u", "/home/u/.local/state/kestrom/journal"},
      {"", "/home/u", "/home/u/.local/state/kestrom/journal"},
      {"relative/state", "/home/u", "/home/u/.local/state/kestrom/journal"},
  };
  for (const Case& c : cases) {
    if (c.State) {
      setenv("XDG_STATE_HOME", c.State, 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    setenv("HOME", c.Home, 1);
    EXPECT_EQ(JournalDirectory(), c.Expected) << (c.State ? c.State : "(unset)");
  }
  if (hadState) {
    setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  setenv("HOME", savedHome.c_str(), 1);
}

// A journal that cannot be read is renamed beside itself, never over another file, and no
// scan lists it again; its bytes stay.
TEST(JournalDirectoryTest, AJournalSetAsideIsNeverListedAgain) {
  TTempDir dir;
  const fs::path file = dir / "kestrom-20240312-094107-9-3.journal";
  const Bytes bytes = {1, 2, 3};
  WriteAll(file, bytes);
  WriteAll(dir / "kestrom-20240312-094107-9-3.journal.unreadable", {9});  // one set aside before
  const JournalSetAside aside = SetJournalAside(file);
  EXPECT_EQ(aside.Problem, "");
  EXPECT_EQ(aside.File, dir / "kestrom-20240312-094107-9-3.journal.unreadable-2");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadAll(aside.File), bytes);
  EXPECT_EQ(ReadAll(dir / "kestrom-20240312-094107-9-3.journal.unreadable"), Bytes{9});
  EXPECT_FALSE(IsJournalFileName(aside.File.filename().string()));
  EXPECT_TRUE(ListFreeJournals(dir.Path).empty());

  const JournalSetAside missing = SetJournalAside(file);
  EXPECT_TRUE(missing.File.empty());
  EXPECT_EQ(missing.Problem.rfind("cannot rename " + file.string() + ": ", 0), 0u)
      << missing.Problem;
}

TEST(JournalDirectoryTest, NamesSortByTimeAndOnlyJournalsAreListed) {
  EXPECT_EQ(JournalFileName(0, 42, 0), "kestrom-19700101-000000-42-0.journal");
  EXPECT_EQ(JournalFileName(1710236467, 9, 3), "kestrom-20240312-094107-9-3.journal");
  struct Name {
    const char* Text;
    bool Journal;
  };
  for (const Name& n :
       {Name{"kestrom-20240312-094107-9-3.journal", true}, Name{".new-9-0.journal", false},
        Name{"kestrom-.journal", false}, Name{"kestrom-2024 03.journal", false},
        Name{"kestrom-1.journal~", false}, Name{"notes.txt", false}}) {
    EXPECT_EQ(IsJournalFileName(n.Text), n.Journal) << n.Text;
  }

  TTempDir dir;
  const Bytes some = HeaderBytes();
  WriteAll(dir / "kestrom-20240312-094107-9-3.journal", some);
  WriteAll(dir / "kestrom-20230101-000000-1-0.journal", some);
  WriteAll(dir / ".new-9-0.journal", some);
  WriteAll(dir / "notes.txt", some);
  fs::create_directory(dir / "kestrom-20240101-000000-2-0.journal");
  fs::create_symlink(dir / "notes.txt", dir / "kestrom-20240101-000000-3-0.journal");
  EXPECT_EQ(ListFreeJournals(dir.Path),
            (std::vector<fs::path>{dir / "kestrom-20230101-000000-1-0.journal",
                                   dir / "kestrom-20240312-094107-9-3.journal"}));
  EXPECT_TRUE(ListFreeJournals(dir / "missing").empty());
}

}  // namespace
