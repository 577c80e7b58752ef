// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Every text whole, at the font in use and (the same program run again) at scale factor 2:
// the status fields with the longest texts they show, a field that widens for a longer one
// and the last field that ends a text without room with "…"; the window's minimum size, at
// which every button and status field is whole and Save and Print still take their clicks;
// a bigger font; and every dialog the menus open, with a message box of each kind, as the
// real dialogs (no label, button, caption or field narrower than its text), Test of
// modules with identifications of 255 characters among them.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/control_row.h"
#include "app/module_test_dialog.h"
#include "app/window_texts.h"
#include "graph/graph_view.h"
#include "real_prompts_window.h"
#include "resources/command_ids.h"
#include "resources/control_layout.h"
#include "tests/ui/dialog_inspection.h"
#include "tests/ui/modal_script.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

// ---- The status row

struct FieldTexts {
  int Id;
  std::vector<std::string> Texts;
};

// The widest texts of each field, as the program writes them: the state texts; elapsed and
// picked times in the widest units with every number of decimals; readings and picked
// capacitances (also in 904 after a Shift-click: "2.395 nF" was shown as "2.395 n"); the
// count of a full collection; the slope readout and the points left out.
const std::vector<FieldTexts>& LongestTexts() {
  static const std::vector<FieldTexts> texts = {
      {StatusState,
       {"Measuring", "  Waiting", "   Pause", "  Loading", "   Saving", "  Writting",
        "  Printing"}},
      {StatusTime,
       {"-99999 min", "-999.9 min", "-99.99 min", "-0.9999 min", "-0.9999 ms", "1600.0 s",
        "-0.9999 us"}},
      {StatusCapacitance,
       {"-99999 mF", "-0.9999 mF", "-9.999 uF", "-99.99 nF", "no answer", "2.395 nF"}},
      {StatusCount, {"16100", "16000", "2.395 nF", "-0.9999 mF", "-99999 pF", "-999.9 uF"}},
      {StatusReadout,
       {"-99999.999 pF/s   -99999.9999 nF   -99999.9 s",
        "The converter did not answer: 16100 points left out",
        "12.345 pF/s   4.5678 nF   123.4 s"}},
  };
  return texts;
}

class StatusRowTest : public WindowTest {
 protected:
  QLabel& Field(int id) const { return *Controls().StatusField(id); }

  // Why the field does not show `text` whole, or empty.
  std::string NotWhole(int id, const std::string& text) const {
    const QLabel& label = Field(id);
    const QString shown = QString::fromStdString(text);
    const int width = QFontMetrics(label.font()).horizontalAdvance(shown);
    std::string why;
    if (label.text() != shown) why += " shown as \"" + label.text().toStdString() + "\";";
    if (width > label.contentsRect().width()) {
      why += " needs " + std::to_string(width) + " pixels, has " +
             std::to_string(label.contentsRect().width()) + ";";
    }
    if (!Client().rect().contains(label.geometry())) why += " beyond the client area;";
    return why;
  }

  // The fields from left to right, none reaching into the next, each inside its frame.
  void ExpectInOrderInTheirFrames() const {
    for (int i = 0; i < StatusFieldCount; ++i) {
      const int id = StatusFieldLayout[static_cast<std::size_t>(i)].Id;
      const QRect field = Field(id).geometry();
      const QRect frame = Controls().Frame(i)->geometry();
      EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(field)) << id;
      if (i + 1 < StatusFieldCount) {
        const int next = StatusFieldLayout[static_cast<std::size_t>(i + 1)].Id;
        EXPECT_LT(frame.right(), Field(next).x()) << id;
      }
    }
  }

  // The whole client area at the window's minimum.
  void MakeSmall() {
    Window->resize(100, 100);
    QApplication::processEvents();
    ASSERT_EQ(Window->size(), Window->minimumSize());
  }
};

