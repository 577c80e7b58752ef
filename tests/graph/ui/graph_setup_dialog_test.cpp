// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The graph setup dialog on its own, over a copy of the graph block: the defaults shown, the
// sample drawn half a second after opening and after every change, the radio buttons, the
// colour buttons through the prompt seam, the partition refused outside 2..255, OK and
// Cancel, and once with the real message box and the real colour dialog.

#include "graph/ui/graph_setup_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "graph/qt_color.h"
#include "tests/ui/dialog_inspection.h"
#include "tests/ui/modal_script.h"
#include "tests/ui/scripted_prompts.h"
#include "ui/qt_prompts.h"

namespace {

// Checks three states of the dialog that change at different moments: the working copy that the
// buttons edit, the sample picture redrawn from it, and the transfer, which takes over the working
// copy on OK. In the scripted tests a function queued in DialogScripts plays the user while the
// dialog runs, and ends by pressing OK or Cancel. Answers for nested message and colour boxes are
// queued beforehand and used in the order of the clicks. The final test swaps the scripted prompts
// for the Qt ones and answers real modal windows step by step.
constexpr Color Red = 0x000000FF;
constexpr Color Grey = 0x00808080;
constexpr Color White = 0x00FFFFFF;
// Red is in the lowest byte and blue in the third, the reverse of Qt's pixel order, so pixels need
// converting before they are compared.
constexpr Color Blue = 0x00FF0000;
constexpr Color Black = 0x00000000;

// The coordinates are those of the dialog, not of the sample box: the opening test reads the same
// places in a grab of the whole dialog.
Color PictureAt(const QImage& image, int x, int y) { return ToColorRef(image.pixel(x, y)); }

// Looks for an exact match anywhere in the box, right and bottom edges excluded. It suits the
// curve, whose single pixels a test need not know; a blended shade would not count.
bool HasColor(const QImage& image, Color color) {
  for (int y = SampleBox.Top; y < SampleBox.Bottom; ++y)
    for (int x = SampleBox.Left; x < SampleBox.Right; ++x)
      if (PictureAt(image, x, y) == color) return true;
  return false;
}

class GraphSetupDialog : public ::testing::Test {
 protected:
  // Block is handed over here, so a test that needs other settings changes it before this call.
  std::unique_ptr<TGraphSetupDialog> Make(TPrompts& prompts) {
    return std::make_unique<TGraphSetupDialog>(Block, prompts);
  }
  std::unique_ptr<TGraphSetupDialog> Make() { return Make(Prompts); }
  // Deleting first also makes an empty text meaningful: it leaves the field blank.
  static void Type(QLineEdit& edit, const char* text) {
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
  }
  // Returns every checked button instead of the first, so that two at once or none at all show up
  // as a wrong list.
  std::vector<int> Checked(TGraphSetupDialog& d) {
    std::vector<int> ids;
    for (int id = 103; id <= 106; ++id)
      if (d.Radio(id).isChecked()) ids.push_back(id);
    return ids;
  }

