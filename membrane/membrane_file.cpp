// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "files/experiment_file.h"
#include "files/sidecar_text.h"
#include "files/utf8_text.h"
#include "units/number_text.h"

namespace {

// Turns the membrane parameters, automatic marks and dismissed kinds of an experiment into
// tab-separated text and back, and saves that text beside the experiment. Reading passes the bytes
// through the size, format and owner checks, then hands the remaining lines to a reader that stops
// at the first one it cannot take. A refusal anywhere leaves default contents and a reason, so
// callers do not get half a file. Saving builds the text first, writes the experiment with its
// user marks, and writes the membrane text last. The field names and kind names below serve writer
// and reader alike, which keeps the two in step.
constexpr std::string_view OwnerField = "file";

// These names are the file format itself: changing one makes the reader refuse files already
// saved, and the per-user defaults, which use the same five parameter lines.
constexpr std::string_view ApertureField = "aperture";
constexpr std::string_view PermittivityField = "permittivity";
constexpr std::string_view WindowField = "plateau window";
constexpr std::string_view LimitField = "plateau limit";
constexpr std::string_view DropField = "rupture drop";
constexpr std::string_view MarkField = "mark";
constexpr std::string_view DismissedField = "dismissed";

// User is left out, so a user mark neither gets into the text nor is accepted from it. The order
// matters too: it settles marks of equal time and the order of the dismissed lines.
constexpr std::array<EventMarkKind, 3> AutomaticKinds = {
    EventMarkKind::Formed, EventMarkKind::Plateau, EventMarkKind::Rupture};

std::string_view KindName(EventMarkKind kind) {
  switch (kind) {
    case EventMarkKind::Formed:
      return "formed";
    case EventMarkKind::Plateau:
      return "plateau";
    case EventMarkKind::Rupture:
      return "rupture";
    case EventMarkKind::User:
      break;
  }
  return "user";
}

// Compares with the names KindName writes, so the two cannot drift apart. "user" gives nothing,
// since that kind is not among those searched.
std::optional<EventMarkKind> ReadKind(std::string_view text) {
  for (const EventMarkKind kind : AutomaticKinds) {
    if (text == KindName(kind)) return kind;
  }
  return std::nullopt;
}

// Cuts at each tab and keeps empty fields: "mark" gives one field, "mark\t" two, the second empty.
// There is thus at least one field even for an empty line, and f[0] may be read unchecked. The
// views point into the buffer of `line`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Reads the parameter, mark and dismissed lines of one file. Its methods return the reason for a
// refusal, and nothing when the line was accepted. What has been seen is not reset between calls,
// so each file needs a new reader; the points given to the constructor are kept by reference and
// must outlive it.
class TMembraneReader {
 public:
  explicit TMembraneReader(const DataCollection& data) : Data(data) {}