// The layout's places where the texts need no more: the first field and its frame, the
// rows' heights; the other fields at least as wide as the layout makes them, in order.
TEST_F(StatusRowTest, FieldsAndFramesStartFromTheLayout) {
  Make();
  ShowActive();
  EXPECT_EQ(Field(StatusState).geometry(), QRect(10, 3, 75, 18));
  EXPECT_EQ(Controls().Frame(0)->geometry(), QRect(-1, -1, 92, 24));
  for (const StatusFieldResource& r : StatusFieldLayout) {
    const QLabel& label = Field(r.Id);
    EXPECT_EQ(label.parentWidget(), &Client());
    EXPECT_GE(label.x(), r.Rect.X) << r.Id;
    EXPECT_EQ(label.y(), r.Rect.Y) << r.Id;
    EXPECT_GE(label.width(), r.Rect.Width) << r.Id;
    EXPECT_EQ(label.height(), r.Rect.Height) << r.Id;
    EXPECT_TRUE(label.alignment() & Qt::AlignLeft);
    EXPECT_TRUE(label.text().isEmpty());
  }
  for (int i = 0; i < StatusFrameCount; ++i) {
    EXPECT_EQ(Controls().Frame(i)->frameShape(), QFrame::Box);
    EXPECT_EQ(Controls().Frame(i)->y(), -1);
    EXPECT_EQ(Controls().Frame(i)->height(), 24);
  }
  ExpectInOrderInTheirFrames();
  EXPECT_EQ(Controls().StatusField(906), nullptr);
}

// Each text whole in its field, in the window as it opens and at its minimum size, with the
// other fields holding their longest texts too.
TEST_F(StatusRowTest, TheLongestTextsAreShownWhole) {
  Make();
  ShowActive();
  for (bool small : {false, true}) {
    if (small) MakeSmall();
    for (const FieldTexts& field : LongestTexts()) {
      for (const std::string& text : field.Texts) {
        Texts().SetStatusText(field.Id, text);
        EXPECT_EQ(NotWhole(field.Id, text), "") << field.Id << " \"" << text << "\"";
      }
    }
    ExpectInOrderInTheirFrames();
    EXPECT_EQ(Joined(CutTexts(Client())), "");
  }
}

// A text wider than the longest ones (a time far beyond its axis, in picoseconds) widens its
// field; the fields and frames right of it move along and the window's minimum follows. A
// short text again gives the row back its width.
TEST_F(StatusRowTest, AFieldWidensForALongerTextAndTheRowMovesAlong) {
  Make();
  ShowActive();
  const QRect time = Field(StatusTime).geometry();
  const QRect next = Field(StatusCapacitance).geometry();
  const QRect frame = Controls().Frame(2)->geometry();
  const int least = Window->minimumWidth();

  const std::string far = "123456789012345678901234.5678 ps";
  Texts().SetStatusText(StatusTime, far);
  QApplication::processEvents();  // the window takes its new minimum
  EXPECT_EQ(NotWhole(StatusTime, far), "");
  const int grown = Field(StatusTime).width() - time.width();
  EXPECT_GT(grown, 0);
  EXPECT_EQ(Field(StatusCapacitance).geometry(), next.translated(grown, 0));
  EXPECT_EQ(Controls().Frame(2)->geometry(), frame.translated(grown, 0));
  EXPECT_EQ(Window->minimumWidth(), least + grown);
  ExpectInOrderInTheirFrames();

  Texts().SetStatusText(StatusTime, "12.5 s");
  QApplication::processEvents();
  EXPECT_EQ(Field(StatusTime).geometry(), time);
  EXPECT_EQ(Field(StatusCapacitance).geometry(), next);
  EXPECT_EQ(Window->minimumWidth(), least);
}

// An event mark's own text may be longer than any window: where the last field has no room
// for the whole readout it ends it with "…" and gives it whole as its tooltip; with room
// again it shows it whole.
TEST_F(StatusRowTest, TheLastFieldEndsATextWithoutRoomWithAnEllipsis) {
  Make();
  ShowActive();
  MakeSmall();
  const std::string mark = "Mark 1234.5 s: " + std::string(63, 'W');
  Texts().SetStatusText(StatusReadout, mark);
  const QLabel& readout = Field(StatusReadout);
  EXPECT_TRUE(readout.text().endsWith(QChar(0x2026))) << readout.text().toStdString();
  EXPECT_TRUE(QString::fromStdString(mark).startsWith(readout.text().chopped(1)));
  EXPECT_LE(QFontMetrics(readout.font()).horizontalAdvance(readout.text()),
            readout.contentsRect().width());
  EXPECT_TRUE(Client().rect().contains(readout.geometry()));
  EXPECT_EQ(readout.toolTip().toStdString(), mark);
  EXPECT_EQ(Texts().StatusText(StatusReadout), mark);

  Window->resize(1600, 700);
  QApplication::processEvents();
  Texts().SetStatusText(StatusReadout, mark);  // the repaint of the new size emptied it
  EXPECT_EQ(NotWhole(StatusReadout, mark), "");
  EXPECT_TRUE(readout.toolTip().isEmpty());
}

