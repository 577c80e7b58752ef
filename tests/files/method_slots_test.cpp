// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/method_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_bytes.h"

namespace {

// What the Methods menu shows, from the top: label and check mark.
struct Shown {
  // The command is MethodCommandBase minus the slot, and the base is 519. Slot 0 holds the newest
  // method and has 519, so older methods further up the menu have lower commands.
  int Command;
  std::string Label;
  bool Checked;
  friend bool operator==(const Shown&, const Shown&) = default;
  // GoogleTest prints values with this operator, so a failed menu comparison shows labels rather
  // than raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.Command << " '" << s.Label << "'" << (s.Checked ? " checked" : "");
  }
};

// Every test that compares a menu also checks here that each command matches its slot. EXPECT is
// used because the ASSERT macros need a function that returns void.
std::vector<Shown> Menu(const ConfigRecord& c) {
  std::vector<Shown> shown;
  for (const MethodMenuEntry& e : MethodMenuEntries(c)) {
    EXPECT_EQ(e.Command, MethodCommandBase - e.Slot);
    shown.push_back({e.Command, e.Label, e.Checked});
  }
  return shown;
}

// The damping serves as a tag that tells stored methods apart. The standard method has 20, so the
// tests pass other values, which must fit in 16 bits.
MethodRecord MethodWithDamping(int damping) {
  MethodRecord m = DefaultMethodRecord();
  m.Damping.Set(static_cast<std::int16_t>(damping));
  return m;
}

// Takes a slot, not the number shown in the menu, and the slot must exist because nothing checks
// it here.
int DampingOf(const ConfigRecord& c, int slot) { return c.StoredMethods[slot].Damping.Get(); }

TEST(MethodSlots, AFirstStartShowsTheStandardMethodChecked) {
  EXPECT_EQ(Menu(DefaultConfigRecord()), (std::vector<Shown>{{519, "&0 - Standard", true}}));
}

TEST(MethodSlots, InsertingAMethodPutsItAtTheBottomChecked) {
  ConfigRecord c = DefaultConfigRecord();
  ASSERT_TRUE(InsertMethodSlot(c, MethodWithDamping(33), "A"));
  // MethodCount is the highest slot in use, one less than the number of methods: 1 means two
  // methods.
  EXPECT_EQ(c.MethodCount, 1);
  EXPECT_EQ(c.MethodIndex, 0);
  EXPECT_EQ(c.MethodNames[0].Get(), "A");
  EXPECT_EQ(DampingOf(c, 0), 33);  // a copy of the current parameters
  // Inserting shifts the older methods up one slot. Standard goes from slot 0 to 1 and its command
  // from 519 to 518, while its menu number stays 0.
  EXPECT_EQ(c.MethodNames[1].Get(), "Standard");
  EXPECT_EQ(DampingOf(c, 1), 20);
  EXPECT_EQ(Menu(c), (std::vector<Shown>{{518, "&0 - Standard", false}, {519, "&1 - A", true}}));
}

TEST(MethodSlots, DeletingNumberZeroRemovesTheOldestMethod) {
  ConfigRecord c = DefaultConfigRecord();
  ASSERT_TRUE(InsertMethodSlot(c, MethodWithDamping(33), "A"));
  // The argument is the menu number, which is MethodCount minus the slot. Number 0 is therefore
  // slot 1 - 0 = 1, Standard.
  ASSERT_TRUE(DeleteMethodSlot(c, 0));
  EXPECT_EQ(c.MethodCount, 0);
  EXPECT_EQ(Menu(c), (std::vector<Shown>{{519, "&0 - A", true}}));
  EXPECT_EQ(DampingOf(c, c.MethodIndex), 33);
}

// Three methods: Standard (number 0), B (number 1), C (number 2); number 1 checked.
ConfigRecord ThreeNamedSlots() {
  ConfigRecord c = DefaultConfigRecord();
  EXPECT_TRUE(InsertMethodSlot(c, MethodWithDamping(1), "B"));
  EXPECT_TRUE(InsertMethodSlot(c, MethodWithDamping(2), "C"));
  c.MethodIndex = 1;  // chosen from the menu: command 518
  EXPECT_EQ(Menu(c),
            (std::vector<Shown>{
                {517, "&0 - Standard", false}, {518, "&1 - B", true}, {519, "&2 - C", false}}));
  return c;
}

TEST(MethodSlots, DeletingBelowTheCheckedMethodKeepsTheCheckOnIt) {
  ConfigRecord c = ThreeNamedSlots();
  // Standard leaves slot 2, so B and C keep their slots and commands and MethodIndex stays 1. Only
  // their numbers drop by one.
  ASSERT_TRUE(DeleteMethodSlot(c, 0));
  EXPECT_EQ(Menu(c), (std::vector<Shown>{{518, "&0 - B", true}, {519, "&1 - C", false}}));
  EXPECT_EQ(DampingOf(c, c.MethodIndex), 1);  // the method reloads from B's stored copy
}

TEST(MethodSlots, DeletingAboveTheCheckedMethodMovesTheCheckToTheNextOlder) {
  ConfigRecord c = ThreeNamedSlots();
  // Number 2 is C in slot 0. B moves down to slot 0 and Standard to slot 1, so the unchanged
  // MethodIndex of 1 now means Standard.
  ASSERT_TRUE(DeleteMethodSlot(c, 2));
  EXPECT_EQ(Menu(c), (std::vector<Shown>{{518, "&0 - Standard", true}, {519, "&1 - B", false}}));
  EXPECT_EQ(DampingOf(c, c.MethodIndex), 20);
}

