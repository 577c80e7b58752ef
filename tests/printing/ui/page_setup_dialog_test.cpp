// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The page setup dialog on the offscreen platform: what it shows, how OK takes the four
// numbers, that Cancel keeps font and colours chosen meanwhile, the fresh white custom
// colours of every colour dialog, and once with the real font and colour dialogs answered
// by keys.
#include "printing/ui/page_setup_dialog.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "graph/qt_color.h"
#include "graph/qt_font.h"
#include "printing/print_layout.h"
#include "tests/ui/dialog_inspection.h"
#include "tests/ui/modal_script.h"
#include "tests/ui/scripted_prompts.h"
#include "ui/qt_prompts.h"

namespace {

constexpr Color White = 0x00FFFFFF;
constexpr Color Red = 0x000000FF;
constexpr Color Blue = 0x00FF0000;
constexpr Color Green = 0x0000FF00;

std::array<Color, 16> AllWhite() {
  std::array<Color, 16> c;
  c.fill(White);
  return c;
}

bool SameBlock(const OptionsRecord& a, const OptionsRecord& b) {
  return std::memcmp(reinterpret_cast<const unsigned char*>(&a) + 167,
                     reinterpret_cast<const unsigned char*>(&b) + 167, 82) == 0;
}

// The family the printout draws `font` with: the print layout's font for a 300 dpi page, on
// a painter of such a page.
QString PrintedFamily(const LogFontRecord& font) {
  QImage page(8, 8, QImage::Format_RGB32);
  page.setDotsPerMeterX(11811);
  page.setDotsPerMeterY(11811);
  QPainter painter(&page);
  painter.setFont(ToQFont(PrintFontFor(font, 300), page));
  return painter.fontInfo().family();
}

class PageSetupDialog : public ::testing::Test {
 protected:
  static void Type(QLineEdit& edit, const char* text) {
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
  }
  static TPageSetupDialog& Page(QDialog& d) { return static_cast<TPageSetupDialog&>(d); }
  static void Click(TPageSetupDialog& d, int id) {
    QTest::mouseClick(&d.Button(id), Qt::LeftButton);
  }

  OptionsRecord Options = DefaultOptionsRecord();
  TScriptedPrompts Prompts;
};

TEST_F(PageSetupDialog, OpensWithTheFourNumbersAndItsControlsInOrder) {
  TPageSetupDialog d(PageSetupOf(Options), Prompts);
  EXPECT_EQ(d.windowTitle().toStdString(), "Page setup");
  EXPECT_EQ(d.size(), QSize(274, 202));  // 137 x 101 dialog units
  std::vector<std::string> shown;
  for (int id : {101, 102, 103, 104}) shown.push_back(d.Edit(id).text().toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"16.0", "24.0", "2.0", "1.0"}));
  EXPECT_EQ(LabelOf(d, d.Edit(101)), "width");
  EXPECT_EQ(LabelOf(d, d.Edit(102)), "height");
  EXPECT_EQ(LabelOf(d, d.Edit(103)), "left");
  EXPECT_EQ(LabelOf(d, d.Edit(104)), "top");
  EXPECT_EQ(d.Button(105).text().toStdString(), "&Select font");
  EXPECT_EQ(d.Button(107).text().toStdString(), "&Text color");
  EXPECT_EQ(d.Button(106).text().toStdString(), "&Line color");
  EXPECT_TRUE(d.Button(1).isDefault());
  EXPECT_EQ(TabOrder(d),
            (std::vector<std::string>{"101", "102", "103", "104", "105", "107", "106", "1", "2"}));
}

struct TypedCase {
  const char* Name;
  int Field;
  const char* Typed;
  double Width, Left;  // FrameWidth and LeftMargin after OK
  friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.Name; }
};

class PageSetupTyped : public PageSetupDialog, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(PageSetupTyped, OkTakesTheFieldsByTheirRules) {
  const TypedCase& c = GetParam();
  Prompts.DialogScripts = {[&](QDialog& d) {
    Type(Page(d).Edit(c.Field), c.Typed);
    QTest::keyClick(&Page(d).Edit(c.Field), Qt::Key_Return);  // OK, the default button
  }};
  EditPageSetup(Options, Prompts, nullptr);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Page setup"});
  EXPECT_EQ(Options.FrameWidth.Get(), c.Width);
  EXPECT_EQ(Options.LeftMargin.Get(), c.Left);
  EXPECT_EQ(Options.FrameHeight.Get(), 24.0);
}

