// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Opening a file chosen outside the Open dialog: the file named on the command line and a
// file dropped on the window from a file manager. Both take Open's way: the same save
// question, the same messages for a damaged or missing file, the same experiment in
// memory. A drop takes one local experiment file, by copy or link and never by move, and
// opens it only once the drop has been answered; anything else is refused.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "file_test_window.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filewindow;
using filetest::Bytes;
using filetest::Concat;
using filetest::Header;
using filetest::MethodItem;
using filetest::PointItem;

// Two points, 1 s / 100 pF and 2 s / 24 pF, with the default method.
Bytes TwoPointFile() {
  return Concat({Header(3), PointItem(filetest::R1, filetest::R100),
                 PointItem(filetest::R2, filetest::R24), MethodItem()});
}

// What a way of opening left: what was asked and what is in memory.
struct Outcome {
  std::vector<std::string> Asked;  // the message texts, in order
  int Points = 0;
  std::string Caption;
  bool Untitled = true;
  bool Modified = false;
  fs::path LastDirectory;
};

enum class FileKind { Good, Damaged, Missing };

struct StartFileCase {
  const char* Name;
  FileKind Kind;
  bool Unsaved;                        // points not saved are in memory before
  std::vector<MessageAnswer> Answers;  // for the save question and the messages
  int Points;                          // in memory afterwards
  const char* Says;                    // the last message's text, with NAME for the file; "" none
  friend void PrintTo(const StartFileCase& c, std::ostream* os) { *os << c.Name; }
};

class StartFile : public FileWindowTest, public ::testing::WithParamInterface<StartFileCase> {
 protected:
  fs::path Prepare(const std::string& name) {
    const fs::path file = Dir / "data" / name;
    fs::create_directories(file.parent_path());
    if (GetParam().Kind == FileKind::Good) filetest::WriteAll(file, TwoPointFile());
    if (GetParam().Kind == FileKind::Damaged) {
      filetest::WriteAll(file, Concat({Header(3), PointItem(filetest::R1, filetest::R100)}));
    }
    return file;
  }

  // A fresh window, in the state of the case, opened by `open`.
  Outcome Run(const std::function<void(const fs::path&)>& open, const std::string& name) {
    MakeWindow();
    Prompts.Messages.clear();
    Prompts.OpenRequests.clear();
    if (GetParam().Unsaved)
      Record({TDataPoint(1.0, 2.0), TDataPoint(1.5, 3.0), TDataPoint(2.0, 4.0)});
    Prompts.MessageAnswers.assign(GetParam().Answers.begin(), GetParam().Answers.end());
    open(Prepare(name));
    Outcome o;
    for (const MessageBoxRequest& m : Prompts.Messages) o.Asked.push_back(m.Text);
    o.Points = Exp().Data.Count();
    o.Caption = Caption();
    o.Untitled = Exp().Untitled;
    o.Modified = Exp().DataModified;
    o.LastDirectory = Access::FileDialogs(*Window).DialogDirectory;
    return o;
  }
};

