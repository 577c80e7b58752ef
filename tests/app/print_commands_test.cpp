// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// File > Print and File > Page setup through the window on the offscreen platform: the page
// printed into a PDF file from the print dialog (printing to a file), read back with the
// poppler tools; the print range Selection; the settings kept between prints; a file that
// cannot be written; the same page as kestrom-export writes, also of a file whose method
// Open mends; and the real print dialog answered by keys.

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "experiment/experiment.h"
#include "file_test_window.h"
#include "tests/ui/modal_script.h"
#include "ui/qt_prompts.h"

namespace {

namespace fs = std::filesystem;

// Runs `program` without a display; its standard output, and its standard error into
// `err` when given.
std::string RunTool(const QString& program, const QStringList& args, const fs::path& cwd = {},
                    std::string* err = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  p.setProcessEnvironment(env);
  if (!cwd.empty()) p.setWorkingDirectory(QString::fromStdString(cwd.string()));
  p.start(program, args);
  const bool ran =
      p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  const std::string errors = p.readAllStandardError().toStdString();
  if (err) *err = errors;
  if (!ran) {
    ADD_FAILURE() << program.toStdString() << " failed: " << errors;
    return {};
  }
  return p.readAllStandardOutput().toStdString();
}

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

class PrintTest : public filewindow::FileWindowTest {
 protected:
  void SetUp() override {
    FileWindowTest::SetUp();
    for (const char* tool : {PDFINFO_PROGRAM, PDFTOTEXT_PROGRAM, PDFTOPPM_PROGRAM})
      ASSERT_TRUE(QFile::exists(tool))
          << tool << " missing: scripts/setup.sh installs poppler-utils";
    MakeWindow();
    for (const auto& [t, c] :
         {std::pair{0.0, 0.0}, {10.0, 1200.0}, {60.0, 3100.0}, {100.0, 4000.0}})
      Exp().Data.Add(TDataPoint(t, c));
  }

  // The print dialog's answer: print to the PDF `file` on A4 paper, range as given.
  static TScriptedPrompts::PrintScript ToPdf(const fs::path& file,
                                             QPrinter::PrintRange range = QPrinter::AllPages) {
    return [file, range](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(Q(file));
      printer.setPageSize(QPageSize(QPageSize::A4));
      printer.setPrintRange(range);
      return true;
    };
  }

  std::string Text(const fs::path& pdf) {
    return RunTool(PDFTOTEXT_PROGRAM, {"-raw", Q(pdf), "-"});
  }

  // The page rendered in grey at 300 dpi without smoothing, as the PGM file's bytes.
  QByteArray Rendered(const fs::path& pdf) {
    const fs::path prefix = Dir / (pdf.stem().string() + "-page");
    RunTool(PDFTOPPM_PROGRAM, {"-r", "300", "-gray", "-aa", "no", "-aaVector", "no", "-singlefile",
                               Q(pdf), Q(prefix)});
    QFile file(Q(prefix) + ".pgm");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // What status field 901 shows and whether the hourglass is up when the PDF is written
  // (the free space is asked just before).
  void WatchTheWrite() {
    Space.During = [this] {
      const QCursor* cursor = QApplication::overrideCursor();
      Seen.push_back({Texts().StatusText(901), cursor && cursor->shape() == Qt::WaitCursor});
    };
  }
  std::vector<std::pair<std::string, bool>> Seen;
};

TEST_F(PrintTest, PrintsThePageIntoAPdfFileChosenInThePrintDialog) {
  Texts().SetStatusText(902, "12.3 s");  // a readout that a repaint empties
  Prompts.PrintScripts = {ToPdf(Dir / "page.pdf")};
  WatchTheWrite();
  Window->Dispatch(106);
  EXPECT_EQ(Prompts.PrintRequests, 1);
  EXPECT_EQ(Seen, (std::vector<std::pair<std::string, bool>>{{"  Printing", true}}));
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Texts().StatusText(902), "");  // repainted after the dialog
  EXPECT_TRUE(Prompts.Messages.empty());

  const std::string info = RunTool(PDFINFO_PROGRAM, {Q(Dir / "page.pdf")});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Kestrom\n"), std::string::npos) << info;
  // Untitled: "File:" alone.
  EXPECT_EQ(Text(Dir / "page.pdf").rfind("Kestrom\nFile:\nDate:\n", 0), 0u);
}

TEST_F(PrintTest, ThePageListsTheEventMarksOfTheExperiment) {
  EventMark mark;
  mark.Time = WriteReal6(12.5);
  mark.PointIndex = 1;
  mark.Text = "protein added";
  Exp().AddMark(mark);
  Prompts.PrintScripts = {ToPdf(Dir / "marks.pdf")};
  Window->Dispatch(106);
  EXPECT_NE(Text(Dir / "marks.pdf").find("\nMark 12.5 s: protein added\n"), std::string::npos)
      << Text(Dir / "marks.pdf");
}

TEST_F(PrintTest, ACancelledPrintDialogDoesNothingElse) {
  Texts().SetStatusText(902, "12.3 s");
  Prompts.PrintScripts = {[this](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Q(Dir / "page.pdf"));
    return false;
  }};
  WatchTheWrite();
  Window->Dispatch(106);
  EXPECT_TRUE(Seen.empty());
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(Texts().StatusText(902), "12.3 s");  // no repaint
  EXPECT_FALSE(fs::exists(Dir / "page.pdf"));
}

