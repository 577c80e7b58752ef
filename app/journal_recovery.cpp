// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/journal_recovery.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "app/file_commands.h"
#include "app/window_journal.h"
#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "experiment/opened_experiment.h"
#include "files/settings_values.h"
#include "journal/journal_claim.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "resources/message_table.h"
#include "ui/ansi_text.h"
#include "units/axis_range.h"
#include "units/number_text.h"

namespace {

namespace fs = std::filesystem;

// Journals named one by one in a message; the rest are counted.
constexpr std::size_t MaxNamed = 10;

// The event marks of a journal as the experiment keeps them: a journal counts the points
// stored when a mark was made, the experiment names the latest of them.
std::vector<EventMark> MarksOf(const JournalContents& contents) {
  std::vector<EventMark> marks;
  for (const JournalEventMark& event : contents.Events) {
    if (event.PointIndex < 1 || event.PointIndex > contents.Data.Count()) continue;
    EventMark mark;
    mark.Time = event.Time;
    mark.PointIndex = event.PointIndex - 1;
    mark.Text = EventMarkText(event.Text);
    marks.push_back(std::move(mark));
  }
  // In the order they were made; the experiment keeps them in time order.
  std::stable_sort(marks.begin(), marks.end(), [](const EventMark& a, const EventMark& b) {
    return a.Time.Get() < b.Time.Get();
  });
  return marks;
}

std::string NameOf(const fs::path& file) { return AnsiOf(file.filename().string()); }

std::string Points(int count) { return FormatWhole(count) + (count == 1 ? " point" : " points"); }

// A recording left behind, as the question lists it.
struct TLeftRecording {
  fs::path File;
  std::string Name;     // the description's name, else the journal's file name
  std::string Started;  // "DATE TIME" of the run's start
  int Points = 0;
  std::string LastPoint;  // the last point's time in the units of its time axis; "" without