  // Reads the lines after the owner's; the reason of the first line refused.
  std::optional<std::string> Read(std::string_view rest, int firstNumber) {
    Number = firstNumber;
    for (; !rest.empty(); ++Number) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      // A last line without LF needs its own case: npos + 1 wraps to 0, and the same line would be
      // read again.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      if (std::optional<std::string> problem = ReadLine(line)) {
        return "line " + std::to_string(Number) + ": " + *problem;
      }
    }
    // The loop variable has to be a reference into Seen: its address less the start of the array
    // is the parameter's number, from which the message takes the name.
    for (const bool& seen : Seen) {
      if (!seen) return "the " + std::string(FieldOf(&seen - Seen.data())) + " is missing";
    }
    // Mark lines may stand in any order in the file, while the contents promise time order. Marks
    // of equal time keep the order of their lines.
    std::stable_sort(
        Contents.Marks.begin(), Contents.Marks.end(),
        [](const EventMark& a, const EventMark& b) { return a.Time.Get() < b.Time.Get(); });
    return std::nullopt;
  }

  MembraneFileContents Contents;

 private:
  // The five parameter lines, in this order.
  enum Parameter { Aperture, Permittivity, Window, Limit, Drop, ParameterCount };
  // The names follow the order of the enum Parameter, and a new parameter needs its name at the
  // same place. They are wording for messages, not the file's field names: "relative permittivity"
  // here is "permittivity" in the file.
  static std::string_view FieldOf(std::ptrdiff_t parameter) {
    static constexpr std::string_view Names[] = {"aperture", "relative permittivity",
                                                 "plateau window", "plateau limit", "rupture drop"};
    return Names[parameter];
  }

  // The first field must match a known name exactly, case and spaces included; any other line
  // refuses the file instead of being skipped.
  std::optional<std::string> ReadLine(std::string_view line) {
    if (!IsUtf8(line)) return "the line is not UTF-8 text";
    const std::vector<std::string_view> f = Fields(line);
    const std::string_view field = f[0];
    if (field == ApertureField) return ReadAperture(f);
    if (field == PermittivityField) {
      return ReadValue(f, Permittivity, MembraneField::Permittivity,
                       Contents.Parameters.Permittivity);
    }
    if (field == WindowField) {
      return ReadValue(f, Window, MembraneField::PlateauWindow,
                       Contents.Parameters.Detection.PlateauWindowSeconds);
    }
    if (field == LimitField) {
      return ReadValue(f, Limit, MembraneField::PlateauLimit,
                       Contents.Parameters.Detection.PlateauLimitPercentPerMinute);
    }
    if (field == DropField) {
      return ReadValue(f, Drop, MembraneField::RuptureDrop,
                       Contents.Parameters.Detection.RuptureDropPercent);
    }
    if (field == MarkField) return ReadMark(f, line);
    if (field == DismissedField) return ReadDismissed(f);
    return std::string("it is no line of a membrane file");
  }

  // The parameter counts as seen before its value is checked. That does no harm, as a bad value
  // ends the reading anyway.
  std::optional<std::string> Once(Parameter parameter) {
    if (Seen[parameter]) return "the " + std::string(FieldOf(parameter)) + " is given twice";
    Seen[parameter] = true;
    return std::nullopt;
  }

  static std::optional<std::string> OutOfRange(MembraneField field) {
    const MembraneFieldRange& range = RangeOf(field);
    std::string text = "the " + std::string(range.Name) + " is not a number from " +
                       FormatShortest(range.Min) + " to " + FormatShortest(range.Max);
    if (!range.Unit.empty()) text += " " + std::string(range.Unit);
    return text;
  }

  // The number of field `field` in `text`, within its range.
  static std::optional<double> ValueOf(std::string_view text, MembraneField field) {
    // Text that is no number and a number outside the range both give nothing, so one message,
    // which states the range, covers both.
    const std::optional<double> value = ReadNumber(text);
    if (!value || MembraneFieldProblem(field, *value)) return std::nullopt;
    return value;
  }

  std::optional<std::string> ReadValue(const std::vector<std::string_view>& f, Parameter parameter,
                                       MembraneField field, double& into) {
    if (std::optional<std::string> twice = Once(parameter)) return twice;
    // A missing value or a surplus field is reported like a bad number. `into` is assigned only
    // after the checks have passed.
    const std::optional<double> value = f.size() == 2 ? ValueOf(f[1], field) : std::nullopt;
    if (!value) return OutOfRange(field);
    into = *value;
    return std::nullopt;
  }

  std::optional<std::string> ReadAperture(const std::vector<std::string_view>& f) {
    if (std::optional<std::string> twice = Once(Aperture)) return twice;
    // "unknown" stands alone, without a value: a third field after it falls through to the refusal
    // below.
    if (f.size() == 2 && f[1] == "unknown") {
      Contents.Parameters.Aperture = {};
      return std::nullopt;
    }
    const bool diameter = f.size() == 3 && f[1] == "diameter";
    const bool area = f.size() == 3 && f[1] == "area";
    if (!diameter && !area) {
      return std::string("the aperture is not a diameter, an area or unknown");
    }
    // The same number is judged by a different range, and kept differently, depending on whether
    // it is a diameter or an area.
    const MembraneField field =
        diameter ? MembraneField::ApertureDiameter : MembraneField::ApertureArea;
    const std::optional<double> value = ValueOf(f[2], field);
    if (!value) return OutOfRange(field);
    Contents.Parameters.Aperture =
        diameter ? MembraneAperture::Diameter(*value) : MembraneAperture::Area(*value);
    return std::nullopt;
  }

  // A kind no other line has named.
  std::optional<std::string> NewKind(std::string_view text, EventMarkKind& kind) {
    const std::optional<EventMarkKind> read = ReadKind(text);
    if (!read) return std::string("the kind is not formed, plateau or rupture");
    kind = *read;
    // Mark and dismissed lines share these flags, which is how a kind both marked and dismissed is
    // refused, whichever line comes first. The kind's value is the index, so KindUsed must have a
    // place for each EventMarkKind.
    bool& used = KindUsed[static_cast<std::size_t>(kind)];
    if (used) return "the kind " + std::string(KindName(kind)) + " is given twice";
    used = true;
    return std::nullopt;
  }

  std::optional<std::string> ReadMark(const std::vector<std::string_view>& f,
                                      std::string_view line) {
    // More than five fields pass here, because tabs in the text split it further; the text is put
    // together again below.
    if (f.size() < 5) {
      return std::string("the mark is not a kind, a time, a point index and a text");
    }
    EventMarkKind kind{};
    if (std::optional<std::string> problem = NewKind(f[1], kind)) return problem;
    const std::optional<double> time = ReadSeconds(f[2]);
    if (!time) return std::string("the time is not a number of seconds (at most 10^9)");
    const std::optional<int> index = ReadIndex(f[3]);
    if (!index) return std::string("the point index is not a whole number");
    // Time and index are checked together against the experiment's points, so a mark that does not
    // fit them is refused before it is stored.
    if (std::optional<std::string> problem = MarkPlaceProblem(*time, *index, Data)) return problem;
    // The text is the rest of the line, tabs included (a mark's text holds none).
    const std::size_t textAt = static_cast<std::size_t>(f[4].data() - line.data());
    bool beyondLatin1 = false;
    const std::optional<std::string> text = Latin1OfUtf8(line.substr(textAt), beyondLatin1);
    // The text must come through EventMarkText unchanged. Text that would be altered there is
    // refused, not quietly corrected.
    if (!text || beyondLatin1 || *text != EventMarkText(*text)) {
      return std::string("the text is not a mark's text");
    }
    EventMark mark;
    mark.Time = WriteReal6(*time);
    mark.PointIndex = *index;
    mark.Text = *text;
    mark.Kind = kind;
    Contents.Marks.push_back(std::move(mark));
    return std::nullopt;
  }

  std::optional<std::string> ReadDismissed(const std::vector<std::string_view>& f) {
    if (f.size() != 2) return std::string("the dismissed kind is not formed, plateau or rupture");
    EventMarkKind kind{};
    if (std::optional<std::string> problem = NewKind(f[1], kind)) return problem;
    Contents.Dismissed.Add(kind);
    return std::nullopt;
  }

  const DataCollection& Data;
  int Number = 0;
  std::array<bool, ParameterCount> Seen{};
  std::array<bool, 4> KindUsed{};  // by EventMarkKind
};

