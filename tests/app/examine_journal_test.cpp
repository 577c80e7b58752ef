// What the mouse changes in a recording reaches its journal, so that a recovery gives the
// experiment as the user left it: a Shift-click correction and its undo (Ctrl+Z), and a zoom,
// which changes the method's axis texts, and its undo by a double click.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/window_journal.h"
#include "examine_window.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "records/record_bytes.h"

namespace {

namespace fs = std::filesystem;

class ExamineJournalTest : public ExamineWindowTest {
 protected:
  // The one journal of the recording, once its writer has written all it was given; an
  // empty one (no method) when there is none or several.
  JournalContents Journal() {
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
      JournalContents none;
      return none;
    }
    return ReadJournalFile(files[0]);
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

}  // namespace
