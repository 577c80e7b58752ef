// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Finding and loading driver libraries, and what the program runs on when they cannot
// serve: a clear sentence naming the library and the problem; the simulated modules for
// libraries found by the search, no start at all for those named with --drivers.

#include "drivers/driver_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <tuple>

#include "drivers_test_support.h"
#include "startup/open_modules.h"

namespace {

// Runs LoadDriverLibraries over prepared fixtures and directories made on the spot, then checks
// either the ModuleSet it returns or the exact sentences in Problems. A DriverSearch describes
// where to look: one explicit Directory, or the program's directory followed by the system
// directories. Several refusals are also sent through OpenModules, which must turn the same
// problems into warnings and supply the simulated modules instead. Wanted separates libraries that
// were asked for or found but refused from a search that came up with nothing. Expected texts are
// built from the same paths as the search, so the wording of a problem is part of what is checked.
DriverSearch In(const fs::path& directory) {
  DriverSearch search;
  search.Directory = directory;
  return search;
}

// Sources for OpenModules that cannot reach anything of the user's.
ModuleSources Private(const TTempDir& locks) {
  ModuleSources sources;
  // Callers declare the TTempDir before the ModuleSet, so the lock directory outlives the modules
  // that use it.
  sources.LockDirectory = locks.path();
  return sources;
}

// The order is target first, then the link to create. It throws when something already exists
// under the link's name, so an old file has to be removed first.
void Link(const fs::path& target, const fs::path& link) { fs::create_symlink(target, link); }

class DriverLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing build step shows
    // up as this message and not as a string of loader errors.
    ASSERT_TRUE(fs::exists(FixtureDirectory() / "stub" / KapmodLibraryName))
        << "the loader test fixtures were not built";
  }
};

TEST_F(DriverLoaderTest, LoadsTheThreeLibrariesOfADirectory) {
  DriverLoad load = LoadDriverLibraries(In(FixtureDirectory() / "stub"));
  // The check has to be fatal because Modules is dereferenced below. Problems may be empty even on
  // failure, hence the test before the first entry is read.
  ASSERT_TRUE(load.Modules) << (load.Problems.empty() ? "" : load.Problems[0]);
  EXPECT_TRUE(load.Wanted);
  EXPECT_TRUE(load.Problems.empty());
  ModuleSet& m = *load.Modules;
  EXPECT_EQ(m.Origin, "driver libraries in " + (FixtureDirectory() / "stub").string());
  EXPECT_EQ(m.Kapmod->KapmodInfo(), "stub converter");
  EXPECT_EQ(m.Voltan->VoltanInfo(), "stub voltage module");
  EXPECT_TRUE(m.Kapmod->KapmodReady());
  EXPECT_EQ(m.Kapmod->KapmodRead(), 1234);
  // Exact comparison works here because 12.5 has an exact binary representation.
  EXPECT_EQ(m.Kapmod->KapmodZero().Get(), 12.5);
  // The pair marks the edge of the range: a count of 2 is accepted, 3 is not.
  EXPECT_TRUE(m.Kapmod->KapmodHasElectrodes(2));
  EXPECT_FALSE(m.Kapmod->KapmodHasElectrodes(3));
  EXPECT_EQ(m.Ticklib->TicklibTime(), 42);
}

TEST_F(DriverLoaderTest, TextsFromALibraryAreBoundedBothWays) {
  DriverLoad load = LoadDriverLibraries(In(FixtureDirectory() / "stub"));
  ASSERT_TRUE(load.Modules);
  ModuleSet& m = *load.Modules;
  // The stub fills the whole buffer without a terminator.
  EXPECT_EQ(m.Ticklib->TicklibInfo(), std::string(255, 'T'));
  // Of the 300 characters claimed, 255 come back and the last 45 are dropped.
  m.Kapmod->KapmodClaim(std::string(300, 'o'));
  EXPECT_EQ(m.Kapmod->KapmodOwner(), std::string(255, 'o'));
  // Claiming with an empty name leaves no owner, so the earlier long text must not linger.
  m.Kapmod->KapmodClaim("");
  EXPECT_EQ(m.Kapmod->KapmodOwner(), "");
}