// The version a first line names ("Kestrom membrane, version 1": 1); nothing for any other.
std::optional<int> FormatVersion(std::string_view line) {
  const std::string prefix = std::string(MembraneFormatName) + ", version ";
  if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view number = line.substr(prefix.size());
  // At most six digits keep the value within 999999, so the sum below cannot overflow an int. A
  // leading zero is refused, which rules out both "0" and "01".
  if (number.empty() || number.size() > 6 || number[0] == '0') return std::nullopt;
  int value = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Looks at the name itself without following a symbolic link, so a link whose target is gone still
// counts as being there.
bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::symlink_status(file, ec).type() !=
             std::filesystem::file_type::not_found &&
         !ec;
}

}  // namespace

std::filesystem::path MembraneFileFor(const std::filesystem::path& experimentFile) {
  std::filesystem::path membrane = experimentFile;
  membrane.replace_extension(".membrane");
  // The extension was already .membrane, so replacing it changed nothing, and the membrane file
  // would have overwritten the experiment: "run1.membrane" becomes "run1.membrane.membrane".
  if (membrane == experimentFile) membrane += ".membrane";
  return membrane;
}

// The format and owner must stay exactly the first two lines, with the parameters right after
// them: the per-user defaults are made by cutting those two lines off this text. A kind must not
// be both marked and dismissed in `contents`, or the reader will refuse the result.
std::string MembraneFileText(const MembraneFileContents& contents, const EventMarksOwner& owner) {
  std::string out(MembraneFirstLine);
  out += '\n';
  out += OwnerLineText(OwnerField, owner.Identity, owner.Name);
  out += '\n';
  const MembraneParameters& p = contents.Parameters;
  out += ApertureField;
  switch (p.Aperture.How) {
    case MembraneAperture::Given::Diameter:
      out += "\tdiameter\t" + FormatShortest(p.Aperture.Value);
      break;
    case MembraneAperture::Given::Area:
      out += "\tarea\t" + FormatShortest(p.Aperture.Value);
      break;
    case MembraneAperture::Given::Unknown:
      out += "\tunknown";
      break;
  }
  out += '\n';
  auto value = [&out](std::string_view field, double v) {
    out += field;
    out += '\t' + FormatShortest(v) + '\n';
  };
  value(PermittivityField, p.Permittivity);
  value(WindowField, p.Detection.PlateauWindowSeconds);
  value(LimitField, p.Detection.PlateauLimitPercentPerMinute);
  value(DropField, p.Detection.RuptureDropPercent);

  std::vector<const EventMark*> marks;
  // Takes the first mark of each kind, since a second one would make the file unreadable. The
  // pointers lead into contents.Marks, which stays unchanged here.
  for (const EventMarkKind kind : AutomaticKinds) {
    const auto it = std::find_if(contents.Marks.begin(), contents.Marks.end(),
                                 [kind](const EventMark& m) { return m.Kind == kind; });
    if (it != contents.Marks.end()) marks.push_back(&*it);
  }
  // Marks at the same time stay in the order formed, plateau, rupture, so equal contents give
  // equal bytes.
  std::stable_sort(marks.begin(), marks.end(), [](const EventMark* a, const EventMark* b) {
    return a->Time.Get() < b->Time.Get();
  });
  for (const EventMark* mark : marks) {
    out += MarkField;
    out += '\t';
    out += KindName(mark->Kind);
    out += '\t' + SecondsText(mark->Time.Get()) + '\t' + std::to_string(mark->PointIndex) + '\t';
    AppendUtf8FromLatin1(out, EventMarkText(mark->Text));
    out += '\n';
  }
  for (const EventMarkKind kind : AutomaticKinds) {
    if (!contents.Dismissed.Has(kind)) continue;
    out += DismissedField;
    out += '\t';
    out += KindName(kind);
    out += '\n';
  }
  return out;
}