  // The defaults the tests count on: dotted grey marks, a red line, a white background and a
  // partition of 10.
  GraphSetupBlock Block = GraphSetupOf(DefaultOptionsRecord());
  TScriptedPrompts Prompts;
};

TEST_F(GraphSetupDialog, OpensWithTheBlockShown) {
  auto d = Make();
  EXPECT_EQ(d->windowTitle().toStdString(), "Graph setup");
  EXPECT_EQ(d->size(), QSize(360, 228));          // 180 x 114 dialog units
  EXPECT_EQ(Checked(*d), std::vector<int>{104});  // dots
  EXPECT_EQ(d->Radio(103).text().toStdString(), "none");
  EXPECT_EQ(d->Radio(105).text().toStdString(), "dash line");
  EXPECT_EQ(d->Radio(106).text().toStdString(), "solid line");
  EXPECT_EQ(d->Edit(101).text().toStdString(), "10");
  EXPECT_EQ(d->Edit(101).maxLength(), 20);
  EXPECT_EQ(LabelOf(*d, d->Edit(101)), "Axis partition");
  EXPECT_EQ(d->Button(107).text().toStdString(), "&Line");
  EXPECT_EQ(d->Button(108).text().toStdString(), "&Mark");
  EXPECT_EQ(d->Button(109).text().toStdString(), "&Background");
  EXPECT_TRUE(d->Button(1).isDefault());
  EXPECT_EQ(TabOrder(*d), (std::vector<std::string>{"103", "104", "105", "106", "101", "107", "108",
                                                    "109", "2", "1"}));
}

// The four mark types are one radio group: screen readers are told radio buttons; in the
// dialog's own modal loop it opens on the type selected, the arrow keys move and select
// within the group (each selection does what a click does: the working mark type and the
// sample follow), Tab leaves the group and Shift+Tab comes back to the type selected.
TEST_F(GraphSetupDialog, MarkTypesAreOneRadioGroupForKeysAndScreenReaders) {
  auto d = Make();
  for (const MarkTypeButton& b : MarkTypeButtons) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&d->Radio(b.Id));
    ASSERT_NE(a, nullptr) << b.Id;
    EXPECT_EQ(a->role(), QAccessible::RadioButton) << b.Id;
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), b.Text);
    EXPECT_TRUE(a->state().checkable) << b.Id;
    EXPECT_EQ(bool(a->state().checked), b.Id == 104) << b.Id;
  }
  TModalScript script;
  script.Then<TGraphSetupDialog>([this](TGraphSetupDialog& g) {
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
      QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    EXPECT_EQ(QApplication::focusWidget(), &g.Radio(104));  // dots, the default
    const int draws = g.SampleDraws();
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), &g.Radio(105));
    EXPECT_EQ(Checked(g), std::vector<int>{105});
    EXPECT_EQ(g.Working().MarkType.Get(), 1);  // dash line
    EXPECT_EQ(g.SampleDraws(), draws + 1);
    key(Qt::Key_Right);
    EXPECT_EQ(Checked(g), std::vector<int>{106});
    EXPECT_EQ(g.Working().MarkType.Get(), 0);  // solid line
    for (int i = 0; i < 3; ++i) key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), &g.Radio(103));
    EXPECT_EQ(Checked(g), std::vector<int>{103});
    EXPECT_EQ(g.Working().MarkType.Get(), 5);  // none
    key(Qt::Key_Up);                           // the first of the group stays
    EXPECT_EQ(Checked(g), std::vector<int>{103});
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&g.Radio(103))->state().checked);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &g.Edit(101));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &g.Radio(103));
    key(Qt::Key_Return);  // OK, the default button
  });
  script.Start();
  EXPECT_EQ(d->exec(), QDialog::Accepted);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(d->Transfer().MarkType.Get(), 5);
}

TEST_F(GraphSetupDialog, AMarkTypeWithoutButtonSelectsNone) {
  // None of the four buttons stands for 3; the dialog must not fall back on one of them.
  Block.MarkType.Set(3);
  auto d = Make();
  EXPECT_TRUE(Checked(*d).empty());
}

// Drawn by its one-shot timer after the dialog is shown, at the sample's place in the
// dialog: grey dotted marks, a red sine wave, a white box.
TEST_F(GraphSetupDialog, SampleIsDrawnHalfASecondAfterOpening) {
  auto d = Make();
  EXPECT_FALSE(d->SampleTimer().isActive());
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  EXPECT_TRUE(d->SampleTimer().isActive());
  EXPECT_TRUE(d->SampleTimer().isSingleShot());
  EXPECT_EQ(d->SampleTimer().interval(), 500);
  EXPECT_EQ(d->SampleDraws(), 0);
  // The wait ends at the first draw; the long limit only keeps a slow machine from failing the
  // test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->SampleDraws() > 0; }, 60000));
  EXPECT_EQ(d->SampleDraws(), 1);
  const QImage& picture = d->SamplePicture();
  // In row 61, x 137 lies on a dot and x 140 in a gap, so the pair tells a dotted line from a
  // solid one. The radio button test reads (140, 61) again and expects grey once solid is chosen.
  EXPECT_EQ(PictureAt(picture, 136, 38), Black);
  EXPECT_EQ(PictureAt(picture, 140, 45), White);
  EXPECT_EQ(PictureAt(picture, 137, 61), Grey);
  EXPECT_EQ(PictureAt(picture, 140, 61), White);  // a gap of the dots
  EXPECT_TRUE(HasColor(picture, Red));
  // What the screen shows at those places.
  const QImage shown = d->grab().toImage();
  EXPECT_EQ(ToColorRef(shown.pixel(136, 38)), Black);
  EXPECT_EQ(ToColorRef(shown.pixel(140, 45)), White);
  EXPECT_EQ(ToColorRef(shown.pixel(137, 61)), Grey);
  d->reject();
}