TEST_P(StartFile, IsOpenedAsOpenOpensTheFileChosenInItsDialog) {
  const StartFileCase& c = GetParam();
  // The same file through File > Open and its dialog, then as the command line gives it.
  const Outcome dialog = Run([this](const fs::path& file) { OpenFile(file); }, "run.frm");
  const bool dialogAsked = !Prompts.OpenRequests.empty();
  const Outcome start = Run([this](const fs::path& file) { Window->OpenFile(file); }, "run.frm");
  EXPECT_TRUE(Prompts.OpenRequests.empty()) << "no dialog for a file already named";
  EXPECT_EQ(dialogAsked, !(c.Unsaved && c.Answers.front() == MessageAnswer::Cancel));

  EXPECT_EQ(start.Asked, dialog.Asked);
  EXPECT_EQ(start.Points, dialog.Points);
  EXPECT_EQ(start.Caption, dialog.Caption);
  EXPECT_EQ(start.Untitled, dialog.Untitled);
  EXPECT_EQ(start.Modified, dialog.Modified);
  EXPECT_EQ(start.LastDirectory, dialog.LastDirectory);

  EXPECT_EQ(start.Points, c.Points);
  ASSERT_EQ(start.Asked.size(), c.Answers.size());
  if (c.Unsaved) {
    EXPECT_EQ(start.Asked.front(), "Data not saved. Save the file?");
  }
  if (*c.Says != '\0') {
    EXPECT_EQ(start.Asked.back(), c.Says);
  }
  if (c.Kind == FileKind::Good && start.Points == 2) {
    EXPECT_EQ(start.Caption, "Kestrom - [run.frm]");
    EXPECT_EQ(Exp().FilePath, Dir / "data" / "run.frm");
    // The next file dialog opens where the file was.
    EXPECT_EQ(start.LastDirectory, Dir / "data");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFile,
    ::testing::Values(
        StartFileCase{"Good", FileKind::Good, false, {}, 2, ""},
        StartFileCase{"Damaged",
                      FileKind::Damaged,
                      false,
                      {MessageAnswer::Ok},
                      0,
                      "Cannot read \"run.frm\": the file is cut short, in point 2 of 2."},
        StartFileCase{"Missing",
                      FileKind::Missing,
                      false,
                      {MessageAnswer::Ok},
                      0,
                      "Cannot read \"run.frm\": No such file or directory."},
        // Unsaved points in memory (a recording recovered at start-up, a run before a drop):
        // the save question first; No gives them up, Cancel keeps them and opens nothing.
        StartFileCase{"UnsavedNo", FileKind::Good, true, {MessageAnswer::No}, 2, ""},
        StartFileCase{"UnsavedCancel", FileKind::Good, true, {MessageAnswer::Cancel}, 3, ""},
        StartFileCase{"UnsavedNoDamaged",
                      FileKind::Damaged,
                      true,
                      {MessageAnswer::No, MessageAnswer::Ok},
                      3,
                      "Cannot read \"run.frm\": the file is cut short, in point 2 of 2."}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Dropped from a file manager

struct DropCase {
  const char* Name;
  std::vector<const char*> Urls;  // FILE stands for the experiment file's path
  const char* Text;               // plain text in the drag instead, or nullptr
  Qt::DropActions Offered;
  Qt::DropAction Proposed;
  bool Taken;
  Qt::DropAction Action;  // the action answered when taken
  friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.Name; }
};

class FileDrop : public FileWindowTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FileDrop, TakesOneLocalExperimentFileAndOpensItAfterTheDrop) {
  const DropCase& c = GetParam();
  filetest::WriteAll(Dir / "dropped.frm", TwoPointFile());
  filetest::WriteAll(Dir / "DROPPED.FRM", TwoPointFile());
  filetest::WriteAll(Dir / "dropped.txt", TwoPointFile());
  MakeWindow();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));

  QMimeData data;
  QList<QUrl> urls;
  for (const char* url : c.Urls) {
    QString text = QString::fromUtf8(url);
    text.replace("DIR", QString::fromStdString(Dir.string()));
    urls.push_back(text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text));
  }
  if (!urls.empty()) data.setUrls(urls);
  if (c.Text) data.setText(c.Text);

  // As the window system hands a drag to the window: to its native window, at a point of
  // the graph, whence it reaches the widget that takes drops.
  QWindow* native = Window->windowHandle();
  ASSERT_NE(native, nullptr);
  const QPoint at = Client().mapTo(Window.get(), QPoint(200, 200));
  QDragEnterEvent enter(at, c.Offered, &data, Qt::LeftButton, Qt::NoModifier);
  enter.setDropAction(c.Proposed);
  QApplication::sendEvent(native, &enter);
  EXPECT_EQ(enter.isAccepted(), c.Taken);
  if (c.Taken) {
    EXPECT_EQ(enter.dropAction(), c.Action);
  }

  QDropEvent drop(at, c.Offered, &data, Qt::LeftButton, Qt::NoModifier);
  drop.setDropAction(c.Proposed);
  QApplication::sendEvent(native, &drop);
  EXPECT_EQ(drop.isAccepted(), c.Taken);
  if (c.Taken) {
    EXPECT_EQ(drop.dropAction(), c.Action);
  }
  // Nothing is read while the file manager waits for the drop's answer.
  EXPECT_TRUE(Exp().Data.Empty());

  if (c.Taken) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Exp().Data.Count() == 2; }));
    EXPECT_TRUE(Caption() == "Kestrom - [dropped.frm]" || Caption() == "Kestrom - [DROPPED.FRM]")
        << Caption();
  } else {
    QCoreApplication::processEvents();
    EXPECT_TRUE(Exp().Data.Empty());
    EXPECT_EQ(Caption(), "Kestrom");
  }
  EXPECT_TRUE(Prompts.Messages.empty());
  // The file is where it was: a drop never moves it.
  EXPECT_TRUE(fs::exists(Dir / "dropped.frm"));
}

constexpr Qt::DropActions AllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

INSTANTIATE_TEST_SUITE_P(
    Drags, FileDrop,
    ::testing::Values(
        DropCase{"OneFile",
                 {"DIR/dropped.frm"},
                 nullptr,
                 AllActions,
                 Qt::CopyAction,
                 true,
                 Qt::CopyAction},
        // A file manager proposing to move the file gets a copy.
        DropCase{"MoveProposed",
                 {"DIR/dropped.frm"},
                 nullptr,
                 AllActions,
                 Qt::MoveAction,
                 true,
                 Qt::CopyAction},
        DropCase{"OnlyLinkOffered",
                 {"DIR/dropped.frm"},
                 nullptr,
                 Qt::LinkAction,
                 Qt::LinkAction,
                 true,
                 Qt::LinkAction},
        DropCase{"UpperCaseName",
                 {"DIR/DROPPED.FRM"},
                 nullptr,
                 AllActions,
                 Qt::CopyAction,
                 true,
                 Qt::CopyAction},
        DropCase{"OnlyMoveOffered",
                 {"DIR/dropped.frm"},
                 nullptr,
                 Qt::MoveAction,
                 Qt::MoveAction,
                 false,
                 Qt::IgnoreAction},
        DropCase{"TwoFiles",
                 {"DIR/dropped.frm", "DIR/DROPPED.FRM"},
                 nullptr,
                 AllActions,
                 Qt::CopyAction,
                 false,
                 Qt::IgnoreAction},
        DropCase{"NotAnExperimentFile",
                 {"DIR/dropped.txt"},
                 nullptr,
                 AllActions,
                 Qt::CopyAction,
                 false,
                 Qt::IgnoreAction},
        DropCase{"RemoteFile",
                 {"https://example.org/dropped.frm"},
                 nullptr,
                 AllActions,
                 Qt::CopyAction,
                 false,
                 Qt::IgnoreAction},
        DropCase{
            "Text", {}, "DIR/dropped.frm", AllActions, Qt::CopyAction, false, Qt::IgnoreAction}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