MembraneFileReadResult ParseMembraneFile(std::span<const std::uint8_t> bytes,
                                         const DataCollection& data, const FileIdentity& experiment,
                                         const std::filesystem::path& file) {
  MembraneFileReadResult result;
  result.Present = true;
  result.Result = FileResult::Success(file);
  // Contents go back to the defaults with each refusal, while Present stays true: together with
  // the failure, that is what makes NeedsReport true.
  auto refuse = [&](std::string reason) {
    result.Result = FileResult::Failure(FileResult::Code::Damaged, file, std::move(reason));
    result.Contents = {};
    return result;
  };
  if (bytes.size() > MaxMembraneFileSize) {
    return refuse("it is larger than " + std::to_string(MaxMembraneFileSize >> 10) + " KB");
  }
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (rest.empty()) return refuse("it is empty");
  rest = WithoutBom(rest);
  auto takeLine = [&rest] { return TakeLine(rest); };
  const std::string_view first = takeLine();
  const std::optional<int> version = FormatVersion(first);
  // Versions from 1 up to the current one pass. "Kestrom membrane, version 2" is told apart from a
  // foreign file by the name alone, so the user learns that the version is the trouble.
  if (!version || *version > MembraneFileVersion) {
    if (first.substr(0, MembraneFormatName.size()) == MembraneFormatName) {
      return refuse(
          "its first line names a version of the membrane format that this program does not "
          "read");
    }
    return refuse("it is not a membrane file");
  }
  const std::optional<OwnerLine> owner = ReadOwnerLine(takeLine(), OwnerField);
  if (!owner) return refuse("its second line does not name the experiment file it belongs to");
  // The identity decides, not the name: an experiment renamed together with its membrane file
  // still matches, while one whose bytes have changed does not.
  if (owner->Identity != experiment) {
    return refuse("it belongs to another experiment (it was " +
                  SavedWithOtherText(*owner, experiment) + ")");
  }
  TMembraneReader reader(data);
  // Two lines have been taken, so the reader starts counting at 3. Its contents are moved out only
  // once the whole file has been accepted.
  if (std::optional<std::string> problem = reader.Read(rest, 3)) return refuse(std::move(*problem));
  result.Contents = std::move(reader.Contents);
  return result;
}