TEST_F(PrintTest, ThePrinterSettingsCarryOverToTheNextPrint) {
  Prompts.PrintScripts = {ToPdf(Dir / "first.pdf", QPrinter::Selection), [this](QPrinter& printer) {
                            // The dialog opens on the last choices.
                            EXPECT_EQ(printer.printRange(), QPrinter::Selection);
                            EXPECT_EQ(printer.outputFileName(), Q(Dir / "first.pdf"));
                            EXPECT_EQ(printer.docName(), "Kestrom");
                            printer.setOutputFileName(Q(Dir / "second.pdf"));
                            return true;
                          }};
  Window->Dispatch(106);
  Window->Dispatch(106);
  EXPECT_EQ(Prompts.PrintRequests, 2);
  EXPECT_TRUE(fs::exists(Dir / "first.pdf"));
  EXPECT_TRUE(fs::exists(Dir / "second.pdf"));
}

TEST_F(PrintTest, SelectionPrintsTheCurveAloneAtItsPlace) {
  Prompts.PrintScripts = {ToPdf(Dir / "all.pdf"), ToPdf(Dir / "curve.pdf", QPrinter::Selection)};
  Window->Dispatch(106);
  Window->Dispatch(106);
  EXPECT_EQ(Text(Dir / "curve.pdf"), "\f");  // no text at all
  const QByteArray all = Rendered(Dir / "all.pdf");
  const QByteArray curve = Rendered(Dir / "curve.pdf");
  ASSERT_EQ(all.size(), curve.size());
  ASSERT_GT(all.size(), 2480 * 3509);
  // Every pixel of the curve's page is inked on the full page too.
  int inked = 0;
  for (qsizetype i = all.size() - 2480 * 3509; i < all.size(); ++i) {
    if (static_cast<unsigned char>(curve[i]) >= 128) continue;
    ++inked;
    EXPECT_LT(static_cast<unsigned char>(all[i]), 128) << "pixel " << i;
  }
  EXPECT_GT(inked, 1000);
}

TEST_F(PrintTest, AFileThatCannotBeWrittenIsReportedAndNoStateTextStays) {
  const fs::path missing = Dir / "no such directory" / "page.pdf";
  Prompts.PrintScripts = {ToPdf(missing)};
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Window->Dispatch(106);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
  EXPECT_EQ(Prompts.Messages[0].Text, "Cannot write \"page.pdf\": No such file or directory.");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PrintTest, AFullDiskIsReportedBeforeAnythingIsWritten) {
  Space.Bytes = 4000;  // less than any page takes
  Prompts.PrintScripts = {ToPdf(Dir / "page.pdf")};
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  WatchTheWrite();
  Window->Dispatch(106);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Cannot write. Full disk.");
  EXPECT_EQ(Space.LastDirectory, Dir);
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_TRUE(fs::is_empty(Dir));  // no page, no temporary file
}

// The same experiment and page setup, once printed to a file from the window and once
// written by kestrom-export from the saved experiment in the same directory.
TEST_F(PrintTest, KestromExportWritesTheSamePageAsFilePrint) {
  Experiment& e = Exp();
  e.Method.NameText.Set("Bilayer 3");
  e.Method.DescriptionText[0].Set("DPhPC in decane");
  e.Options.LeftMargin.Set(3);
  e.Options.FrameHeight.Set(20);
  e.Options.PrintLineColor.Set(0x000000FF);
  e.Options.PrintFont.FaceName.Set("DejaVu Sans");
  Prompts.FileAnswers = {filewindow::Chose(Dir / "run1.frm")};
  Window->Dispatch(104);  // Save as: the experiment gets its file and title
  Window->Dispatch(107);  // Config write: the page setup into tavrine.ini
  ASSERT_TRUE(fs::exists(Dir / "run1.frm"));
  ASSERT_TRUE(fs::exists(Dir / "tavrine.ini"));
  Prompts.PrintScripts = {ToPdf(Dir / "printed.pdf")};
  Window->Dispatch(106);

  RunTool(KESTROM_EXPORT_PROGRAM, {"--pdf", "exported.pdf", "run1.frm"}, Dir);
  const QByteArray printed = Rendered(Dir / "printed.pdf");
  ASSERT_GT(printed.size(), 2480 * 3509);
  EXPECT_TRUE(printed == Rendered(Dir / "exported.pdf"));
  EXPECT_EQ(Text(Dir / "printed.pdf").rfind("Kestrom\nFile: run1.frm\n", 0), 0u);
}