  // "NAME, started DATE TIME, N points": the recording as the messages name it.
  std::string Text() const { return Name + ", started " + Started + ", " + ::Points(Points); }
};

TLeftRecording Summary(const JournalContents& contents, const fs::path& file) {
  const MethodRecord& m = contents.Method;
  TLeftRecording left;
  left.File = file;
  left.Name = m.NameText.Get();
  if (left.Name.find_first_not_of(' ') == std::string::npos) left.Name = NameOf(file);
  // A run continued later has the times of its continuations appended.
  std::string time = m.TimeText.Get();
  time = time.substr(0, time.find(','));
  left.Started = m.DateText.Get() + " " + time;
  left.Points = contents.Data.Count();
  if (!contents.Data.Empty()) {
    // The time in the units of the recording's own time axis, as the status row shows it;
    // axis texts that do not parse leave the default axis of a new experiment.
    Experiment shown;
    shown.Method = contents.Method;
    shown.ParseAxes();
    left.LastPoint = FormatWithUnit(contents.LastPointTime(), shown.TimeAxis);
  }
  return left;
}

// A journal that cannot be read, and what became of it.
struct TUnreadable {
  fs::path File;
  std::string Reason;
  JournalSetAside Aside;
};

std::string UnreadableReason(const JournalContents& contents) {
  return AnsiOf(contents.Result.Ok() ? contents.DropReason : contents.Result.Reason);
}

// One message for all of them: which they were, why, and where they are now.
std::string SetAsideText(const std::vector<TUnreadable>& unreadable, const fs::path& directory) {
  std::string text;
  const std::size_t n = unreadable.size();
  text = n == 1 ? "A recording journal cannot be read"
                : FormatWhole(static_cast<int>(n)) + " recording journals cannot be read";
  text += ". In \"" + AnsiOf(directory.string()) + "\", ";
  text += n == 1 ? "it was" : "they were";
  text += " set aside: renamed with \"" + std::string(UnreadableJournalSuffix) +
          "\" at the end, never to be offered again, and kept as they were.";
  std::size_t named = 0;
  for (const TUnreadable& u : unreadable) {
    if (named == MaxNamed) break;
    ++named;
    text += "\n" + NameOf(u.File);
    if (u.Aside.Problem.empty()) {
      text += " is now " + NameOf(u.Aside.File);
    } else {
      text += " could not be renamed (" + AnsiOf(u.Aside.Problem) + ") and stays";
    }
    text += ": " + u.Reason + ".";
  }
  if (n > named) text += "\n... and " + FormatWhole(static_cast<int>(n - named)) + " more.";
  return text;
}

std::string DroppedText(const JournalContents& contents) {
  const int n = contents.DroppedRecords;
  return "The end of the recording journal was damaged: " + FormatWhole(n) +
         (n == 1 ? " record was" : " records were") +
         " dropped. The recording is recovered as far as it was sound, with " +
         Points(contents.Data.Count()) + ".";
}

enum Button { Recover = 0, Discard = 1, Keep = 2 };

ListChoiceRequest Question(const std::vector<TLeftRecording>& left) {
  ListChoiceRequest q;
  q.Caption = MessageCaption;
  const bool one = left.size() == 1;
  q.Text = one ? "An unsaved recording was found. Recover it, discard it, or keep it for later."
               : FormatWhole(static_cast<int>(left.size())) +
                     " unsaved recordings were found, the latest first. Select the one to "
                     "recover: the others are kept for later. Discard deletes the ones "
                     "selected.";
  q.ListName = "Unsaved recordings";
  q.Columns = {"Recording", "Started", "Points", "Last point"};
  for (const TLeftRecording& l : left) {
    q.Rows.push_back({l.Name, l.Started, FormatWhole(l.Points), l.LastPoint});
  }
  q.Buttons = {{"&Recover", ListChoiceButton::Needs::One},
               {"&Discard...", ListChoiceButton::Needs::Some},
               {one ? "&Keep for later" : "&Keep all for later", ListChoiceButton::Needs::Nothing}};
  q.DefaultButton = Recover;
  q.EscapeButton = Keep;
  q.Selected = 0;
  return q;
}

bool ConfirmDiscard(TWindowPrompts& prompts, const std::vector<const TLeftRecording*>& chosen) {
  std::string text;
  if (chosen.size() == 1) {
    text = "Discard the unsaved recording " + chosen[0]->Text() +
           "? It cannot be recovered afterwards.";
  } else {
    text = "Discard these " + FormatWhole(static_cast<int>(chosen.size())) +
           " unsaved recordings? They cannot be recovered afterwards.";
    for (std::size_t i = 0; i < chosen.size() && i < MaxNamed; ++i) {
      text += "\n" + chosen[i]->Text();
    }
    if (chosen.size() > MaxNamed) {
      text += "\n... and " + FormatWhole(static_cast<int>(chosen.size() - MaxNamed)) + " more";
    }
  }
  return prompts.AskMessage(MessageBoxRequest{MessageCaption, text, MessageIcon::Exclamation,
                                              MessageButtons::YesNo}) == MessageAnswer::Yes;
}

// Deletes the chosen journals; says once which could not be deleted. Returns the files gone.
std::vector<fs::path> DiscardAll(TWindowPrompts& prompts,
                                 const std::vector<const TLeftRecording*>& chosen) {
  std::vector<fs::path> gone;
  std::string failures;
  for (const TLeftRecording* l : chosen) {
    TJournalClaim claim(l->File);
    if (!claim.Held()) {
      if (claim.Gone()) {
        gone.push_back(l->File);
      } else {
        failures += "\n" + l->Text() + ": " + AnsiOf(claim.Problem());
      }
      continue;
    }
    if (const FileResult deleted = claim.Discard(); deleted || deleted.SystemError == ENOENT) {
      gone.push_back(l->File);
    } else {
      failures += "\n" + l->Text() + ": " + AnsiOf(deleted.Message());
    }
  }
  if (!failures.empty()) prompts.ShowText("Not discarded:" + failures);
  return gone;
}

// Recovers `left`; false (said why) when it cannot be taken or read any more.
bool RecoverOne(const TLeftRecording& left, TWindowJournal& journal, TFileCommands& files,
                TWindowPrompts& prompts) {
  TJournalClaim claim(left.File);
  JournalContents contents;
  std::string problem;
  if (!claim.Held()) {
    problem = AnsiOf(claim.Problem());
  } else {
    contents = claim.Read();
    if (!contents.Recoverable()) problem = UnreadableReason(contents);
  }
  if (!problem.empty()) {
    prompts.ShowText("The unsaved recording " + left.Text() + " cannot be recovered: " + problem +
                     ".");
    return false;
  }
  // The one recovered before, if any, goes back to its file: it is offered again next time.
  journal.Leave();
  // A damping or period the dialogs would refuse would rule the next Continue.
  MethodRecord method = contents.Method;
  const std::vector<std::string> replaced = ReplaceMethodValuesOutOfRange(method);
  files.TakeUnsavedExperiment(method, contents.Data, MarksOf(contents));
  journal.Resume(std::move(claim), contents, method);
  if (contents.DroppedRecords > 0) prompts.ShowText(DroppedText(contents));
  if (!replaced.empty()) {
    prompts.ShowText(ValuesReplacedText(
        "the recording journal \"" + AnsiOf(left.File.string()) + "\"", replaced));
  }
  return true;
}

}  // namespace