TEST_F(DriverLoaderTest, LoadsTheSimulatedModulesBuiltAsLibraries) {
  TTempDir locks;
  std::vector<std::string> problems;
  // LoadSimLibraries returns an empty set both when the loader refuses and when the set-up hook
  // fails. Only the loader fills problems, so the message below may be empty in the second case.
  ModuleSet m = LoadSimLibraries("normal", locks.path(), &problems);
  ASSERT_TRUE(m.Kapmod) << (problems.empty() ? "" : problems[0]);
  EXPECT_EQ(m.Origin, "driver libraries in " + SimLibraryDirectory().string());
  EXPECT_EQ(m.Kapmod->KapmodInfo(), "KAPMOD simulated capacitance converter (normal)");
}

// One fixture that must be refused. Expected is only the start of the sentence: where it ends in
// an open bracket, the rest is a reason that the case leaves unchecked.
struct Refusal {
  const char* Fixture;   // directory under the fixtures, or a special case
  const char* Expected;  // the sentence, with DIR standing for the directory
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.Fixture; }

// Replaces the first DIR only and returns a text without one unchanged. The search is
// case-sensitive, so the word "directory" in the sentence is not mistaken for the placeholder.
std::string WithDirectory(std::string text, const fs::path& dir) {
  const std::size_t at = text.find("DIR");
  if (at != std::string::npos) text.replace(at, 3, dir.string());
  return text;
}