// At a bigger font the fields and the buttons grow for their texts, and so does the
// window's minimum.
TEST_F(StatusRowTest, ABiggerFontWidensTheRowAndTheWindowsMinimum) {
  Make();
  ShowActive();
  const QSize least = Window->minimumSize();
  QFont big = Client().font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  Client().setFont(big);
  QApplication::processEvents();
  EXPECT_GT(Window->minimumWidth(), least.width());
  MakeSmall();
  for (const FieldTexts& field : LongestTexts()) {
    for (const std::string& text : field.Texts) {
      Texts().SetStatusText(field.Id, text);
      EXPECT_EQ(NotWhole(field.Id, text), "") << field.Id << " \"" << text << "\"";
    }
  }
  ExpectInOrderInTheirFrames();
  EXPECT_EQ(Joined(CutTexts(Client())), "");
}

// ---- The window's minimum size

// Made smaller than its minimum, the window stays at it: every button and status field is
// whole inside the client area, Save and Print take their clicks, and the graph keeps the
// rest below the buttons (its plot as the size rule makes it). Larger again, it follows.
TEST_F(StatusRowTest, MadeSmallTheWindowStaysWhereEveryButtonAndFieldIsWhole) {
  Make();
  ShowActive();
  MakeSmall();
  const QRect client = Client().rect();
  for (const ButtonResource& b : MainButtons) {
    EXPECT_TRUE(client.contains(Controls().Button(b.Id)->geometry())) << b.Text;
  }
  for (const StatusFieldResource& r : StatusFieldLayout) {
    EXPECT_TRUE(client.contains(Field(r.Id).geometry())) << r.Id;
  }
  EXPECT_EQ(Joined(CutTexts(Client())), "");
  const CanvasRect plot = Graph().View().PlotRect();
  EXPECT_EQ(plot.Bottom, client.height() - 25);
  EXPECT_EQ(plot.Right, client.width() - 20);
  EXPECT_GT(plot.Bottom, plot.Top);

  for (int command : {CmSave, CmPrint}) {
    Sent.clear();
    QPushButton* button = Controls().Button(command);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(Sent, std::vector<int>{command});
  }

  Window->resize(1000, 700);
  QApplication::processEvents();
  EXPECT_EQ(Window->size(), QSize(1000, 700));
}

// ---- Every dialog of the menus, as the real dialogs

struct WholeDialogCase {
  const char* Name;
  int Command;
  // The steps, each modal checked before it is answered.
  std::function<void(TModalAnswerer&, std::vector<std::string>&)> Steps;
  bool WithAMethod = false;  // a method inserted first, for Delete method to offer
  friend void PrintTo(const WholeDialogCase& c, std::ostream* os) { *os << c.Name; }
};

// Checks the modal captioned `title`, then acts on it.
void Checked(TModalAnswerer& a, std::vector<std::string>& cut, const std::string& title,
             TModalAnswerer::Action act) {
  a.ExpectDialog(title, [&cut, title, act](QWidget& modal) {
    for (const std::string& c : CutTexts(modal)) cut.push_back(title + ": " + c);
    act(modal);
  });
}

void Escape(QWidget& modal) { TModalAnswerer::Key(modal, Qt::Key_Escape); }

// The dialog alone, left by Escape.
WholeDialogCase Alone(const char* name, int command, const char* title) {
  return {name, command, [title](TModalAnswerer& a, std::vector<std::string>& cut) {
            Checked(a, cut, title, Escape);
          }};
}

class WholeDialogTest : public RealPromptsTest,
                        public ::testing::WithParamInterface<WholeDialogCase> {};

TEST_P(WholeDialogTest, ShowsEveryTextWhole) {
  MakeReal();
  if (GetParam().WithAMethod) {
    Answers.ExpectDialog("Insert method", [](QWidget& d) {
      TModalAnswerer::Type(d, "Fast");
      TModalAnswerer::Key(d, Qt::Key_Return);
    });
    Menu().Item(CmInsertMethod)->trigger();
    ASSERT_EQ(Config().MethodCount, 1);
  }
  std::vector<std::string> cut;
  GetParam().Steps(Answers, cut);
  QAction* item = Menu().Item(GetParam().Command);
  ASSERT_NE(nullptr, item);
  item->trigger();
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(Joined(cut), "");
}

