// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The menu as the user sees it: pop-up titles and order, item texts with their keys in
// the shortcut column, separators, command numbers and check marks, the Methods menu for
// one and for four methods and the Options menu of a converter without a configuration.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "files/method_slots.h"
#include "window_fixture.h"

namespace {

// One row of a pop-up as plain values, so that a whole menu can be compared in a single
// expectation and an extra, missing or moved row fails it.
struct Item {
  int Command;  // 0: separator
  std::string Text;
  std::string Key;
  bool Checked;
  friend bool operator==(const Item&, const Item&) = default;
};

// GoogleTest finds this operator through Item's namespace and prints the rows of a failed
// comparison with it, in nearly the form in which the expectations are written.
std::ostream& operator<<(std::ostream& os, const Item& item) {
  return os << "{" << item.Command << ", \"" << item.Text << "\", \"" << item.Key << "\", "
            << item.Checked << "}";
}

// ItemsOf pushes this same value for a separator, so separators compare equal whatever text or
// data their actions hold.
const Item Sep{0, "", "", false};

// Reads the actions as they are at the time of the call. A result taken before a command does not
// follow later changes, so the tests call Popup again after editing the menu.
std::vector<Item> ItemsOf(const QMenu& menu) {
  std::vector<Item> items;
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator()) {
      items.push_back(Sep);
    } else {
      // PortableText gives the same key names on every platform and in every language, which lets
      // the tests expect "Ctrl+Z" literally. An action without a shortcut gives "".
      items.push_back({a->data().toInt(), a->text().toStdString(),
                       a->shortcut().toString(QKeySequence::PortableText).toStdString(),
                       a->isChecked()});
    }
  }
  return items;
}

// The texts keep their ampersands, so the mnemonic letters are checked together with the titles.
std::vector<std::string> Titles(TMainWindow& w) {
  std::vector<std::string> titles;
  for (const QAction* a : w.menuBar()->actions()) titles.push_back(a->text().toStdString());
  return titles;
}

// The index counts from 0 at the left: 0 is File, 6 is Help. An index past the end or a title
// without a pop-up gives an empty list, so the comparison fails instead of the test crashing. A
// negative index is not caught.
std::vector<Item> Popup(TMainWindow& w, int index) {
  const QList<QAction*> bar = w.menuBar()->actions();
  if (index >= bar.size() || !bar[index]->menu()) return {};
  return ItemsOf(*bar[index]->menu());
}

// A settings record with the methods "A", "B", "C" inserted after "Standard"; slot 1 ("B")
// current, with its own time axis.
ConfigRecord FourMethods() {
  // Each insertion goes in at slot 0 and moves the others up. After "A", "B" and "C" the slots are
  // 0 = C, 1 = B, 2 = A and 3 = Standard, the reverse of the order in the menu.
  ConfigRecord config = DefaultConfigRecord();
  MethodRecord method = DefaultMethodRecord();
  for (const char* name : {"A", "B", "C"}) InsertMethodSlot(config, method, name);
  // Slot 1 is "B" only once all three insertions are done, so the axis text and the current index
  // are set after the loop.
  config.StoredMethods[1].TimeMaxText().Set("200 s");
  config.MethodIndex = 1;
  return config;
}

