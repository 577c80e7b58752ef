// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// TWindowJournal: the window's recording journal. It is the experiment's observer
// (experiment/experiment_observer.h) and keeps, from Run or Continue until the data is
// saved while stopped or deliberately discarded, one journal (journal/) of everything the
// experiment in memory holds that no file does: the method at the start and after each
// change, every stored point, every correction, each event mark, each save made during the
// recording.
//
// A new run removes the journal of the data before it (the save question has let that
// data go); a save while the run is stopped removes it; a save while recording or paused
// writes a "saved" record and the journal goes on; the data discarded (the save question's
// No, New, Open, closing the window) removes it. Whatever else ends the program leaves
// the journal behind, for the next start to offer (journal_recovery.h).
//
// The window tells MethodChanged after every command and mouse message, whether the method
// changed or not; the journal writes the method only when it differs from the one written
// last, and compares it before each other record it writes too, so that every point,
// correction, mark and save follows the method in force when it was made (a command whose
// message boxes let the ticks go on has its method written before the points meanwhile).
//
// Threading: the UI thread only. PointStored, on every tick, hands the record to the
// writer thread and returns (well under a microsecond, plus the wake-up of a sleeping
// writer): it never waits for the disk. Only the removal of a journal waits (for its
// deletion), and it runs in a command (a save, New, Open, closing, Run), never in the tick.
//
// Faults never stop a recording: a journal that cannot be written, and a file system with
// less than 50 MB left, are shown once each in a notice that does not block (the window's
// prompts), and the recording goes on.

#include <QTimer>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "experiment/experiment_observer.h"
#include "journal/journal_writer.h"
#include "records/event_mark.h"
#include "records/method_record.h"

class TFreeSpace;
class TWindowPrompts;

class TWindowJournal final : public TExperimentObserver {
 public:
  // `directory`: where journals are made (JournalDirectory() in the program, a temporary
  // directory in tests); empty: recordings are not journalled, and each recording says so
  // in a notice. `space` is asked, on the writer thread, about the journal's file system.
  // `prompts` shows the notices. All must outlive this.
  TWindowJournal(std::filesystem::path directory, TFreeSpace& space, TWindowPrompts& prompts);
  // A journal still open is closed and left behind: the program ends without the data
  // having been saved or discarded (a window destroyed without closing).
  ~TWindowJournal() override;
  TWindowJournal(const TWindowJournal&) = delete;
  TWindowJournal& operator=(const TWindowJournal&) = delete;

  // TExperimentObserver.
  void RecordingBegun(const Experiment& experiment, bool continued) override;
  void PointStored(const Experiment& experiment, int index) override;
  void PointChanged(const Experiment& experiment, int index) override;
  void MethodChanged(const Experiment& experiment) override;
  void MarkAdded(const Experiment& experiment, std::size_t position) override;
  void Saved(const Experiment& experiment, const std::filesystem::path& file,
             bool runGoesOn) override;
  void Discarded(const Experiment& experiment) override;

  // Goes on with a journal recovered at start-up (`claim` holds it, `contents` is what it
  // was read as), so that the recovered experiment stays journalled until it is saved or
  // discarded. `method` is the method the experiment goes on with: written at once when it
  // is not the journal's latest (its values out of range were replaced). A journal open
  // before is closed and left behind.
  void Resume(TJournalClaim&& claim, const JournalContents& contents, const MethodRecord& method);
  // Closes the open journal, if any, and leaves it behind for a later start.
  void Leave();

  // Shows the notices the writer has given since the last look. Cheap when there are none
  // (one atomic load): the tick looks on every point, a timer once a second.
  void ShowNotices();

  const std::filesystem::path& Directory() const { return Dir; }
  // The open journal's writer, or nullptr when none is open. For tests and measurements.
  TJournalWriter* Writer() const { return Open.get(); }

  // The texts of the notices.
  static std::string NotJournalledText(const std::string& reason);
  static std::string LowSpaceText(std::uint64_t availableBytes);

 private:
  void Start(const Experiment& experiment);
  void Remove();
  // Writes `method` unless it is the one written last.
  void WriteMethod(const MethodRecord& method);
  void WriteMark(const EventMark& mark);

  std::filesystem::path Dir;
  TFreeSpace& Space;
  TWindowPrompts& Prompts;
  std::unique_ptr<TJournalWriter> Open;
  MethodRecord Written{};  // the method last handed to the journal
  QTimer NoticeTimer;      // looks for notices while a journal is open
};