TEST_P(RefusalTest, ARefusedLibraryIsNamedWithItsProblemAndTheSimulationRuns) {
  const Refusal& r = GetParam();
  const fs::path dir = FixtureDirectory() / r.Fixture;
  DriverLoad load = LoadDriverLibraries(In(dir));
  EXPECT_FALSE(load.Modules);
  EXPECT_TRUE(load.Wanted);
  ASSERT_FALSE(load.Problems.empty());
  EXPECT_EQ(load.Problems[0].substr(0, WithDirectory(r.Expected, dir).size()),
            WithDirectory(r.Expected, dir));

  // Named with --drivers, the libraries were meant: the program does not start on the
  // simulation in their place, and says why.
  TTempDir locks;
  StartOptions options;
  options.DriverDirectory = dir;
  std::vector<std::string> problems;
  EXPECT_FALSE(OpenModules(options, Private(locks), &problems));
  EXPECT_EQ(problems, load.Problems);

  // Found beside the program, they are refused alike, and the program runs on the
  // simulated modules, saying so in its warning and in why the modules are simulated.
  if (!fs::is_directory(dir) || fs::is_empty(dir)) return;
  ModuleSources beside = Private(locks);
  beside.ExecutableDirectory = dir;
  std::vector<std::string> warnings;
  std::optional<ModuleSet> m = OpenModules(StartOptions{}, beside, &warnings);
  ASSERT_TRUE(m && m->Kapmod && m->Voltan && m->Ticklib);
  EXPECT_EQ(m->Origin, "simulated (normal)");
  EXPECT_TRUE(m->Simulated);
  ASSERT_EQ(warnings.size(), load.Problems.size());
  EXPECT_EQ(warnings[0], load.Problems[0] + "; running on the simulated modules");
  EXPECT_EQ(m->SimulatedBecause.substr(0, load.Problems[0].size()), load.Problems[0]);
  EXPECT_TRUE(m->Kapmod->KapmodReady());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RefusalTest,
    ::testing::Values(Refusal{"no-zero", "libkapmod.so in DIR lacks KapmodZero"},
                      Refusal{"no-version", "libkapmod.so in DIR lacks KapmodAbiVersion"},
                      Refusal{"bad-abi",
                              "libkapmod.so in DIR has driver interface version 99, this "
                              "program needs version 1"},
                      Refusal{"not-a-library", "libkapmod.so in DIR cannot be loaded ("},
                      Refusal{"undefined", "libkapmod.so in DIR cannot be loaded ("},
                      Refusal{"no-voltan", "libvoltan.so was not found in DIR"},
                      Refusal{"does-not-exist", "The driver directory DIR does not exist"},
                      Refusal{"stub/libkapmod.so", "The driver directory DIR is not a directory"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, and must differ within the
      // suite. Thus "no-zero" becomes "no_zero" and "stub/libkapmod.so" becomes
      // "stub_libkapmod_so".
      std::string name = info.param.Fixture;
      for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can have.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(DriverLoaderTest, ALibraryEverybodyMayOverwriteIsRefused) {
  TTempDir dir;
  for (const char* name : {KapmodLibraryName, VoltanLibraryName, TicklibLibraryName}) {
    // One library file serves under all three names. It is copied and not linked because chmod
    // follows links and would change the shared fixture for the other tests.
    fs::copy_file(FixtureDirectory() / "libs" / "libstub_full.so", dir / name);
  }
  // Only one of the three files gets the write bit for others, yet the whole set must be refused,
  // with a single problem naming that file.
  ASSERT_EQ(chmod((dir / KapmodLibraryName).c_str(), 0666), 0);
  DriverLoad load = LoadDriverLibraries(In(dir.path()));
  EXPECT_FALSE(load.Modules);
  ASSERT_EQ(load.Problems.size(), 1u);
  EXPECT_EQ(load.Problems[0], "libkapmod.so in " + dir.path().string() +
                                  " cannot be loaded (it is writable by every user)");
}

// Directories from which code is loaded: nobody but their owners (and their group, as for
// the files) may change what is in them or rename them away. The checks read the mode bits,
// so they hold for root as for anybody else.
void CopyLibraries(const fs::path& directory) {
  // Missing parents are created as well, with modes that depend on the umask. Tests that care
  // about modes therefore set them afterwards with Mode.
  fs::create_directories(directory);
  for (const char* name : {KapmodLibraryName, VoltanLibraryName, TicklibLibraryName}) {
    fs::copy_file(FixtureDirectory() / "libs" / "libstub_full.so", directory / name);
  }
}

// chmod ignores the umask, so the mode is exactly the one given. ASSERT_EQ needs a function
// returning void, and on failure it leaves only this helper, not the test that called it.
void Mode(const fs::path& path, mode_t mode) { ASSERT_EQ(chmod(path.c_str(), mode), 0) << path; }

// Which directory a refusal names.
enum class Culprit { None, Itself, Parent, Grandparent };

// Modes for three nested directories, outermost first, and the level that the refusal must name.
// With Culprit::None the load has to succeed.
struct DirectoryCase {
  const char* Name;
  mode_t Grandparent;
  mode_t Parent;
  mode_t Directory;  // holds the three libraries
  Culprit Refused;
};

class DriverDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};
void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << c.Name; }

TEST_P(DriverDirectoryTest, ADirectoryOthersMayChangeIsRefusedAsAWholeSet) {
  const DirectoryCase& c = GetParam();
  TTempDir temp;
  const fs::path grandparent = temp / "lab";
  const fs::path parent = grandparent / "drivers";
  const fs::path dir = parent / "current";
  CopyLibraries(dir);
  Mode(grandparent, c.Grandparent);
  Mode(parent, c.Parent);
  Mode(dir, c.Directory);

  DriverLoad load = LoadDriverLibraries(In(dir));
  if (c.Refused == Culprit::None) {
    ASSERT_TRUE(load.Modules) << (load.Problems.empty() ? "" : load.Problems[0]);
    EXPECT_EQ(load.Modules->Kapmod->KapmodInfo(), "stub converter");
    return;
  }
  const std::string culprit = c.Refused == Culprit::Itself   ? std::string("it")
                              : c.Refused == Culprit::Parent ? parent.string()
                                                             : grandparent.string();
  const std::string expected = "The driver directory " + dir.string() + " cannot be used (" +
                               culprit + " is writable by every user)";
  EXPECT_FALSE(load.Modules);
  EXPECT_TRUE(load.Wanted);
  EXPECT_EQ(load.Problems, std::vector<std::string>{expected});

  TTempDir locks;
  StartOptions options;
  options.DriverDirectory = dir;
  std::vector<std::string> problems;
  EXPECT_FALSE(OpenModules(options, Private(locks), &problems));
  EXPECT_EQ(problems, std::vector<std::string>{expected});
}

// The write bit for others decides: 0775 passes at each level, while 0777 is refused at whichever
// level has it. Mode 01777 is refused for the directory itself but accepted for its parent, where
// the entry already exists and the sticky bit keeps others from renaming it.
INSTANTIATE_TEST_SUITE_P(
    Modes, DriverDirectoryTest,
    ::testing::Values(DirectoryCase{"Private", 0755, 0755, 0755, Culprit::None},
                      DirectoryCase{"GroupWritable", 0775, 0775, 0775, Culprit::None},
                      DirectoryCase{"WorldWritable", 0755, 0755, 0777, Culprit::Itself},
                      // The sticky bit keeps others from renaming entries, not from adding
                      // libraries.
                      DirectoryCase{"WorldWritableSticky", 0755, 0755, 01777, Culprit::Itself},
                      DirectoryCase{"WorldWritableParent", 0755, 0777, 0755, Culprit::Parent},
                      DirectoryCase{"StickyParent", 0755, 01777, 0755, Culprit::None},
                      DirectoryCase{"WorldWritableGrandparent", 0777, 0755, 0755,
                                    Culprit::Grandparent}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DriverLoaderTest, ALinkIsJudgedByWhereItLeads) {
  TTempDir temp;
  const fs::path open = temp / "open";
  CopyLibraries(open / "drivers");
  Mode(open, 0777);

  // The directory named is a link into a directory that everybody may change...
  Link(open / "drivers", temp / "drivers");
  // The sentence starts with the directory as it was named, but blames the directory found by
  // following the link.
  DriverLoad load = LoadDriverLibraries(In(temp / "drivers"));
  EXPECT_FALSE(load.Modules);
  EXPECT_EQ(load.Problems,
            std::vector<std::string>{"The driver directory " + (temp / "drivers").string() +
                                     " cannot be used (" + open.string() +
                                     " is writable by every user)"});

  // ...or a link in such a directory, which anybody may point elsewhere...
  const fs::path good = temp / "good";
  CopyLibraries(good);
  Link(good, open / "to-good");
  // Here the target passes and the place of the link is at fault, so both the path as given and
  // the path it leads to have to be checked.
  load = LoadDriverLibraries(In(open / "to-good"));
  EXPECT_FALSE(load.Modules);
  EXPECT_EQ(load.Problems,
            std::vector<std::string>{"The driver directory " + (open / "to-good").string() +
                                     " cannot be used (" + open.string() +
                                     " is writable by every user)"});

  // ...and a library that is a link to a file in such a directory.
  const fs::path mine = temp / "mine";
  CopyLibraries(mine);
  // The copy must go first, because a link cannot be created over an existing file.
  fs::remove(mine / VoltanLibraryName);
  fs::copy_file(FixtureDirectory() / "libs" / "libstub_full.so", open / VoltanLibraryName);
  Link(open / VoltanLibraryName, mine / VoltanLibraryName);
  // The directory itself passes this time, so the problem is reported against the one library and
  // not against the driver directory.
  load = LoadDriverLibraries(In(mine));
  EXPECT_FALSE(load.Modules);
  EXPECT_EQ(load.Problems,
            std::vector<std::string>{"libvoltan.so in " + mine.string() + " cannot be loaded (" +
                                     open.string() + " is writable by every user)"});
}

// Loading a library runs its constructor functions: a set refused for any one of its
// files must not load the others first. The libraries here leave a file "<library>.ran"
// when they are loaded; each case changes one of the three files of a set.
enum class FileChange {
  WorldWritable,          // the file itself may be changed by every user
  LinkToWorldWritable,    // a link to such a file elsewhere
  LinkIntoOpenDirectory,  // a link to a private file in a directory every user may change
  NotARegularFile,        // a directory in the library's place
  GroupWritable,          // accepted: the group is trusted
  LinkToPrivate,          // accepted: the link counts by where it leads
};

struct LoadTraceCase {
  const char* Name;
  FileChange Change;
  const char* Refusal;  // the reason in the sentence; null: the set loads
};

const LoadTraceCase LoadTraceCases[] = {
    {"WorldWritable", FileChange::WorldWritable, "it is writable by every user"},
    {"LinkToWorldWritable", FileChange::LinkToWorldWritable, "it is writable by every user"},
    {"LinkIntoOpenDirectory", FileChange::LinkIntoOpenDirectory, "OPEN is writable by every user"},
    {"NotARegularFile", FileChange::NotARegularFile, "it is not a regular file"},
    {"GroupWritable", FileChange::GroupWritable, nullptr},
    {"LinkToPrivate", FileChange::LinkToPrivate, nullptr},
};

void PrintTo(const LoadTraceCase& c, std::ostream* out) { *out << c.Name; }

class LoadTraceTest
    : public ::testing::TestWithParam<std::tuple<LoadTraceCase, const char* /* library */>> {};

// The traces left anywhere under `root`.
std::vector<fs::path> Traces(const fs::path& root) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() == ".ran") found.push_back(entry.path());
  }
  return found;
}