INSTANTIATE_TEST_SUITE_P(Fields, PageSetupTyped,
                         ::testing::Values(TypedCase{"NarrowWidthKept", 101, "0.5", 16, 2},
                                           TypedCase{"WidthTaken", 101, "12.5", 12.5, 2},
                                           TypedCase{"DecimalCommaMarginIsZero", 103, "2,5", 16, 0},
                                           TypedCase{"NegativeMarginTaken", 103, "-1.5", 16, -1.5}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PageSetupDialog, UnchangedFieldsAreWrittenBackAsShown) {
  Options.FrameWidth.Set(16.04);
  Options.TopMargin.Set(0.96);
  Prompts.DialogScripts = {[](QDialog& d) {
    EXPECT_EQ(Page(d).Edit(101).text().toStdString(), "16.0");
    Click(Page(d), 1);
  }};
  EditPageSetup(Options, Prompts, nullptr);
  EXPECT_EQ(Options.FrameWidth, WriteReal6(16.0));
  EXPECT_EQ(Options.TopMargin, WriteReal6(1.0));
}

TEST_F(PageSetupDialog, CancelKeepsTheFontAndColoursChosenMeanwhile) {
  const OptionsRecord before = Options;
  QFont chosen("DejaVu Sans");
  chosen.setPointSizeF(14);
  chosen.setBold(true);
  Prompts.FontAnswers = {chosen};
  Prompts.ColorAnswers = {{Red}, {Blue}};
  Prompts.DialogScripts = {[](QDialog& d) {
    Type(Page(d).Edit(101), "10");
    Click(Page(d), 105);
    Click(Page(d), 107);
    Click(Page(d), 106);
    // What the dialog holds now, and then Cancel.
    EXPECT_EQ(Page(d).Working().FontColor.Get(), Red);
    EXPECT_EQ(Page(d).Working().PrintLineColor.Get(), Blue);
    Click(Page(d), 2);
  }};
  EditPageSetup(Options, Prompts, nullptr);
  EXPECT_TRUE(SameBlock(Options, before));
  EXPECT_EQ(Prompts.FontRequests.size(), 1u);
  EXPECT_EQ(Prompts.ColorRequests.size(), 2u);
}

TEST_F(PageSetupDialog, OkStoresTheFontAsHundredthsOfAnInchAndTheColours) {
  QFont chosen("DejaVu Sans");
  chosen.setPointSizeF(14);  // 19.44 hundredths of an inch
  chosen.setWeight(QFont::Bold);
  chosen.setItalic(true);
  chosen.setStrikeOut(true);
  Prompts.FontAnswers = {chosen};
  Prompts.ColorAnswers = {{Red}, {Blue}};
  Prompts.DialogScripts = {[](QDialog& d) {
    Click(Page(d), 105);
    Click(Page(d), 107);
    Click(Page(d), 106);
    Click(Page(d), 1);
  }};
  EditPageSetup(Options, Prompts, nullptr);
  const LogFontRecord& f = Options.PrintFont;
  EXPECT_EQ(f.FaceName.Get(), "DejaVu Sans");
  EXPECT_EQ(f.Height.Get(), -19);
  EXPECT_EQ(f.Weight.Get(), 700);
  EXPECT_EQ(f.Italic, 1);
  EXPECT_EQ(f.Underline, 0);
  EXPECT_EQ(f.StrikeOut, 1);
  // What the font dialog has no say in stays as stored.
  EXPECT_EQ(f.OutPrecision, 3);
  EXPECT_EQ(f.Quality, 2);
  EXPECT_EQ(Options.FontColor.Get(), Red);
  EXPECT_EQ(Options.PrintLineColor.Get(), Blue);
  // The colour dialogs opened on the colours of the working copy.
  ASSERT_EQ(Prompts.ColorRequests.size(), 2u);
  EXPECT_EQ(Prompts.ColorRequests[0].Initial, 0x00000000u);
  EXPECT_EQ(Prompts.ColorRequests[1].Initial, 0x00000000u);
}

TEST_F(PageSetupDialog, TheFontDialogOpensOnTheStoredFont) {
  Options.PrintFont.Height.Set(-25);  // a character height: 18 points
  Options.PrintFont.Weight.Set(700);
  Options.PrintFont.Underline = 1;
  Prompts.FontAnswers = {std::nullopt, std::nullopt};
  Prompts.DialogScripts = {[](QDialog& d) {
    Click(Page(d), 105);
    Click(Page(d), 1);
  }};
  EditPageSetup(Options, Prompts, nullptr);
  ASSERT_EQ(Prompts.FontRequests.size(), 1u);
  const QFont& asked = Prompts.FontRequests[0];
  // The face stored is not installed here: the family that stands in for it on the page.
  EXPECT_EQ(asked.family().toStdString(), PrintedFamily(Options.PrintFont).toStdString());
  EXPECT_NE(asked.family().toStdString(), QFontInfo(QFont("Sans Serif")).family().toStdString());
  EXPECT_EQ(asked.pointSizeF(), 18.0);
  EXPECT_TRUE(asked.bold());
  EXPECT_TRUE(asked.underline());
  EXPECT_FALSE(asked.italic());
  // Cancelled: the font stays.
  EXPECT_EQ(Options.PrintFont.Height.Get(), -25);

  // The default cell height of 12 hundredths of an inch: the point size whose cell (ascent
  // and descent of the face found) is 0.12 inch, measured at 7200 dpi.
  OptionsRecord defaults = DefaultOptionsRecord();
  Prompts.DialogScripts = {[](QDialog& d) {
    Click(Page(d), 105);
    Click(Page(d), 2);
  }};
  EditPageSetup(defaults, Prompts, nullptr);
  ASSERT_EQ(Prompts.FontRequests.size(), 2u);
  QImage fine(1, 1, QImage::Format_RGB32);
  fine.setDotsPerMeterX(283465);  // 7200 dpi
  fine.setDotsPerMeterY(283465);
  EXPECT_NEAR(QFontMetricsF(Prompts.FontRequests[1], &fine).height(), 864, 8.64);
}

// The real font dialog, opened by the key of "&Select font" on the default options: it shows
// the family the printout draws with (the serif face that stands in for "Times New Roman"),
// selected in its list, not the program's own sans serif.
TEST_F(PageSetupDialog, TheRealFontDialogOpensOnTheFontOfThePrintout) {
  TQtPrompts prompts;
  const QString printed = PrintedFamily(Options.PrintFont);
  ASSERT_FALSE(printed.isEmpty());
  QString shown;
  QString listed;
  TModalScript script;
  script
      .Then<TPageSetupDialog>([](TPageSetupDialog&) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
      })
      .Then<QFontDialog>([&](QFontDialog& f) {
        shown = f.currentFont().family();
        // The family list, whose selected row is the family shown.
        for (QListView* list : f.findChildren<QListView*>()) {
          if (list->model() && list->model()->rowCount() > 20 && list->currentIndex().isValid()) {
            listed = list->currentIndex().data().toString();
            break;
          }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      })
      .Then<TPageSetupDialog>([](TPageSetupDialog& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      });
  script.Start();
  EditPageSetup(Options, prompts, nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown.toStdString(), printed.toStdString());
  EXPECT_EQ(listed.toStdString(), printed.toStdString());
  EXPECT_NE(shown.toStdString(), QFontInfo(QApplication::font()).family().toStdString());
}

TEST_F(PageSetupDialog, EveryColourDialogOpensWithWhiteCustomColours) {
  std::array<Color, 16> edited = AllWhite();
  edited[0] = Green;
  edited[5] = Red;
  Options.CustomColors[0].Set(Blue);  // the graph's own custom colours are not offered
  const OptionsRecord before = Options;
  Prompts.ColorAnswers = {{Green, edited}, {std::nullopt, edited}, {Red, edited}};
  Prompts.DialogScripts = {[](QDialog& d) {
    Click(Page(d), 106);
    Click(Page(d), 106);
    Click(Page(d), 107);
    Click(Page(d), 1);
  }};
  EditPageSetup(Options, Prompts, nullptr);
  ASSERT_EQ(Prompts.ColorRequests.size(), 3u);
  for (const ColorRequest& r : Prompts.ColorRequests) EXPECT_EQ(r.CustomColors, AllWhite());
  // The second opening starts from the colour the first chose; its Cancel keeps it.
  EXPECT_EQ(Prompts.ColorRequests[1].Initial, Green);
  EXPECT_EQ(Options.PrintLineColor.Get(), Green);
  EXPECT_EQ(Options.FontColor.Get(), Red);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Options.CustomColors[i], before.CustomColors[i]);
}