void OfferLeftJournals(TWindowJournal& journal, TFileCommands& files, TWindowPrompts& prompts) {
  const fs::path& directory = journal.Directory();
  if (directory.empty()) return;
  const JournalScan scan = ScanJournalDirectory(directory);
  if (!scan.Problem.empty()) {
    // Reading follows the rule of writing: what is in a folder refused is not offered.
    if (scan.Waiting > 0) {
      prompts.ShowText(FormatWhole(scan.Waiting) +
                       (scan.Waiting == 1 ? " recording journal is" : " recording journals are") +
                       " not offered: " + AnsiOf(scan.Problem) + ".");
    }
    return;
  }

  std::vector<TLeftRecording> left;
  std::vector<TUnreadable> unreadable;
  for (const fs::path& file : scan.Free) {
    TJournalClaim claim(file);
    if (!claim.Held()) {
      // Taken by another copy of the program meanwhile, or gone: not to be offered.
      if (claim.HeldElsewhere() || claim.Gone()) continue;
      unreadable.push_back({file, AnsiOf(claim.Problem()), SetJournalAside(file)});
      continue;
    }
    const JournalContents contents = claim.Read();
    if (contents.Recoverable()) {
      left.push_back(Summary(contents, file));
    } else if (contents.Result.Ok() && contents.DroppedRecords == 0) {
      // A header alone: the program ended while making it; it holds nothing.
      claim.Discard();
    } else {
      // Renamed while it is still held, so that no other copy takes it meanwhile.
      unreadable.push_back({file, UnreadableReason(contents), SetJournalAside(file)});
    }
  }
  if (!unreadable.empty()) prompts.ShowText(SetAsideText(unreadable, directory));

  // The latest first: the recording that just broke off is the one most often wanted.
  std::reverse(left.begin(), left.end());
  while (!left.empty()) {
    const ListChoiceAnswer answer = prompts.AskListChoice(Question(left));
    if (answer.Button == Recover && answer.Rows.size() == 1) {
      const auto row = static_cast<std::size_t>(answer.Rows[0]);
      if (row >= left.size()) continue;
      if (RecoverOne(left[row], journal, files, prompts)) return;
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(row));
    } else if (answer.Button == Discard && !answer.Rows.empty()) {
      std::vector<const TLeftRecording*> chosen;
      for (int row : answer.Rows) {
        if (row >= 0 && static_cast<std::size_t>(row) < left.size()) {
          chosen.push_back(&left[static_cast<std::size_t>(row)]);
        }
      }
      if (chosen.empty() || !ConfirmDiscard(prompts, chosen)) continue;
      const std::vector<fs::path> gone = DiscardAll(prompts, chosen);
      std::erase_if(left, [&gone](const TLeftRecording& l) {
        return std::find(gone.begin(), gone.end(), l.File) != gone.end();
      });
    } else {
      return;  // kept for later
    }
  }
}