TEST_P(LoadTraceTest, NoLibraryOfARefusedSetIsLoaded) {
  // Not a structured binding: the lambda below captures the name.
  const LoadTraceCase& c = std::get<0>(GetParam());
  const char* const name = std::get<1>(GetParam());
  TTempDir temp;
  const fs::path dir = temp / "drivers";
  const fs::path elsewhere = temp / "elsewhere";
  const fs::path open = temp / "open";
  fs::create_directories(dir);
  fs::create_directories(elsewhere);
  fs::create_directories(open);
  Mode(open, 0777);
  // Copies, not links to one file: each is a library of its own, loaded on its own.
  for (const char* library : {KapmodLibraryName, VoltanLibraryName, TicklibLibraryName}) {
    fs::copy_file(FixtureDirectory() / "libs" / "libstub_trace.so", dir / library);
  }
  const fs::path file = dir / name;
  const auto moveAndLink = [&](const fs::path& to) {
    fs::rename(file, to / name);
    Link(to / name, file);
    return to / name;
  };
  switch (c.Change) {
    case FileChange::WorldWritable:
      Mode(file, 0666);
      break;
    case FileChange::LinkToWorldWritable:
      Mode(moveAndLink(elsewhere), 0666);
      break;
    case FileChange::LinkIntoOpenDirectory:
      moveAndLink(open);
      break;
    case FileChange::NotARegularFile:
      fs::remove(file);
      fs::create_directory(file);
      break;
    case FileChange::GroupWritable:
      Mode(file, 0664);
      break;
    case FileChange::LinkToPrivate:
      moveAndLink(elsewhere);
      break;
  }

  DriverLoad load = LoadDriverLibraries(In(dir));
  if (c.Refusal == nullptr) {
    ASSERT_TRUE(load.Modules) << (load.Problems.empty() ? "" : load.Problems[0]);
    EXPECT_EQ(load.Modules->Kapmod->KapmodInfo(), "stub converter");
    EXPECT_EQ(Traces(temp.path()).size(), 3u) << "a library was not loaded";
    return;
  }
  EXPECT_FALSE(load.Modules);
  std::string reason = c.Refusal;
  if (reason.rfind("OPEN", 0) == 0) reason.replace(0, 4, open.string());
  EXPECT_EQ(load.Problems, std::vector<std::string>{std::string(name) + " in " + dir.string() +
                                                    " cannot be loaded (" + reason + ")"});
  EXPECT_EQ(Traces(temp.path()), std::vector<fs::path>{}) << "code of a refused set ran";
}

