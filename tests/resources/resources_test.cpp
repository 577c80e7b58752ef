// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The resource tables as plain data: the padded item texts and their split into label
// and key, the accelerator table, the control layout and the message table.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/accelerator_resource.h"
#include "resources/command_ids.h"
#include "resources/control_layout.h"
#include "resources/dialog_templates.h"
#include "resources/menu_label.h"
#include "resources/menu_resource.h"
#include "resources/message_table.h"

namespace {

struct SplitCase {
  const char* Text;
  const char* Label;
  const char* Key;
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }
};

class SplitMenuLabelTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMenuLabelTest, SeparatesTheKeyAfterThePadding) {
  const MenuLabel label = SplitMenuLabel(GetParam().Text);
  EXPECT_EQ(label.Text, GetParam().Label);
  EXPECT_EQ(label.KeyName, GetParam().Key);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitMenuLabelTest,
    ::testing::Values(SplitCase{"&Open           F2", "&Open", "F2"},
                      SplitCase{"&Print            F5", "&Print", "F5"},
                      SplitCase{"&Help index       F1", "&Help index", "F1"},
                      SplitCase{"&Run                  R", "&Run", "R"},
                      SplitCase{"&X axis              X", "&X axis", "X"},
                      // Single spaces are part of the label.
                      SplitCase{"&Stop if membrane break", "&Stop if membrane break", ""},
                      SplitCase{"&0 - Standard", "&0 - Standard", ""},
                      SplitCase{"Sa&ve as...", "Sa&ve as...", ""},
                      // Trailing padding names no key; nothing but a key is no padded item.
                      SplitCase{"&New  ", "&New  ", ""}, SplitCase{"   F2", "   F2", ""},
                      SplitCase{" ", " ", ""}, SplitCase{"", "", ""}));

// The texts with a key keep their padding exactly; the others are checked in the menu
// built by the window.
TEST(MenuResourceTest, PaddedTextsAreKeptExactly) {
  EXPECT_STREQ(MenuResourceText(CmOpen), "&Open           F2");
  EXPECT_STREQ(MenuResourceText(CmSave), "&Save           F3");
  EXPECT_STREQ(MenuResourceText(CmPrint), "&Print            F5");
  EXPECT_STREQ(MenuResourceText(CmRun), "&Run                  R");
  EXPECT_STREQ(MenuResourceText(CmPause), "&Pause              P");
  EXPECT_STREQ(MenuResourceText(CmStop), "&Stop                 S");
  EXPECT_STREQ(MenuResourceText(CmContinue), "&Continue           C");
  EXPECT_STREQ(MenuResourceText(CmXAxis), "&X axis              X");
  EXPECT_STREQ(MenuResourceText(CmYAxis), "&Y axis              Y");
  EXPECT_STREQ(MenuResourceText(CmHelpIndex), "&Help index       F1");
  EXPECT_STREQ(MenuResourceText(CmMethodLast), "Item");
  EXPECT_EQ(MenuResourceText(518), nullptr);  // added at window setup, not a resource item
  EXPECT_EQ(MenuResourceText(MenuSeparator), nullptr);
}

TEST(MenuResourceTest, EveryCommandAppearsOnce) {
  std::set<int> seen;
  for (const MenuPopupResource& popup : MENU_1) {
    for (const MenuItemResource& item : popup.Items) {
      if (item.Command == MenuSeparator) {
        EXPECT_STREQ(item.Text, "");
        continue;
      }
      EXPECT_TRUE(seen.insert(item.Command).second) << item.Command;
    }
  }
  EXPECT_EQ(seen.size(), 37u);  // 8 + 6 + 5 + 9 + 3 + 3 + 3
}

TEST(AcceleratorResourceTest, KeysAndCommands) {
  struct Expected {
    const char* Key;
    int Command;
  };
  const Expected expected[] = {{"F1", 701}, {"F2", 102}, {"F3", 103},  {"F5", 106}, {"R", 201},
                               {"P", 202},  {"S", 203},  {"Esc", 203}, {"C", 204},  {"M", 205},
                               {"D", 206},  {"X", 301},  {"Y", 302}};
  ASSERT_EQ(std::size(expected), MAIN_ACCEL.size());
  for (std::size_t i = 0; i < MAIN_ACCEL.size(); ++i) {
    EXPECT_STREQ(AccelKeyName(MAIN_ACCEL[i].Key), expected[i].Key) << i;
    EXPECT_EQ(MAIN_ACCEL[i].Command, expected[i].Command) << i;
  }
}

// The key a menu item names is the key of the accelerator that sends its command.
TEST(AcceleratorResourceTest, MenuKeyNamesMatchTheTable) {
  for (const MenuPopupResource& popup : MENU_1) {
    for (const MenuItemResource& item : popup.Items) {
      const std::string key = SplitMenuLabel(item.Text).KeyName;
      if (key.empty()) continue;
      bool found = false;
      for (const AccelResource& a : MAIN_ACCEL) {
        found = found || (a.Command == item.Command && key == AccelKeyName(a.Key));
      }
      EXPECT_TRUE(found) << item.Text;
    }
  }
}

TEST(MessageTableTest, EntriesAndCodesOutsideTheTable) {
  const MessageResource* m = FindMessage(3);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->Text, "Data not saved. Save the file?");
  EXPECT_EQ(m->Buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(m->Icon, MessageIcon::Exclamation);
  m = FindMessage(2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Icon, MessageIcon::Stop);
  for (int code : {0, 11, 13, -1}) EXPECT_EQ(FindMessage(code), nullptr) << code;
}

class DialogTemplateTest : public ::testing::TestWithParam<const DialogTemplate*> {};

// Every control lies inside its dialog, ids are unique, and every label names a control that
// takes input.
TEST_P(DialogTemplateTest, ControlsFitTheirDialogAndLabelsNameControls) {
  const DialogTemplate& d = *GetParam();
  std::set<int> ids;
  for (const DialogControl& c : d.Controls) {
    EXPECT_GE(c.X, 0) << c.Id;
    EXPECT_GE(c.Y, 0) << c.Id;
    EXPECT_LE(c.X + c.Width, d.Width) << c.Id;
    // A drop-down list's height includes its open list, which may reach beyond.
    if (c.Kind != ControlKind::DropDownList) {
      EXPECT_LE(c.Y + c.Height, d.Height) << c.Id;
    }
    if (c.Id != NoControlId) {
      EXPECT_TRUE(ids.insert(c.Id).second) << c.Id;
    }
  }
  for (const DialogControl& c : d.Controls) {
    if (c.Buddy == NoControlId) continue;
    const DialogControl* named = FindControl(d, c.Buddy);
    ASSERT_NE(named, nullptr) << c.Text;
    EXPECT_TRUE(named->Kind == ControlKind::Edit || named->Kind == ControlKind::DropDownList)
        << c.Text;
  }
  EXPECT_EQ(FindControl(d, NoControlId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplateTest,
                         ::testing::Values(&ParametersTemplate, &DescriptionTemplate,
                                           &CalibrationTemplate, &GraphSetupTemplate,
                                           &TimeAxisTemplate, &CapacitanceAxisTemplate,
                                           &PageSetupTemplate),
                         [](const auto& info) {
                           std::string name = info.param->Name;
                           std::erase(name, '_');
                           return name;
                         });

}  // namespace
