#include "app/journal_recovery.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/ansi_text.h"
#include "app/file_commands.h"
#include "app/window_journal.h"
#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "files/settings_values.h"
#include "journal/journal_claim.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "resources/message_table.h"
#include "units/axis_range.h"
#include "units/number_text.h"

namespace {

namespace fs = std::filesystem;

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

enum Choice { Recover = 0, Keep = 1, Discard = 2 };

std::string AnsiOf(const std::string& native) {
  return ToAnsi(QFile::decodeName(QByteArray::fromStdString(native)));
}

std::string Points(int count) { return FormatWhole(count) + (count == 1 ? " point" : " points"); }

// "NAME, started DATE TIME, N points": the recording as the questions name it.
std::string Recording(const JournalContents& contents, const fs::path& file) {
  const MethodRecord& m = contents.Method;
  std::string name = m.NameText.Get();
  if (name.find_first_not_of(' ') == std::string::npos) name = AnsiOf(file.filename().string());
  // A run continued later has the times of its continuations appended.
  std::string time = m.TimeText.Get();
  time = time.substr(0, time.find(','));
  return name + ", started " + m.DateText.Get() + " " + time + ", " + Points(contents.Data.Count());
}

std::string QuestionText(const JournalContents& contents, const fs::path& file) {
  std::string text = "An unsaved recording was found: " + Recording(contents, file);
  if (!contents.Data.Empty()) {
    // The time in the units of the recording's own time axis, as the status row shows it.
    Experiment shown;
    shown.Method = DefaultMethodRecord();
    shown.ParseAxes();
    shown.Method = contents.Method;
    shown.ParseAxes();
    text += ", last point at " + FormatWithUnit(contents.LastPointTime(), shown.TimeAxis);
  }
  return text + ". Recover it?";
}

std::string DroppedText(const JournalContents& contents) {
  const int n = contents.DroppedRecords;
  return "The end of the recording journal was damaged: " + FormatWhole(n) +
         (n == 1 ? " record was" : " records were") +
         " dropped. The recording is recovered as far as it was sound, with " +
         Points(contents.Data.Count()) + ".";
}

bool ConfirmDiscard(TWindowPrompts& prompts, const JournalContents& contents,
                    const fs::path& file) {
  const std::string text = "Discard the unsaved recording " + Recording(contents, file) +
                           "? It cannot be recovered afterwards.";
  return prompts.AskMessage(MessageBoxRequest{MessageCaption, text, MessageIcon::Exclamation,
                                              MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void Offer(const fs::path& file, TWindowJournal& journal, TFileCommands& files,
           TWindowPrompts& prompts) {
  TJournalClaim claim(file);
  // Another program took it meanwhile, or it went: nothing to offer.
  if (!claim.Held()) return;
  const JournalContents contents = claim.Read();
  if (!contents.Recoverable()) {
    // A header alone: the program ended while making it; it holds nothing.
    if (contents.Result.Ok() && contents.DroppedRecords == 0) {
      claim.Discard();
      return;
    }
    prompts.ShowText(
        "The recording journal \"" + AnsiOf(file.string()) +
        "\" cannot be recovered and is left in place: " +
        AnsiOf(contents.Result.Ok() ? contents.DropReason : contents.Result.Message()) + ".");
    return;
  }
  ChoiceRequest question;
  question.Caption = MessageCaption;
  question.Text = QuestionText(contents, file);
  question.Icon = MessageIcon::Question;
  question.Buttons = {"&Recover", "&Keep for later", "&Discard"};
  question.DefaultButton = Recover;
  question.EscapeButton = Keep;
  switch (prompts.AskChoice(question)) {
    case Recover: {
      // The one recovered before goes back to its file: it is offered again next time.
      journal.Leave();
      // A damping or period the dialogs would refuse would rule the next Continue.
      MethodRecord method = contents.Method;
      const std::vector<std::string> replaced = ReplaceMethodValuesOutOfRange(method);
      files.TakeUnsavedExperiment(method, contents.Data, MarksOf(contents));
      journal.Resume(std::move(claim), contents, method);
      if (contents.DroppedRecords > 0) prompts.ShowText(DroppedText(contents));
      if (!replaced.empty()) {
        prompts.ShowText(ValuesReplacedText(
            "the recording journal \"" + AnsiOf(file.string()) + "\"", replaced));
      }
      return;
    }
    case Discard:
      if (!ConfirmDiscard(prompts, contents, file)) return;
      if (const FileResult deleted = claim.Discard(); !deleted) {
        prompts.ShowText(AnsiOf(deleted.Message()));
      }
      return;
    default:
      return;  // kept for later: the claim lets it go
  }
}

}  // namespace

void OfferLeftJournals(TWindowJournal& journal, TFileCommands& files, TWindowPrompts& prompts) {
  if (journal.Directory().empty()) return;
  for (const fs::path& file : ListFreeJournals(journal.Directory())) {
    Offer(file, journal, files, prompts);
  }
}