INSTANTIATE_TEST_SUITE_P(
    Menus, WholeDialogTest,
    ::testing::Values(Alone("MeasuringParameters", CmMeasurement, "Measuring parameters"),
                      Alone("Description", CmDescription, "Measurement description"),
                      Alone("TimeAxis", CmXAxis, "Time axis"),
                      Alone("CapacitanceAxis", CmYAxis, "Capacitance axis"),
                      // A refused value: its message box over the dialog.
                      WholeDialogCase{"DampingAndItsMessage", CmDamping,
                                      [](TModalAnswerer& a, std::vector<std::string>& cut) {
                                        Checked(a, cut, "Damping", [](QWidget& d) {
                                          TModalAnswerer::Key(d, Qt::Key_A, Qt::ControlModifier);
                                          TModalAnswerer::Type(d, "200");
                                          TModalAnswerer::Key(d, Qt::Key_Return);
                                        });
                                        Checked(a, cut, "Damping", [](QWidget& box) {
                                          TModalAnswerer::Key(box, Qt::Key_Return);
                                        });
                                        Checked(a, cut, "Damping", Escape);
                                      }},
                      Alone("Period", CmPeriod, "Measurement period"),
                      Alone("Vessel", CmVessel, "Measurement vessel"),
                      Alone("InsertMethod", CmInsertMethod, "Insert method"),
                      WholeDialogCase{"DeleteMethod", CmDeleteMethod,
                                      [](TModalAnswerer& a, std::vector<std::string>& cut) {
                                        Checked(a, cut, "Delete method", Escape);
                                      },
                                      true},
                      // OK asks whether to save the table, in a box captioned like the dialog.
                      WholeDialogCase{"CalibrationAndItsQuestion", CmCalibration,
                                      [](TModalAnswerer& a, std::vector<std::string>& cut) {
                                        Checked(a, cut, "Capacitance calibration", [](QWidget& d) {
                                          TModalAnswerer::Click(*d.findChild<QPushButton*>("1"));
                                        });
                                        Checked(a, cut, "Capacitance calibration",
                                                [](QWidget& box) {
                                                  TModalAnswerer::Key(box, Qt::Key_N);
                                                });
                                      }},
                      Alone("AutoZero", CmAutoZero, "Auto zero correction"),
                      Alone("GraphSetup", CmGraphSetup, "Graph setup"),
                      Alone("PageSetup", CmPageSetup, "Page setup"),
                      // Its fields are filled by its first timer message.
                      WholeDialogCase{"ModuleInfo", CmModuleInfo,
                                      [](TModalAnswerer& a, std::vector<std::string>& cut) {
                                        Checked(a, cut, "Test of modules", [&cut](QWidget& d) {
                                          auto* info = d.findChild<QLabel*>("101");
                                          EXPECT_TRUE(info && QTest::qWaitFor([info] {
                                                        return !info->text().isEmpty();
                                                      }));
                                          for (const std::string& c : CutTexts(d)) cut.push_back(c);
                                          Escape(d);
                                        });
                                      }},
                      Alone("About", CmAbout, "Kestrom")),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Test of modules with the longest identifications a driver may send

class TLongInfoKapmod : public TFakeKapmod {
 public:
  using TFakeKapmod::TFakeKapmod;
  std::string KapmodInfo() override { return Info; }
  std::string Info;
};

// 255 characters each: a model, a serial number and a range in words, and one word of 255
// characters, which wraps anywhere. Every line is shown, the whole text is the tooltip.
TEST(ModuleTestTexts, TheLongestIdentificationsAreShownWhole) {
  const std::string words =
      "KAPMOD capacitance converter KM-2000 (serial number 0012-3456-7890, ranges 65 nF, "
      "650 nF and 6.5 uF, firmware 3.14 of 1996-05-07, four electrodes) ";
  std::string spaced;
  while (spaced.size() < 255) spaced += words;
  spaced.resize(255);
  for (const std::string& text : {spaced, std::string(255, 'W')}) {
    ModuleSet modules = MakeFakeModules();
    auto kapmod = std::make_unique<TLongInfoKapmod>(std::make_shared<FakeWorld>());
    kapmod->Info = text;
    modules.Kapmod = std::move(kapmod);
    TModuleTestDialog dialog(modules);
    std::vector<std::string> cut;
    QString tip;
    TModalScript script;
    script.Then<TModuleTestDialog>([&](TModuleTestDialog& d) {
      auto* info = d.findChild<QLabel*>("101");
      ASSERT_NE(info, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([info] { return !info->text().isEmpty(); }));
      QApplication::processEvents();
      cut = CutTexts(d);
      tip = info->toolTip();
      EXPECT_EQ(info->text().toStdString(), text);
      EXPECT_LE(d.width(), d.screen()->availableGeometry().width());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    script.Start();
    dialog.exec();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Joined(cut), "") << text;
    EXPECT_EQ(tip.toStdString(), text);
  }
}

}  // namespace