MembraneFileReadResult ReadMembraneFile(const std::filesystem::path& file,
                                        const DataCollection& data,
                                        const FileIdentity& experiment) {
  std::vector<std::uint8_t> bytes;
  // One byte more than the largest file shows a file that is too large.
  const FileResult read = ReadFileBytes(file, MaxMembraneFileSize + 1, bytes);
  if (!read) {
    MembraneFileReadResult result;
    // A missing file becomes a success with default contents, so nothing is reported for an
    // experiment that has no membrane file. Other read failures keep Present true and are
    // reported.
    result.Present = !IsMissingFile(read);
    result.Result = result.Present ? read : FileResult::Success(file);
    return result;
  }
  return ParseMembraneFile(bytes, data, experiment, file);
}

bool IsMembraneFile(const std::filesystem::path& file) {
  // Looks at the format name and not at the version, so a save may replace a membrane file of
  // another version.
  return SidecarBeginsWith(file, MembraneFormatName);
}

std::string MembraneFileReadResult::Report() const {
  // The reason is placed in mid-sentence and gets its full stop here, which is why the reasons in
  // this code start in lower case and end without one.
  return "The membrane settings in \"" + Result.File.filename().string() +
         "\" were not read: " + Result.Reason + ".";
}

FileResult SaveExperimentWithMembrane(const std::filesystem::path& file, const DataCollection& data,
                                      const MethodRecord& method, std::span<const EventMark> marks,
                                      const MembraneParameters& parameters,
                                      const DismissedKinds& dismissed, TFreeSpace& space,
                                      TSaveSteps* steps) {
  const std::filesystem::path membraneFile = MembraneFileFor(file);
  // This comes before any writing, so a foreign file that happens to have the name stops the save
  // with the experiment still untouched.
  if (Exists(membraneFile) && !IsMembraneFile(membraneFile)) {
    return FileResult::Failure(FileResult::Code::Refused, membraneFile,
                               "a file of that name is there and holds no membrane settings");
  }
  std::vector<EventMark> userMarks;
  MembraneFileContents contents;
  contents.Parameters = parameters;
  contents.Dismissed = dismissed;
  for (const EventMark& mark : marks) {
    (IsAutomaticMark(mark.Kind) ? contents.Marks : userMarks).push_back(mark);
  }
  // The experiment file's bytes are those SaveExperimentWithMarks writes.
  const FileIdentity identity = IdentityOf(ExperimentFileBytes(data, method));
  // The identity comes from the bytes about to be written, not from the file on disk, which may
  // still hold the former experiment. The whole text is thus ready before the first write.
  const std::string text =
      MembraneFileText(contents, EventMarksOwner{file.filename().string(), identity});
  // Asked before the pair is saved, so that a disk already too full for the membrane text fails
  // the save while the old files are still as they were.
  if (FileResult room = RoomToWrite(membraneFile, text.size(), space); !room) return room;

  // The membrane file must follow the pair: written first, it would name an experiment that a
  // failed save never put on disk.
  if (FileResult saved = SaveExperimentWithMarks(file, data, method, userMarks, space, steps);
      !saved) {
    return saved;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  return WriteFileSafely(membraneFile, bytes, steps);
}