INSTANTIATE_TEST_SUITE_P(EachFile, LoadTraceTest,
                         ::testing::Combine(::testing::ValuesIn(LoadTraceCases),
                                            ::testing::Values(KapmodLibraryName, VoltanLibraryName,
                                                              TicklibLibraryName)),
                         [](const auto& info) {
                           std::string library = std::get<1>(info.param);
                           library =
                               library.substr(3, library.find('.') - 3);  // libkapmod.so: kapmod
                           return std::string(std::get<0>(info.param).Name) + "_" + library;
                         });

TEST_F(DriverLoaderTest, TheProgramsAndTheSystemDirectoriesFollowTheSameRule) {
  TTempDir temp;
  const fs::path good = temp / "good";
  CopyLibraries(good);
  const fs::path open = temp / "open";
  CopyLibraries(open);
  Mode(open, 0777);

  // Libraries beside the program in an open directory: refused, not replaced by others.
  DriverSearch search;
  // Both directories hold a full set. Finding libraries beside the program settles the choice, so
  // the refusal must not fall through to the good system directory.
  search.ExecutableDirectory = open;
  search.SystemDirectories = {good};
  DriverLoad load = LoadDriverLibraries(search);
  EXPECT_FALSE(load.Modules);
  EXPECT_TRUE(load.Wanted);
  EXPECT_EQ(load.Problems,
            std::vector<std::string>{"The program's directory " + open.string() +
                                     " cannot be used (it is writable by every user)"});

  // A system directory is judged per library found in it.
  search.ExecutableDirectory.clear();
  // With only libkapmod.so left in the open directory, the other two libraries come from the good
  // one and a single problem remains.
  fs::remove(open / VoltanLibraryName);
  fs::remove(open / TicklibLibraryName);
  // The first directory holding a library is the one used for it. A refused libkapmod.so in the
  // first is not replaced by the one in the second.
  search.SystemDirectories = {open, good};
  load = LoadDriverLibraries(search);
  EXPECT_FALSE(load.Modules);
  EXPECT_EQ(load.Problems, std::vector<std::string>{"libkapmod.so in " + open.string() +
                                                    " cannot be loaded (its directory is "
                                                    "writable by every user)"});
  // In the opposite order each library is found in the good directory first, so the open one no
  // longer affects the result.
  search.SystemDirectories = {good, open};
  load = LoadDriverLibraries(search);
  EXPECT_TRUE(load.Modules);
}

