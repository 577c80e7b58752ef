// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The toolkit's print dialog where there are printers: a print server of the test's own
// (test_print_server.sh) with the default queue "KestromPDF" and a second one, "Other",
// reached through CUPS_SERVER. The print system reads that variable when a program first
// asks it for printers, so these tests have a program of their own, and the server is set up
// before the first test and ended after the last. The dialog is answered by keys, twice in a
// row as F5 is pressed twice: the second time it shows the choice made the first time.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <ostream>
#include <string>

#include "tests/ui/modal_script.h"
#include "ui/qt_prompts.h"

namespace {

// The server of the test program: its folder, process id and socket.
struct TestPrintServer {
  QString Folder;
  QString Pid;
  std::string Failure;  // why there is none
};

TestPrintServer& Server() {
  static TestPrintServer server;
  return server;
}

std::string RunServerScript(const QStringList& args, QString* out = nullptr) {
  QProcess p;
  p.start("bash", QStringList{TEST_PRINT_SERVER} + args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return "test_print_server.sh " + args.join(' ').toStdString() +
           " failed: " + p.readAllStandardError().toStdString();
  if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  return {};
}

// What the second dialog showed.
struct ShownChoice {
  std::string Printer;  // the entry of the printer list
  bool NameEditable;    // the output file's field
  std::string Name;
};

struct KeptChoiceCase {
  const char* Name;
  std::string Entry;  // the entry chosen in the first dialog
  bool ToFile;        // a file name is typed there
  friend void PrintTo(const KeptChoiceCase& c, std::ostream* os) { *os << c.Name; }
};

class PrintDialogWithPrinters : public testing::TestWithParam<KeptChoiceCase> {
 protected:
  static void SetUpTestSuite() {
    QString line;
    Server().Failure = RunServerScript({"start", "Other"}, &line);
    if (!Server().Failure.empty()) return;
    const QStringList parts = line.split(' ');
    if (parts.size() != 3) {
      Server().Failure = "test_print_server.sh start said: " + line.toStdString();
      return;
    }
    Server().Folder = parts[0];
    Server().Pid = parts[1];
    qputenv("CUPS_SERVER", parts[2].toLocal8Bit());
  }
  static void TearDownTestSuite() {
    if (Server().Pid.isEmpty()) return;
    const std::string failure = RunServerScript({"stop", Server().Folder, Server().Pid});
    EXPECT_EQ(failure, "");
    qunsetenv("CUPS_SERVER");
  }
  void SetUp() override {
    ASSERT_EQ(Server().Failure, "");
    ASSERT_TRUE(Dir.isValid());
  }
  QTemporaryDir Dir;
};

TEST_P(PrintDialogWithPrinters, OpensOnTheChoiceOfTheLastPrint) {
  const KeptChoiceCase& c = GetParam();
  TQtPrompts prompts;
  QPrinter printer(QPrinter::HighResolution);
  const QString file = Dir.filePath("page.pdf");
  std::string first;
  ShownChoice shown{};
  TModalScript script;
  script.Then<QPrintDialog>([&](QPrintDialog& d) {
    auto* printers = d.findChild<QComboBox*>("printers");
    auto* name = d.findChild<QLineEdit*>("filename");
    ASSERT_TRUE(printers && name) << "not the toolkit's own dialog";
    first = printers->currentText().toStdString();
    const int entry = printers->findText(QString::fromStdString(c.Entry));
    ASSERT_GE(entry, 0) << c.Entry;
    printers->setFocus();
    while (printers->currentIndex() != entry) QTest::keyClick(printers, Qt::Key_Down);
    if (c.ToFile) {
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, file);
    }
    QTest::keyClick(printers, Qt::Key_Return);  // Print
  });
  script.Then<QPrintDialog>([&](QPrintDialog& d) {
    auto* printers = d.findChild<QComboBox*>("printers");
    auto* name = d.findChild<QLineEdit*>("filename");
    ASSERT_TRUE(printers && name);
    shown = {printers->currentText().toStdString(), name->isEnabled(), name->text().toStdString()};
    QTest::keyClick(printers, Qt::Key_Return);  // Print again
  });
  script.Start();
  ASSERT_TRUE(prompts.AskPrint(nullptr, printer));
  ASSERT_TRUE(prompts.AskPrint(nullptr, printer));
  EXPECT_TRUE(script.Done());

  // The first dialog opened on the system's default printer.
  EXPECT_EQ(first, "KestromPDF");
  EXPECT_EQ(shown.Printer, c.Entry);
  EXPECT_EQ(shown.NameEditable, c.ToFile);
  if (c.ToFile) {
    EXPECT_EQ(shown.Name, file.toStdString());
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName().toStdString(), file.toStdString());
  } else {
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(printer.printerName().toStdString(), c.Entry);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PrintDialogWithPrinters,
    testing::Values(KeptChoiceCase{"PrintingToAFile", "Print to File (PDF)", true},
                    KeptChoiceCase{"AnotherPrinter", "Other", false}),
    [](const testing::TestParamInfo<KeptChoiceCase>& info) { return info.param.Name; });

}  // namespace