TEST_F(GraphSetupDialog, RadioButtonSetsTheMarkTypeAndRedrawsTheSample) {
  auto d = Make();
  Prompts.DialogScripts = {[this](QDialog& dialog) {
    auto& g = static_cast<TGraphSetupDialog&>(dialog);
    QTest::mouseClick(&g.Radio(103), Qt::LeftButton);
    EXPECT_EQ(Checked(g), std::vector<int>{103});
    // Stored values do not follow the button numbers: 103 (none) is 5 and 106 (solid) is 0.
    EXPECT_EQ(g.Working().MarkType.Get(), 5);
    // The click itself draws the sample; nothing here waits for the half-second timer.
    EXPECT_EQ(g.SampleDraws(), 1);
    EXPECT_FALSE(HasColor(g.SamplePicture(), Grey));  // no mark lines
    EXPECT_TRUE(HasColor(g.SamplePicture(), Red));
    // Clicked again, the button stays the one selected.
    QTest::mouseClick(&g.Radio(103), Qt::LeftButton);
    EXPECT_EQ(Checked(g), std::vector<int>{103});
    QTest::mouseClick(&g.Radio(106), Qt::LeftButton);
    EXPECT_EQ(Checked(g), std::vector<int>{106});
    EXPECT_EQ(g.Working().MarkType.Get(), 0);
    // One draw per click: 103, 103 again, then 106. The repeated click counts although it changes
    // nothing.
    EXPECT_EQ(g.SampleDraws(), 3);
    EXPECT_EQ(PictureAt(g.SamplePicture(), 140, 61), Grey);  // solid now
    QTest::mouseClick(&g.Button(1), Qt::LeftButton);
  }};
  EXPECT_EQ(Prompts.RunDialog(*d), QDialog::Accepted);
  EXPECT_EQ(d->Transfer().MarkType.Get(), 0);
}

TEST_F(GraphSetupDialog, ColourButtonsAskFromTheWorkingColourAndCustomColours) {
  // A recognisable value in one slot, to prove that the first colour request carries the block's
  // custom colours.
  Block.CustomColors[2].Set(0x00010203);
  auto d = Make();
  std::array<Color, 16> edited;
  edited.fill(0x00445566);
  // One answer for each button in click order: blue with edited custom colours, a cancel, and a
  // colour without edits. The edits of the first must survive the other two and reach the
  // transfer.
  Prompts.ColorAnswers = {{Blue, edited}, {std::nullopt}, {0x0000FFFF}};
  Prompts.DialogScripts = {[](QDialog& dialog) {
    auto& g = static_cast<TGraphSetupDialog&>(dialog);
    QTest::mouseClick(&g.Button(107), Qt::LeftButton);
    EXPECT_EQ(g.Working().LineColor.Get(), Blue);
    EXPECT_EQ(PictureAt(g.SamplePicture(), 137, 83), Blue);
    QTest::mouseClick(&g.Button(108), Qt::LeftButton);  // cancelled
    EXPECT_EQ(g.Working().MarkColor.Get(), Grey);
    QTest::mouseClick(&g.Button(109), Qt::LeftButton);
    EXPECT_EQ(g.Working().BackgroundColor.Get(), 0x0000FFFFu);
    EXPECT_EQ(g.SampleDraws(), 3);  // after each colour dialog, chosen or not
    QTest::mouseClick(&g.Button(1), Qt::LeftButton);
  }};
  ASSERT_EQ(Prompts.RunDialog(*d), QDialog::Accepted);
  ASSERT_EQ(Prompts.ColorRequests.size(), 3u);
  EXPECT_EQ(Prompts.ColorRequests[0].Initial, Red);
  EXPECT_EQ(Prompts.ColorRequests[0].CustomColors[2], 0x00010203u);
  EXPECT_EQ(Prompts.ColorRequests[1].Initial, Grey);
  EXPECT_EQ(Prompts.ColorRequests[1].CustomColors, edited);  // the first dialog's edits
  EXPECT_EQ(Prompts.ColorRequests[2].Initial, White);
  EXPECT_EQ(d->Transfer().LineColor.Get(), Blue);
  EXPECT_EQ(d->Transfer().MarkColor.Get(), Grey);
  EXPECT_EQ(CustomColorsOf(d->Transfer()), edited);
}

TEST_F(GraphSetupDialog, CancelAfterColourChangesKeepsTheBlock) {
  std::array<Color, 16> edited;
  edited.fill(0x00445566);
  Prompts.ColorAnswers = {{Blue, edited}};
  Prompts.DialogScripts = {[](QDialog& dialog) {
    auto& g = static_cast<TGraphSetupDialog&>(dialog);
    QTest::mouseClick(&g.Button(107), Qt::LeftButton);
    QTest::mouseClick(&g.Radio(106), Qt::LeftButton);
    Type(g.Edit(101), "20");
    QTest::mouseClick(&g.Button(2), Qt::LeftButton);
  }};
  // Line colour, custom colours, mark type and partition have all been changed in the dialog by
  // now; comparing whole blocks catches any of them leaking through Cancel.
  EXPECT_EQ(EditGraphSetup(Block, Prompts, nullptr), Block);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Graph setup"});
}