TEST_F(DriverLoaderTest, ARelativeDriverDirectoryIsTakenFromWhereTheProgramStarted) {
  const fs::path saved = fs::current_path();
  fs::current_path(FixtureDirectory());
  DriverLoad load = LoadDriverLibraries(In("stub"));
  // The working directory belongs to the whole process. It is restored before the assertions,
  // since a fatal one would return early and leave later tests in the fixture directory.
  fs::current_path(saved);
  ASSERT_TRUE(load.Modules);
  // The name "stub" comes back as a full path, so Origin stays meaningful after the working
  // directory has changed.
  EXPECT_EQ(load.Modules->Origin, "driver libraries in " + (FixtureDirectory() / "stub").string());
}

TEST_F(DriverLoaderTest, TheProgramsDirectoryComesBeforeTheSystemDirectories) {
  DriverSearch search;
  // Both places offer a loadable set, so the info text shows which one was used.
  search.ExecutableDirectory = FixtureDirectory() / "stub";
  search.SystemDirectories = {SimLibraryDirectory()};
  DriverLoad load = LoadDriverLibraries(search);
  ASSERT_TRUE(load.Modules);
  EXPECT_EQ(load.Modules->Kapmod->KapmodInfo(), "stub converter");

  // A program directory without libraries is passed over without a problem, and the search goes on
  // to the system directories.
  search.ExecutableDirectory = FixtureDirectory() / "empty";
  load = LoadDriverLibraries(search);
  ASSERT_TRUE(load.Modules);
  EXPECT_EQ(load.Modules->Origin, "driver libraries in " + SimLibraryDirectory().string());
}

