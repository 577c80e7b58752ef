// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// What the mouse changes in a recording reaches its journal, so that a recovery gives the
// experiment as the user left it: a Shift-click correction and its undo (Ctrl+Z), and a zoom,
// which changes the method's axis texts, and its undo by a double click. And the journal's
// records, one by one, of a session that changes the method in every way the commands,
// the dialogs and the mouse do.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/ui/description_dialog.h"
#include "acquisition/ui/measuring_parameters_dialog.h"
#include "app/window_journal.h"
#include "examine_window.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "records/real6.h"
#include "records/record_bytes.h"
#include "resources/command_ids.h"
#include "tests/ui/scripted_prompts.h"

namespace {

namespace fs = std::filesystem;

class ExamineJournalTest : public ExamineWindowTest {
 protected:
  // The one journal of the recording, once its writer has written all it was given; an
  // empty path when there is none or several.
  fs::path JournalFile() {
    if (const TJournalWriter* writer = Access::Journal(*Window).Writer()) {
      for (int i = 0; i < 10000; ++i) {
        const JournalWriterStats stats = writer->Stats();
        if (stats.WrittenBytes >= stats.HandedBytes) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(JournalDir)) {
      if (IsJournalFileName(entry.path().filename().string())) files.push_back(entry.path());
    }
    if (files.size() != 1) {
      ADD_FAILURE() << files.size() << " journals instead of one";
      return {};
    }
    return files[0];
  }
  // What a recovery would read from it: an empty journal (no method) when there is none.
  JournalContents Journal() {
    const fs::path file = JournalFile();
    if (file.empty()) {
      JournalContents none;
      return none;
    }
    return ReadJournalFile(file);
  }
  std::string JournalBytes() {
    std::ifstream in(JournalFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ExamineJournalTest, CorrectionsAndZoomsReachTheJournal) {
  Open();
  Record(8);
  Key(Qt::Key_S);
  const Real6 before = Exp().Data.At(3).Capacitance;

  Click(PointAt(3));
  Click({PointAt(3).x(), RowOf(3500.0)}, Qt::ShiftModifier);
  ASSERT_NE(Exp().Data.At(3).Capacitance.Get(), before.Get());
  JournalContents journal = Journal();
  EXPECT_EQ(journal.Corrections, 1);
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());

  KeyWith(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(Exp().Data.At(3).Capacitance.Get(), before.Get());
  journal = Journal();
  EXPECT_EQ(journal.Corrections, 2);
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());

  // A zoom writes the method with its new axis texts; the double click takes them back.
  const MethodRecord unzoomed = Exp().Method;
  Band({Plot().Left + 100, Plot().Top + 100}, {{Plot().Left + 300, Plot().Top + 300}});
  ASSERT_NE(RecordBytes(Exp().Method), RecordBytes(unzoomed));
  EXPECT_EQ(RecordBytes(Journal().Method), RecordBytes(Exp().Method));
  DoubleClick({Plot().Left + 200, Plot().Top + 200});
  ASSERT_EQ(RecordBytes(Exp().Method), RecordBytes(unzoomed));
  EXPECT_EQ(RecordBytes(Journal().Method), RecordBytes(unzoomed));
}

// ---- The journal's records in the order of the session

// The scripted prompts, with the ticks going on while a message box is open, as they do
// behind a real one.
class TTickingPrompts : public TScriptedPrompts {
 public:
  MessageAnswer AskMessage(QWidget* owner, const MessageBoxRequest& request) override {
    if (WhileOpen) WhileOpen();
    return TScriptedPrompts::AskMessage(owner, request);
  }
  std::function<void()> WhileOpen;
};

// A dialog of one or two fields (101, 102) filled in and confirmed; the second stays as
// it is when `second` is empty.
TScriptedPrompts::DialogScript Fields(std::string first, std::string second = "") {
  return [first, second](QDialog& d) {
    auto* one = d.findChild<QLineEdit*>("101");
    auto* two = d.findChild<QLineEdit*>("102");
    auto* ok = d.findChild<QPushButton*>("1");
    ASSERT_TRUE(one && ok);
    one->setText(QString::fromStdString(first));
    if (two && !second.empty()) two->setText(QString::fromStdString(second));
    QTest::mouseClick(ok, Qt::LeftButton);
  };
}

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<std::uint8_t>(b[at + k]);
  return v;
}

double Real6At(const std::string& b, std::size_t at) {
  Real6 r;
  std::memcpy(&r, b.data() + at, sizeof r);
  return r.Get();
}

// The records of a journal file after its header, one line each; a run of points with
// consecutive indexes is one line. A method shows what the session changes in it.
std::vector<std::string> RecordLines(const std::string& bytes) {
  constexpr std::size_t HeaderSize = 64;
  std::vector<std::string> lines;
  int runFirst = -1;
  int runLast = -1;
  const auto endRun = [&] {
    if (runFirst < 0) return;
    lines.push_back("points " + std::to_string(runFirst) + ".." + std::to_string(runLast));
    runFirst = -1;
  };
  for (std::size_t at = HeaderSize; at + 6 <= bytes.size();) {
    const std::uint32_t length = U32(bytes, at);
    const int type =
        static_cast<std::uint8_t>(bytes[at + 4]) | static_cast<std::uint8_t>(bytes[at + 5]) << 8;
    const std::string payload = bytes.substr(at + 6, length);
    at += 6 + length + 4;
    if (type == 2) {
      const int index = static_cast<int>(U32(payload, 0));
      if (runFirst >= 0 && index == runLast + 1) {
        runLast = index;
      } else {
        endRun();
        runFirst = runLast = index;
      }
      continue;
    }
    endRun();
    std::ostringstream line;
    if (type == 1) {
      MethodRecord m;
      const auto* p = reinterpret_cast<const std::uint8_t*>(payload.data());
      EXPECT_TRUE(RecordFromBytes(std::span(p, payload.size()), m));
      line << "method " << m.NameText.Get() << " | " << m.TimeText.Get() << " | "
           << m.TimeMinText().Get() << ".." << m.TimeMaxText().Get() << " | "
           << m.CapMinText().Get() << ".." << m.CapMaxText().Get() << " | " << m.Damping.Get()
           << " % | " << m.Period.Get() << " s";
    } else if (type == 3) {
      line << "correction " << U32(payload, 0) << " to " << Real6At(payload, 4);
    } else if (type == 4) {
      line << "saved " << U32(payload, 0);
    } else if (type == 5) {
      line << "mark " << U32(payload, 6) << " " << payload.substr(10).c_str();
    } else {
      line << "type " << type;
    }
    lines.push_back(line.str());
  }
  endRun();
  return lines;
}

// A session that changes the method in every way there is, with points recorded between
// the changes and during the dialogs and boxes: the journal holds each change once, in the
// order made, every point after the method it was recorded under, and each step of a
// double click (the strip's dialog, then the zoom undone) as a change of its own.
TEST_F(ExamineJournalTest, RecordsFollowTheSessionChangeByChange) {
  TTickingPrompts prompts;
  Open(&prompts);
  Record(5);
  // The description, with two ticks while its dialog is open.
  prompts.DialogScripts.push_back([this](QDialog& d) {
    FireTimers(2);
    auto& dialog = dynamic_cast<TDescriptionDialog&>(d);
    dialog.Edit(103).setText("Bilayer 9");
    QTest::mouseClick(&dialog.Button(1), Qt::LeftButton);
  });
  Command(CmDescription);
  // The measuring parameters: the damping taken, the period refused in a box, behind which
  // two ticks go on.
  prompts.DialogScripts.push_back([](QDialog& d) {
    auto& dialog = dynamic_cast<TMeasuringParametersDialog&>(d);
    dialog.Edit(105).setText("35");
    dialog.Edit(106).setText("0");
    QTest::mouseClick(&dialog.Button(1), Qt::LeftButton);
  });
  prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  prompts.WhileOpen = [this] { FireTimers(2); };
  Command(CmMeasurement);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  prompts.WhileOpen = nullptr;
  // The axes one after the other, then the damping and the period with a tick after each;
  // a cancelled axis dialog changes nothing.
  prompts.DialogScripts.push_back(Fields("0", "60 s"));
  Command(CmXAxis);
  prompts.DialogScripts.push_back(Fields("0", "6 nF"));
  Command(CmYAxis);
  prompts.DialogScripts.push_back(Fields("25"));
  Command(CmDamping);
  FireTimers(1);
  prompts.DialogScripts.push_back(Fields("0.2"));
  Command(CmPeriod);
  FireTimers(1);
  prompts.DialogScripts.push_back([](QDialog&) {});
  Command(CmXAxis);
  Key(Qt::Key_S);

  // Two corrections and the undo of the latest.
  Click(PointAt(3));
  Click({PointAt(3).x(), RowOf(3500.0)}, Qt::ShiftModifier);
  Click(PointAt(5));
  Click({PointAt(5).x(), RowOf(2500.0)}, Qt::ShiftModifier);
  KeyWith(Qt::Key_Z, Qt::ControlModifier);
  // A zoom undone by a double click in the plot; a zoom undone by a double click on the
  // time strip after its dialog; the capacitance strip's dialog with no zoom to undo.
  const QPoint bandFrom(Plot().Left + 100, Plot().Top + 100);
  const QPoint bandTo(Plot().Left + 300, Plot().Top + 300);
  Band(bandFrom, {bandTo});
  DoubleClick({Plot().Left + 200, Plot().Top + 200});
  Band(bandFrom, {bandTo});
  prompts.DialogScripts.push_back(Fields("0", "50 s"));
  DoubleClick({Plot().Left + 335, Plot().Bottom + 10});
  prompts.DialogScripts.push_back(Fields("1", "5 nF"));
  DoubleClick({Plot().Left - 35, Plot().Top + 230});
  // The method stored under a name (no change), the damping changed, the stored method
  // chosen again.
  prompts.DialogScripts.push_back(Fields("A"));
  Command(CmInsertMethod);
  prompts.DialogScripts.push_back(Fields("50"));
  Command(CmDamping);
  Command(CmMethodLast);
  // Continued; a save and an event mark while it records.
  Key(Qt::Key_C);
  FireTimers(2);
  prompts.FileAnswers.push_back(FileDialogAnswer{Dir / "session.frm", 1});
  Command(CmSaveAs);
  QTest::keyClick(Window.get(), Qt::Key_E);
  QTest::keyClicks(QApplication::focusWidget(), "stirred");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(Exp().Marks.size(), 1u);
  FireTimers(1);
  Key(Qt::Key_S);

  const std::string header = "Bilayer 9 | 9:30:02 | ";
  const std::vector<std::string> expected = {
      "method  | 9:30:02 | 0..100 s | 0..5 nF | 20 % | 0.1 s",
      "points 0..6",  // two of them while the description's dialog was open
      "method " + header + "0..100 s | 0..5 nF | 20 % | 0.1 s",
      "method " + header + "0..100 s | 0..5 nF | 35 % | 0.1 s",
      "points 7..8",  // behind the box
      "method " + header + "0..60 s | 0..5 nF | 35 % | 0.1 s",
      "method " + header + "0..60 s | 0..6 nF | 35 % | 0.1 s",
      "method " + header + "0..60 s | 0..6 nF | 25 % | 0.1 s",
      "points 9..9",
      "method " + header + "0..60 s | 0..6 nF | 25 % | 0.2 s",
      "points 10..10",
      "correction 3 to 3504",
      "correction 5 to 2496",
      "correction 5 to 1097.32",  // undone
      "method " + header + "7.50..22.50 s | 2.400..4.800 nF | 25 % | 0.2 s",
      "method " + header + "0..60 s | 0..6 nF | 25 % | 0.2 s",
      "method " + header + "7.50..22.50 s | 2.400..4.800 nF | 25 % | 0.2 s",
      "method " + header + "0..50 s | 2.400..4.800 nF | 25 % | 0.2 s",  // the strip's dialog
      "method " + header + "0..60 s | 0..6 nF | 25 % | 0.2 s",          // the zoom undone
      "method " + header + "0..60 s | 1..5 nF | 25 % | 0.2 s",
      "method " + header + "0..60 s | 1..5 nF | 50 % | 0.2 s",
      "method " + header + "0..60 s | 1..5 nF | 25 % | 0.2 s",  // the stored one chosen
      "method Bilayer 9 | 9:30:02, 9:30:03 | 0..60 s | 1..5 nF | 25 % | 0.2 s",
      "points 11..12",
      "saved 13",
      "mark 13 stirred",
      "points 13..13",
  };
  EXPECT_EQ(RecordLines(JournalBytes()), expected);
  EXPECT_EQ(Journal().DroppedRecords, 0);
}

}  // namespace