// The real dialogs, answered by keys: a font size typed into the font dialog, a text colour
// typed into the colour dialog and added to its custom colours, the line colour in a second
// colour dialog that offers white custom colours again, a narrow width, and OK.
TEST_F(PageSetupDialog, RealFontAndColourDialogsAnsweredByKeys) {
  TQtPrompts prompts;
  std::vector<std::array<Color, 16>> customAtOpening;
  const auto custom = [&customAtOpening] {
    std::array<Color, 16> c{};
    for (int i = 0; i < 16; ++i) c[i] = ToColorRef(QColorDialog::customColor(i));
    customAtOpening.push_back(c);
  };
  const auto typeColor = [](QColorDialog& c, const char* html, bool addToCustom) {
    QLineEdit* field = nullptr;
    QPushButton* add = nullptr;
    for (QLineEdit* e : c.findChildren<QLineEdit*>())
      if (e->text().startsWith('#')) field = e;
    for (QPushButton* b : c.findChildren<QPushButton*>())
      if (b->text() == "&Add to Custom Colors") add = b;
    ASSERT_TRUE(field && add);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, html);
    if (addToCustom) {
      add->setFocus();
      QTest::keyClick(add, Qt::Key_Space);
      field->setFocus();
    }
    QTest::keyClick(field, Qt::Key_Return);  // OK
  };
  const auto backToPage = [](TPageSetupDialog& d, Qt::Key key) {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, key, Qt::AltModifier);
  };
  TModalScript script;
  script.Then<TPageSetupDialog>([&](TPageSetupDialog& d) { backToPage(d, Qt::Key_S); })
      .Then<QFontDialog>([](QFontDialog& f) {
        // The size field is the third line edit of the dialog (family, style, size).
        std::vector<QLineEdit*> edits;
        for (QLineEdit* e : f.findChildren<QLineEdit*>())
          if (e->objectName() != "qt_fontDialog_sampleEdit") edits.push_back(e);
        ASSERT_EQ(edits.size(), 3u);
        QLineEdit* size = edits[2];
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, "20");
        QTest::keyClick(size, Qt::Key_Return);
      })
      .Then<TPageSetupDialog>([&](TPageSetupDialog& d) { backToPage(d, Qt::Key_T); })
      .Then<QColorDialog>([&](QColorDialog& c) {
        custom();
        typeColor(c, "#ff0000", true);
      })
      .Then<TPageSetupDialog>([&](TPageSetupDialog& d) { backToPage(d, Qt::Key_L); })
      .Then<QColorDialog>([&](QColorDialog& c) {
        custom();
        typeColor(c, "#0000ff", false);
      })
      .Then<TPageSetupDialog>([](TPageSetupDialog& d) {
        Type(d.Edit(101), "0.5");
        QTest::keyClick(&d.Edit(101), Qt::Key_Return);
      });
  script.Start();
  EditPageSetup(Options, prompts, nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(customAtOpening, (std::vector<std::array<Color, 16>>{AllWhite(), AllWhite()}));
  EXPECT_EQ(Options.PrintFont.Height.Get(), -28);  // 20 points: 27.8 hundredths of an inch
  EXPECT_EQ(Options.FontColor.Get(), Red);
  EXPECT_EQ(Options.PrintLineColor.Get(), Blue);
  EXPECT_EQ(Options.FrameWidth.Get(), 16.0);
}

}  // namespace