// In each pop-up the hundreds of the command numbers are its place in the bar plus one: index 1,
// Work, holds 201 to 208.
TEST_F(WindowTest, MenuOfAFirstStart) {
  TMainWindow& w = Make();
  EXPECT_EQ(Titles(w), (std::vector<std::string>{"&File", "&Work", "&Range", "&Options", "&Methods",
                                                 "&Setup", "&Help"}));
  EXPECT_EQ(Popup(w, 0), (std::vector<Item>{{101, "&New", "", false},
                                            {102, "&Open", "F2", false},
                                            {103, "&Save", "F3", false},
                                            {104, "Sa&ve as...", "", false},
                                            Sep,
                                            {105, "Page set&up", "", false},
                                            {106, "&Print", "F5", false},
                                            Sep,
                                            {107, "&Config write", "", false},
                                            Sep,
                                            {108, "E&xit", "", false}}));
  EXPECT_EQ(Popup(w, 1), (std::vector<Item>{{201, "&Run", "R", false},
                                            {202, "&Pause", "P", false},
                                            {203, "&Stop", "S", false},
                                            {204, "&Continue", "C", false},
                                            Sep,
                                            {205, "&Measurement", "", false},
                                            {206, "&Description", "", false},
                                            Sep,
                                            {207, "&Undo correction", "Ctrl+Z", false},
                                            {208, "Mark &event...", "E", false}}));
  EXPECT_EQ(Popup(w, 2), (std::vector<Item>{{301, "&X axis", "X", false},
                                            {302, "&Y axis", "Y", false},
                                            Sep,
                                            {303, "&Damping", "", false},
                                            {304, "&Measurement period", "", false},
                                            Sep,
                                            {305, "&Vessel capacitance", "", false}}));
  // The default options: 2 electrodes, the four switches on, max time and slope off.
  EXPECT_EQ(Popup(w, 3), (std::vector<Item>{{401, "&2 electrodes", "", true},
                                            {402, "&3 electrodes", "", false},
                                            {403, "&4 electrodes", "", false},
                                            Sep,
                                            {404, "&Waiting for membrane", "", true},
                                            {405, "&Stop if membrane break", "", true},
                                            {406, "&Begin beep", "", true},
                                            {407, "&End beep", "", true},
                                            {408, "Stop if &max time", "", false},
                                            Sep,
                                            {409, "S&lope analysis", "", false},
                                            Sep,
                                            {410, "Remote &view...", "", false}}));
  // The only method has number 519, not 503. Method items are numbered down from 519 by slot, so
  // slot 0 is 519 and further methods take 518, 517 and so on above it.
  EXPECT_EQ(Popup(w, 4), (std::vector<Item>{{501, "&Insert method", "", false},
                                            {502, "&Delete method", "", false},
                                            Sep,
                                            {519, "&0 - Standard", "", true}}));
  EXPECT_EQ(Popup(w, 5), (std::vector<Item>{{601, "&Capacitance calibration", "", false},
                                            {602, "&Auto zero correction", "", false},
                                            Sep,
                                            {603, "&Graph setup", "", false},
                                            Sep,
                                            {604, "&Membrane...", "", false}}));
  EXPECT_EQ(Popup(w, 6), (std::vector<Item>{{701, "&Help index", "F1", false},
                                            {702, "&Module info", "", false},
                                            {703, "&About...", "", false}}));
  // Nothing is ever disabled but the undo of corrections, while there is none to undo.
  for (QAction* top : w.menuBar()->actions()) {
    // Separators are walked too. Their number is not 207, so they have to be enabled like the
    // rest.
    for (const QAction* a : top->menu()->actions()) {
      // Comparing the two booleans checks both directions: 207 must be disabled and the others
      // enabled.
      EXPECT_EQ(a->isEnabled(), a->data().toInt() != 207) << a->text().toStdString();
    }
  }
}

TEST_F(WindowTest, MethodsMenuWithFourMethods) {
  // The settings must be on disk before Make, because the window reads them as it starts.
  WriteSettings(FourMethods());
  TMainWindow& w = Make();
  // The command is 519 minus the slot: Standard in slot 3 is 516, and the current slot 1 is 518,
  // "B". The digit in the text counts from the top instead, so it runs against the slots.
  EXPECT_EQ(Popup(w, 4), (std::vector<Item>{{501, "&Insert method", "", false},
                                            {502, "&Delete method", "", false},
                                            Sep,
                                            {516, "&0 - Standard", "", false},
                                            {517, "&1 - A", "", false},
                                            {518, "&2 - B", "", true},
                                            {519, "&3 - C", "", false}}));
  // The checked method is the current one, and its axis is parsed.
  EXPECT_EQ(Access::Exp(w).Method.TimeMaxText().Get(), "200 s");
  // "200 s" belongs to "B" alone. A High of 200 shows that the current method's text was taken and
  // also turned into a number.
  EXPECT_DOUBLE_EQ(Access::Exp(w).TimeAxis.High, 200.0);
}