TEST_F(GraphSetupDialog, OkStoresThePartitionAndTheWorkingCopy) {
  Prompts.DialogScripts = {[](QDialog& dialog) {
    auto& g = static_cast<TGraphSetupDialog&>(dialog);
    // The leading blank is deliberate input: it is accepted and the value read is 25.
    Type(g.Edit(101), " 25");
    QTest::mouseClick(&g.Radio(105), Qt::LeftButton);
    QTest::mouseClick(&g.Button(1), Qt::LeftButton);
  }};
  // Starting from Block makes the comparison cover the untouched fields too.
  GraphSetupBlock expected = Block;
  expected.AxisPartition.Set(25);
  expected.MarkType.Set(MarkDash);
  EXPECT_EQ(EditGraphSetup(Block, Prompts, nullptr), expected);
}

// The fixture is a plain test class, so the parameter comes in through WithParamInterface instead
// of TestWithParam.
class PartitionRefused : public GraphSetupDialog,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(PartitionRefused, ReportedAndTheDialogStaysOpen) {
  auto d = Make();
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Prompts.DialogScripts = {[this](QDialog& dialog) {
    auto& g = static_cast<TGraphSetupDialog&>(dialog);
    Type(g.Edit(101), GetParam());
    QTest::mouseClick(&g.Button(1), Qt::LeftButton);
    EXPECT_TRUE(g.isVisible());
    // Checked while the dialog still runs, between the refusal and the correction, when a partly
    // stored input would show.
    EXPECT_EQ(g.Transfer(), Block);
    // Corrected in place.
    Type(g.Edit(101), "12");
    QTest::mouseClick(&g.Button(1), Qt::LeftButton);
  }};
  EXPECT_EQ(Prompts.RunDialog(*d), QDialog::Accepted);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Invalid value of parts");
  EXPECT_EQ(Prompts.Messages[0].Caption, "Graph setup");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_EQ(d->Transfer().AxisPartition.Get(), 12);
}

// 1 and 256 lie just outside the limits. 65538 is 65536 + 2, so cut to 16 bits it would pass as 2;
// the range has to be checked on the full number. The last two are no number and an empty field.
INSTANTIATE_TEST_SUITE_P(Texts, PartitionRefused,
                         ::testing::Values("1", "256", "65538", "ten", ""));

// The real message box and the real colour dialog, answered by keys: a refused partition,
// then a colour typed into the colour dialog and added to its custom colours, then OK.
TEST_F(GraphSetupDialog, RealMessageBoxAndColourDialogAnsweredByKeys) {
  TQtPrompts prompts;
  auto d = Make(prompts);
  std::string message;
  // Each step names the window class it expects and acts on it. The steps are queued and started
  // before exec, which blocks until the dialog closes.
  TModalScript script;
  script
      .Then<TGraphSetupDialog>([](TGraphSetupDialog& g) {
        Type(g.Edit(101), "256");
        // Return in the field presses OK, the default button.
        QTest::keyClick(&g.Edit(101), Qt::Key_Return);
      })
      .Then<QMessageBox>([&message](QMessageBox& box) {
        message = box.text().toStdString();
        QTest::keyClick(&box, Qt::Key_Return);
      })
      .Then<TGraphSetupDialog>([](TGraphSetupDialog& g) {
        // The key of "&Line" works once the dialog is active again after the box.
        g.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        QTest::keyClick(&g, Qt::Key_L, Qt::AltModifier);
      })
      .Then<QColorDialog>([](QColorDialog& c) {
        QLineEdit* html = nullptr;
        QPushButton* add = nullptr;
        // The colour dialog's inner widgets are Qt's own, so they are found by their text: the
        // field by its leading '#', the button by its English label.
        for (QLineEdit* e : c.findChildren<QLineEdit*>())
          if (e->text().startsWith('#')) html = e;
        for (QPushButton* b : c.findChildren<QPushButton*>())
          if (b->text() == "&Add to Custom Colors") add = b;
        ASSERT_TRUE(html && add);
        html->setFocus();
        html->selectAll();
        // Written as red, green, blue in hex; it arrives in the block as Blue, 0x00FF0000, with
        // the byte order turned round.
        QTest::keyClicks(html, "#0000ff");
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        html->setFocus();
        QTest::keyClick(html, Qt::Key_Return);  // OK
      })
      .Then<TGraphSetupDialog>([](TGraphSetupDialog& g) {
        Type(g.Edit(101), "12");
        QTest::keyClick(&g.Edit(101), Qt::Key_Return);
      });
  script.Start();
  EXPECT_EQ(d->exec(), QDialog::Accepted);
  // True only if the script got through its steps, so a window that never appeared is noticed.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(message, "Invalid value of parts");
  EXPECT_EQ(d->Transfer().LineColor.Get(), Blue);
  EXPECT_EQ(d->Transfer().AxisPartition.Get(), 12);
  const CustomColorSet custom = CustomColorsOf(d->Transfer());
  // Searches the whole set, since the slot that the colour dialog fills is its own choice.
  EXPECT_NE(std::find(custom.begin(), custom.end(), Blue), custom.end());
}

}  // namespace