class InvalidDeleteText : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidDeleteText, ChangesNothing) {
  ConfigRecord c = ThreeNamedSlots();
  // Comparing the whole record catches a change in any field, not just those the menu shows.
  const auto before = RecordBytes(c);
  EXPECT_FALSE(DeleteTypedMethod(c, GetParam()));
  EXPECT_EQ(RecordBytes(c), before);
}

// The highest number is 2, so "3" and "$3" are out of range. Trailing characters are refused, even
// the space in "1 ", although leading spaces are accepted.
INSTANTIATE_TEST_SUITE_P(Files, InvalidDeleteText,
                         ::testing::Values("3", "1 ", "", " ", "-1", "1.0", "one", "$", "$3", "2x",
                                           "99999999999"));

struct ValidDelete {
  const char* Typed;
  const char* Remaining;  // the menu labels left, top first
  // Without this, GoogleTest would show the parameter as the raw bytes of two pointers.
  friend void PrintTo(const ValidDelete& c, std::ostream* os) { *os << '"' << c.Typed << '"'; }
};

class ValidDeleteText : public ::testing::TestWithParam<ValidDelete> {};

TEST_P(ValidDeleteText, DeletesTheNumberedMethod) {
  ConfigRecord c = ThreeNamedSlots();
  ASSERT_TRUE(DeleteTypedMethod(c, GetParam().Typed));
  std::string labels;
  // Each label is followed by a semicolon, the last one too, so the expected strings also end with
  // one.
  for (const Shown& s : Menu(c)) labels += s.Label + ";";
  EXPECT_EQ(labels, GetParam().Remaining);
}

// Leading spaces, a sign and a dollar prefix are accepted, and "-0" counts as 0.
INSTANTIATE_TEST_SUITE_P(Files, ValidDeleteText,
                         ::testing::Values(ValidDelete{"0", "&0 - B;&1 - C;"},
                                           ValidDelete{"  1", "&0 - Standard;&1 - C;"},
                                           ValidDelete{"+2", "&0 - Standard;&1 - B;"},
                                           ValidDelete{"$2", "&0 - Standard;&1 - B;"},
                                           ValidDelete{"-0", "&0 - B;&1 - C;"}));

TEST(MethodSlots, TenMethodsAreTheMost) {
  ConfigRecord c = DefaultConfigRecord();
  // Standard and nine inserted methods fill all ten slots, 0 to 9.
  for (int i = 1; i <= 9; ++i) {
    ASSERT_TRUE(InsertMethodSlot(c, MethodWithDamping(i), "M" + std::to_string(i)));
  }
  EXPECT_EQ(c.MethodCount, 9);
  const auto before = RecordBytes(c);
  EXPECT_FALSE(InsertMethodSlot(c, MethodWithDamping(10), "M10"));
  EXPECT_EQ(RecordBytes(c), before);

  const std::vector<Shown> menu = Menu(c);
  ASSERT_EQ(menu.size(), 10u);
  EXPECT_EQ(menu.front(), (Shown{510, "&0 - Standard", false}));
  EXPECT_EQ(menu.back(), (Shown{519, "&9 - M9", true}));
  // The slot is 519 minus the command: 510 gives 9. 509 would give slot 10 and 520 slot -1, so
  // neither names a method.
  EXPECT_EQ(MethodSlotOfCommand(c, 510), 9);
  EXPECT_EQ(MethodSlotOfCommand(c, 519), 0);
  EXPECT_EQ(MethodSlotOfCommand(c, 509), std::nullopt);
  EXPECT_EQ(MethodSlotOfCommand(c, 520), std::nullopt);
  // Number 9 is slot 9 - 9 = 0, the newest method, M9.
  EXPECT_TRUE(DeleteTypedMethod(c, "$9"));
  EXPECT_EQ(c.MethodCount, 8);
}

TEST(MethodSlots, TheLastMethodCannotBeDeleted) {
  ConfigRecord c = DefaultConfigRecord();
  const auto before = RecordBytes(c);
  // Number 0 exists here, but it is refused because one method must remain.
  EXPECT_FALSE(DeleteMethodSlot(c, 0));
  EXPECT_FALSE(DeleteTypedMethod(c, "0"));
  EXPECT_EQ(RecordBytes(c), before);
}

TEST(MethodSlots, CommandsNameOnlySlotsInUse) {
  const ConfigRecord c = DefaultConfigRecord();
  EXPECT_EQ(MethodSlotOfCommand(c, 519), 0);
  // 518 would be slot 1, above the MethodCount of 0.
  EXPECT_EQ(MethodSlotOfCommand(c, 518), std::nullopt);
}

TEST(MethodSlots, NamesAreCutToTwentyCharacters) {
  ConfigRecord c = DefaultConfigRecord();
  ASSERT_TRUE(InsertMethodSlot(c, DefaultMethodRecord(), "abcdefghijklmnopqrstuvwxyz"));
  EXPECT_EQ(c.MethodNames[0].Get(), "abcdefghijklmnopqrst");
  EXPECT_EQ(MethodMenuLabel(c, 0), "&1 - abcdefghijklmnopqrst");
  ASSERT_TRUE(InsertMethodSlot(c, DefaultMethodRecord(), ""));  // empty names are accepted
  // The second insert makes MethodCount 2, so slot 0 has number 2. The separator stays even
  // without a name.
  EXPECT_EQ(MethodMenuLabel(c, 0), "&2 - ");
}

}  // namespace