// A file whose damping and period the dialogs would refuse: Open replaces them and says so,
// File > Print shows the defaults, and kestrom-export of the file writes the same page and
// says the same on its standard error.
TEST_F(PrintTest, KestromExportWritesThePageOfFilePrintAfterOpenOfADamagedFile) {
  Experiment& e = Exp();
  e.Method.NameText.Set("Bilayer 4");
  e.Options.LeftMargin.Set(3);
  Window->Dispatch(107);  // Config write: the page setup into tavrine.ini
  e.Method.Damping.Set(500);
  e.Method.Period.Set(0);
  Prompts.FileAnswers = {filewindow::Chose(Dir / "odd.frm")};
  Window->Dispatch(104);  // Save as: the file keeps the values as they are
  ASSERT_TRUE(fs::exists(Dir / "odd.frm"));
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  OpenFile(Dir / "odd.frm");
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  const std::string told = Prompts.Messages[0].Text;
  EXPECT_EQ(told, "Values out of range in the experiment file \"" + (Dir / "odd.frm").string() +
                      "\" were replaced by their defaults: Damping, Period.");
  Prompts.PrintScripts = {ToPdf(Dir / "printed.pdf")};
  Window->Dispatch(106);

  std::string err;
  RunTool(KESTROM_EXPORT_PROGRAM, {"--pdf", "exported.pdf", Q(Dir / "odd.frm")}, Dir, &err);
  EXPECT_EQ(err, "kestrom-export: warning: " + told + "\n");
  const QByteArray printed = Rendered(Dir / "printed.pdf");
  ASSERT_GT(printed.size(), 2480 * 3509);
  EXPECT_TRUE(printed == Rendered(Dir / "exported.pdf"));
  const std::string text = Text(Dir / "exported.pdf");
  EXPECT_NE(text.find("Damping: 20 %\nPeriod: 0.1 s\n"), std::string::npos) << text;
}

TEST_F(PrintTest, PageSetupChangesTheOptionsOnOkWithoutARepaint) {
  Texts().SetStatusText(902, "12.3 s");
  Prompts.DialogScripts = {[](QDialog& d) {
    auto* width = d.findChild<QLineEdit*>("101");
    ASSERT_NE(width, nullptr);
    width->selectAll();
    QTest::keyClicks(width, "12");
    QTest::keyClick(width, Qt::Key_Return);
  }};
  Window->Dispatch(105);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Page setup"});
  EXPECT_EQ(Exp().Options.FrameWidth.Get(), 12.0);
  EXPECT_EQ(Texts().StatusText(902), "12.3 s");
}

// The toolkit's print dialog driven by keys: printing to a file (the only choice where there
// is no printer, one of them otherwise), the range Selection, the file name typed.
TEST_F(PrintTest, TheRealPrintDialogOffersSelectionAndPrintingToAFile) {
  TQtPrompts prompts;
  QPrinter printer(QPrinter::HighResolution);
  const QString file = Q(Dir / "chosen.pdf");
  bool selectionOffered = false, currentPageOffered = true;
  int minPage = 0, maxPage = 0;
  TModalScript script;
  script.Then<QPrintDialog>([&](QPrintDialog& d) {
    minPage = d.minPage();
    maxPage = d.maxPage();
    auto* printers = d.findChild<QComboBox*>("printers");
    auto* name = d.findChild<QLineEdit*>("filename");
    ASSERT_TRUE(printers && name) << "not the toolkit's own dialog";
    const int toFile = printers->findText("Print to File (PDF)");
    ASSERT_GE(toFile, 0);
    printers->setFocus();
    while (printers->currentIndex() != toFile) QTest::keyClick(printers, Qt::Key_Down);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, file);
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == "&Options >>") QTest::mouseClick(b, Qt::LeftButton);
    auto* selection = d.findChild<QRadioButton*>("printSelection");
    auto* current = d.findChild<QRadioButton*>("printCurrentPage");
    ASSERT_TRUE(selection && current);
    selectionOffered = selection->isVisible() && selection->isEnabled();
    currentPageOffered = current->isVisible();
    selection->setFocus();
    QTest::keyClick(selection, Qt::Key_Space);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);  // Print
  });
  script.Start();
  EXPECT_TRUE(prompts.AskPrint(nullptr, printer));
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(selectionOffered);
  EXPECT_FALSE(currentPageOffered);
  EXPECT_EQ(minPage, 1);
  EXPECT_EQ(maxPage, 1);
  EXPECT_EQ(printer.printRange(), QPrinter::Selection);
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName(), file);
}

}  // namespace
