// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/window_journal.h"

#include <cstring>
#include <utility>

#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "files/free_space.h"
#include "ui/ansi_text.h"

namespace {

// The writer looks at the free space about once a second; so does the window for notices.
constexpr int NoticeIntervalMs = 1000;

bool SameMethod(const MethodRecord& a, const MethodRecord& b) {
  return std::memcmp(&a, &b, sizeof(MethodRecord)) == 0;
}

}  // namespace

TWindowJournal::TWindowJournal(std::filesystem::path directory, TFreeSpace& space,
                               TWindowPrompts& prompts)
    : Dir(std::move(directory)), Space(space), Prompts(prompts) {
  NoticeTimer.setInterval(NoticeIntervalMs);
  QObject::connect(&NoticeTimer, &QTimer::timeout, &NoticeTimer, [this] { ShowNotices(); });
}

TWindowJournal::~TWindowJournal() { Leave(); }

std::string TWindowJournal::NotJournalledText(const std::string& reason) {
  return "The recording is not being journalled: " + reason;
}

std::string TWindowJournal::LowSpaceText(std::uint64_t availableBytes) {
  const std::uint64_t megabytes = availableBytes / (1024 * 1024);
  return "Less than 50 MB are left on the disk of the recording journal (" +
         std::to_string(megabytes) +
         " MB free). The recording goes on; free some space so that it stays journalled.";
}

void TWindowJournal::RecordingBegun(const Experiment& experiment, bool continued) {
  if (continued && Open) {
    // The same experiment goes on: only the method's time text has grown.
    WriteMethod(experiment.Method);
    return;
  }
  // A new run: the data of the one before has been saved or let go by the save question.
  if (!continued) Remove();
  Start(experiment);
}

void TWindowJournal::PointStored(const Experiment& experiment, int index) {
  if (!Open) return;
  WriteMethod(experiment.Method);
  Open->Point(index, experiment.Data.At(index));
  ShowNotices();
}

void TWindowJournal::PointChanged(const Experiment& experiment, int index) {
  if (!Open || index < 0 || index >= experiment.Data.Count()) return;
  WriteMethod(experiment.Method);
  Open->Correction(index, experiment.Data.At(index).Capacitance);
}

void TWindowJournal::MethodChanged(const Experiment& experiment) {
  if (Open) WriteMethod(experiment.Method);
}

void TWindowJournal::MarkAdded(const Experiment& experiment, std::size_t position) {
  if (!Open || position >= experiment.Marks.size()) return;
  WriteMethod(experiment.Method);
  WriteMark(experiment.Marks[position]);
}

void TWindowJournal::Saved(const Experiment& experiment, const std::filesystem::path& file,
                           bool runGoesOn) {
  if (!Open) return;
  if (runGoesOn) {
    // The journal still holds the whole experiment: the points after this save too.
    WriteMethod(experiment.Method);
    Open->Saved(file, experiment.Data.Count());
  } else {
    Remove();
  }
}

void TWindowJournal::Discarded(const Experiment&) { Remove(); }

void TWindowJournal::Resume(TJournalClaim&& claim, const JournalContents& contents,
                            const MethodRecord& method) {
  Leave();
  JournalWriterOptions options;
  options.Space = &Space;
  Open = ResumeJournal(std::move(claim), contents, options);
  Written = contents.Method;
  WriteMethod(method);
  NoticeTimer.start();
}

void TWindowJournal::Leave() {
  NoticeTimer.stop();
  if (!Open) return;
  Open->Close();
  Open.reset();
}

void TWindowJournal::ShowNotices() {
  if (!Open) return;
  while (const std::optional<JournalNotice> notice = Open->TakeNotice()) {
    Prompts.ShowNotice(notice->What == JournalNotice::Kind::LowSpace
                           ? LowSpaceText(notice->AvailableBytes)
                           : NotJournalledText(AnsiOf(notice->Reason)));
  }
}

void TWindowJournal::Start(const Experiment& experiment) {
  if (Dir.empty()) {
    Prompts.ShowNotice(NotJournalledText("no home directory was found to keep it in"));
    return;
  }
  JournalWriterOptions options;
  options.Space = &Space;
  // The directory is made and the file created on the writer thread: nothing here waits.
  Open = StartJournal(Dir, experiment.Method, experiment.Data, options);
  Written = experiment.Method;
  // A Continue of an experiment that has marks already (one opened from its file).
  for (const EventMark& mark : experiment.Marks) WriteMark(mark);
  NoticeTimer.start();
}

void TWindowJournal::Remove() {
  NoticeTimer.stop();
  if (!Open) return;
  // A journal that could not be written has been said so already; its removal may fail
  // for the same reason (its folder gone) and need not be said again.
  const bool healthy = Open->Stats().Journalling;
  const std::string problem = Open->Remove();
  Open.reset();
  // Left behind, it would be offered at the next start although its data is saved or was
  // given up: the user should know why.
  if (healthy && !problem.empty()) {
    Prompts.ShowNotice("The recording journal could not be deleted: " + AnsiOf(problem));
  }
}

// Before every other record too: each record follows the method in force when it was made.
void TWindowJournal::WriteMethod(const MethodRecord& method) {
  if (SameMethod(method, Written)) return;
  Open->Method(method);
  Written = method;
}

void TWindowJournal::WriteMark(const EventMark& mark) {
  // The journal's mark record has no room for a kind: it keeps the user's marks, and the
  // analysis makes its own again from the points recovered.
  if (mark.Kind != EventMarkKind::User) return;
  // The journal counts the points stored when the mark was made.
  Open->EventMark(mark.Time, mark.PointIndex + 1, mark.Text);
}