TEST_F(WindowTest, ChoosingAMethodMovesTheCheckAndLoadsIt) {
  WriteSettings(FourMethods());
  TMainWindow& w = Make();
  // This test needs the effect of the command, not just the record of it in Sent that other tests
  // look at.
  RunHandlers = true;
  w.Dispatch(516);
  // 519 - 516 = 3, the slot of Standard.
  EXPECT_EQ(Access::Config(w).MethodIndex, 3);
  EXPECT_TRUE(Access::Menu(w).IsChecked(516));
  EXPECT_FALSE(Access::Menu(w).IsChecked(518));
  // Standard still has the default axis, so going from "200 s" to "100 s" proves that the method
  // was loaded and not merely marked.
  EXPECT_EQ(Access::Exp(w).Method.TimeMaxText().Get(), "100 s");
  EXPECT_DOUBLE_EQ(Access::Exp(w).TimeAxis.High, 100.0);
  // A method number without an entry changes nothing.
  w.Dispatch(515);
  // 515 would be slot 519 - 515 = 4, one past the last of the four, so the index and the mark stay
  // as they were.
  EXPECT_EQ(Access::Config(w).MethodIndex, 3);
  EXPECT_TRUE(Access::Menu(w).IsChecked(516));
}

// Qt toggles a checkable action when it is triggered, which would clear 401 and set 408. The marks
// have to follow the stored options instead, so both stay as they were.
TEST_F(WindowTest, ChoosingACheckedItemKeepsItsMark) {
  TMainWindow& w = Make();
  Access::Menu(w).Item(401)->trigger();
  Access::Menu(w).Item(408)->trigger();
  EXPECT_TRUE(Access::Menu(w).IsChecked(401));
  EXPECT_FALSE(Access::Menu(w).IsChecked(408));
  // Each click is still sent as a command, once and in order, although neither mark moved.
  EXPECT_EQ(Sent, (std::vector<int>{401, 408}));
}

struct ElectrodeCase {
  const char* Name;
  std::set<int> Available;
  int Stored;                  // Options.Electrodes in the settings file
  std::vector<Item> Expected;  // the electrode items
  // GoogleTest calls this to print the parameter, giving the case's name instead of a dump of its
  // bytes.
  friend void PrintTo(const ElectrodeCase& c, std::ostream* os) { *os << c.Name; }
};

class ElectrodeMenuTest : public WindowTest, public ::testing::WithParamInterface<ElectrodeCase> {};

TEST_P(ElectrodeMenuTest, OffersOnlyWhatTheConverterHas) {
  ConfigRecord config = DefaultConfigRecord();
  // The record holds the number in one byte. The value 7 fits, so it reaches the file unchanged
  // and it is the reading that has to deal with it.
  config.StoredOptions.Electrodes = static_cast<std::uint8_t>(GetParam().Stored);
  WriteSettings(config);
  // A configuration that does not exist is replaced at start-up, and the user told so.
  const bool outOfRange = GetParam().Stored < 2 || GetParam().Stored > 4;
  // The answer is queued before Make because the message appears during start-up. Cases within 2
  // to 4 queue none and must show no message.
  if (outOfRange) Prompts.MessageAnswers = {MessageAnswer::Ok};
  TMainWindow& w = Make(GetParam().Available);
  EXPECT_EQ(Prompts.Messages.size(), outOfRange ? 1u : 0u);
  // Ten rows follow the electrodes: three separators, the five switches 404 to 408, 409 and 410.
  // With three electrode items the pop-up has 13 rows and 3 remain. A row added to that tail
  // changes the 10 below, and a pop-up of fewer than ten rows would make the unsigned subtraction
  // wrap.
  std::vector<Item> items = Popup(w, 3);
  // The separator, the switches, the slope analysis, the remote view.
  items.resize(items.size() - 10);
  EXPECT_EQ(items, GetParam().Expected);
}