TEST_F(DriverLoaderTest, AProgramDirectoryWithPartOfTheSetIsNotMixedWithOthers) {
  DriverSearch search;
  // The system directory could supply the missing libvoltan.so, yet the search must stop at the
  // incomplete set and report the gap.
  search.ExecutableDirectory = FixtureDirectory() / "no-voltan";
  search.SystemDirectories = {SimLibraryDirectory()};
  DriverLoad load = LoadDriverLibraries(search);
  EXPECT_FALSE(load.Modules);
  ASSERT_EQ(load.Problems.size(), 1u);
  EXPECT_EQ(load.Problems[0],
            "libvoltan.so was not found in " + (FixtureDirectory() / "no-voltan").string());
}

TEST_F(DriverLoaderTest, SystemDirectoriesAreSearchedPerLibrary) {
  TTempDir a;
  TTempDir b;
  // The first directory holds only libkapmod.so and the second only the other two, so neither
  // could serve alone.
  Link(FixtureDirectory() / "libs" / "libstub_full.so", a / KapmodLibraryName);
  Link(FixtureDirectory() / "libs" / "libstub_full.so", b / VoltanLibraryName);
  Link(FixtureDirectory() / "libs" / "libstub_full.so", b / TicklibLibraryName);
  DriverSearch search;
  search.SystemDirectories = {a.path(), b.path()};
  DriverLoad load = LoadDriverLibraries(search);
  ASSERT_TRUE(load.Modules);
  // When the libraries come from different directories, Origin lists each with its own; a set from
  // one directory gets the short form checked in the tests above.
  EXPECT_EQ(load.Modules->Origin, "driver libraries libkapmod.so in " + a.path().string() +
                                      ", libvoltan.so in " + b.path().string() +
                                      ", libticklib.so in " + b.path().string());
}

// A folder of files opened by the user must never be a source of code.
TEST_F(DriverLoaderTest, TheCurrentDirectoryIsNeverSearched) {
  const fs::path saved = fs::current_path();
  // The working directory holds a loadable set, so reading "." or an empty entry as the current
  // directory would produce modules and fail the test.
  fs::current_path(FixtureDirectory() / "stub");
  DriverSearch search;
  search.ExecutableDirectory = "";
  search.SystemDirectories = {".", "", "stub"};
  DriverLoad load = LoadDriverLibraries(search);
  fs::current_path(saved);
  EXPECT_FALSE(load.Modules);
  // Finding nothing is not a refusal: Wanted stays false, unlike in the tests where libraries were
  // found but rejected.
  EXPECT_FALSE(load.Wanted);
}

TEST(SystemLibraryDirectoriesTest, OnlyAbsoluteDirectoriesWithoutDuplicates) {
  const char* saved = std::getenv("LD_LIBRARY_PATH");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string keep = saved != nullptr ? saved : "";
  // The entries are ".", "relative", an empty one, and one absolute directory spelled with and
  // without its final slash. Only that directory may survive, and only once.
  setenv("LD_LIBRARY_PATH", ".:relative::/opt/kestrom-test/lib:/opt/kestrom-test/lib/", 1);
  const std::vector<fs::path> dirs = SystemLibraryDirectories();
  // Restored before the assertions can end the test. A variable that was not set is removed again,
  // because unset and empty are different states.
  if (saved != nullptr) {
    setenv("LD_LIBRARY_PATH", keep.c_str(), 1);
  } else {
    unsetenv("LD_LIBRARY_PATH");
  }
  ASSERT_FALSE(dirs.empty());
  EXPECT_EQ(dirs.front(), fs::path("/opt/kestrom-test/lib"));
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    EXPECT_TRUE(dirs[i].is_absolute()) << dirs[i];
    // Compares each pair once, so a duplicate is found even when the two entries are not
    // neighbours.
    for (std::size_t j = i + 1; j < dirs.size(); ++j) EXPECT_NE(dirs[i], dirs[j]);
  }
  // The usual system directory has to be present in addition to what the variable names.
  EXPECT_NE(std::find(dirs.begin(), dirs.end(), fs::path("/usr/lib")), dirs.end());
}

}  // namespace