// An electrode item's command is 399 plus the number of electrodes. A converter without 3
// therefore leaves a gap, 401 and then 403, and the remaining items are not renumbered.
INSTANTIATE_TEST_SUITE_P(
    Converters, ElectrodeMenuTest,
    ::testing::Values(
        ElectrodeCase{"WithoutThree",
                      {2, 4},
                      2,
                      {{401, "&2 electrodes", "", true}, {403, "&4 electrodes", "", false}}},
        ElectrodeCase{"WithoutThreeUsingFour",
                      {2, 4},
                      4,
                      {{401, "&2 electrodes", "", false}, {403, "&4 electrodes", "", true}}},
        ElectrodeCase{"OnlyTwo", {2}, 2, {{401, "&2 electrodes", "", true}}},
        // A stored value outside 2..4 is read as the default, 2, and marks that item alone
        // (399 + 7 would be "Begin beep").
        ElectrodeCase{"StoredValueOutOfRange",
                      {2, 3, 4},
                      7,
                      {{401, "&2 electrodes", "", true},
                       {402, "&3 electrodes", "", false},
                       {403, "&4 electrodes", "", false}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// 404, 406, 408 and 409 are set to the opposite of their defaults, while 405 and 407 stay on. A
// menu that ignored the file would fail on the first four.
TEST_F(WindowTest, SwitchMarksFollowTheStoredOptions) {
  ConfigRecord config = DefaultConfigRecord();
  OptionsRecord& o = config.StoredOptions;
  o.WaitForMembrane = 0;
  o.StopOnBreak = 2;  // any non-zero value is on
  o.BeginBeep = 0;
  o.EndBeep = 1;
  o.StopAtMaxTime = 1;
  // This option is not a plain switch: it is on when it holds the item's own command number.
  o.SlopeAnalysis.Set(409);
  WriteSettings(config);
  TMainWindow& w = Make();
  // The entries pair by position with commands below. The loop runs to the length of this list, so
  // the two must grow together.
  const std::vector<bool> expected = {false, true, false, true, true, true};
  const int commands[] = {404, 405, 406, 407, 408, 409};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Access::Menu(w).IsChecked(commands[i]), expected[i]) << commands[i];
  }
}

// The value 1 is non-zero, which is enough for a switch such as StopOnBreak, but it does not mark
// the slope item.
TEST_F(WindowTest, SlopeMarkNeedsExactly409) {
  ConfigRecord config = DefaultConfigRecord();
  config.StoredOptions.SlopeAnalysis.Set(1);
  WriteSettings(config);
  Make();
  EXPECT_FALSE(Menu().IsChecked(409));
}

TEST_F(WindowTest, MenuEditsOfOtherUnits) {
  TMainWindow& w = Make();
  TMainMenu& menu = Access::Menu(w);
  // The arguments are the item to insert before, the new command and its text. The blank text only
  // holds the place until SetText.
  menu.InsertBefore(519, 518, " ");
  menu.SetText(518, "&0 - New  name");  // texts set later are taken as they are
  menu.Delete(502);
  menu.Delete(502);  // a second time: nothing
  // Item 519 keeps both its mark and its "&0" text next to the new "&0" item: these edits do not
  // renumber or re-check other entries. The two spaces in the new name survive as well.
  EXPECT_EQ(Popup(w, 4), (std::vector<Item>{{501, "&Insert method", "", false},
                                            Sep,
                                            {518, "&0 - New  name", "", false},
                                            {519, "&0 - Standard", "", true}}));
  // An item inserted later has to send its command just like those built at the start.
  menu.Item(518)->trigger();
  EXPECT_EQ(Sent, std::vector<int>{518});
}

}  // namespace
