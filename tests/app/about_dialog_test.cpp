// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The About box: the program's icons, the version, copyright and licence that --version
// prints, the Qt library in use, where the modules come from and where the settings are
// kept; once with the real dialog closed by a key.

#include "app/about_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QtGlobal>
#include <string>

#include "app/program_info.h"
#include "resources/icon_resource.h"
#include "startup/start_options.h"
#include "ui/qt_prompts.h"
#include "window_fixture.h"

namespace {

// Checks the About box against the program's own --version answer, so the expected version and
// licence lines need no second copy here. Labels are found by object name and compared with what
// ParseStartOptions returns or with the texts passed to the constructor. The parameterised test
// reads a dialog that is never run; the last test runs one modally through TQtPrompts and closes
// it by a key.
std::string LabelText(QDialog& dialog, const char* name) {
  auto* label = dialog.findChild<QLabel*>(name);
  // A missing label gives a text naming it, so a failed comparison shows which label was not
  // found.
  return label ? label->text().toStdString() : std::string("(no label ") + name + ")";
}

bool ShowsIcon(QDialog& dialog, const char* name, const char* const* xpm) {
  auto* label = dialog.findChild<QLabel*>(name);
  // Compared as images, pixel by pixel, since QPixmap has no comparison of its own.
  return label && label->pixmap().toImage() == QPixmap(xpm).toImage();
}

// The version as the first line of --version gives it: "Kestrom 0.1.0\n".
std::string CommandLineVersion() {
  const char* argv[] = {"kestrom", "--version", nullptr};
  const StartOptions options = ParseStartOptions(2, argv, ProgramVersion());
  std::string text = options.Text.substr(0, options.Text.find('\n'));
  const std::string prefix = std::string(ProgramName) + " ";
  // Searching backwards from position 0 can match only at the start. This is EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  return text.substr(prefix.size());
}

// A line of the --version answer after the first.
bool CommandLineVersionHasLine(const std::string& line) {
  const char* argv[] = {"kestrom", "--version", nullptr};
  // The newlines on both sides make this match whole lines only, and leave out the first line,
  // which has none before it.
  return ParseStartOptions(2, argv, ProgramVersion()).Text.find("\n" + line + "\n") !=
         std::string::npos;
}

// Origin goes into the dialog; Shown is the complete label text expected for it.
struct OriginCase {
  const char* Name;
  const char* Origin;
  const char* Shown;
  friend void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.Name; }
};

class AboutTest : public WindowTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(AboutTest, ShowsIconsVersionsTheModulesAndTheSettingsInUse) {
  // The literal is split because a hex escape takes in every hex digit that follows: an unsplit
  // "\xa4b" would be read as one escape.
  TAboutDialog dialog(GetParam().Origin,
                      "/home/l\xc3\xa4"
                      "b/.config/Kestrom");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Kestrom");
  EXPECT_TRUE(ShowsIcon(dialog, "ICON_1", ICON_1));
  EXPECT_TRUE(ShowsIcon(dialog, "ICON_2", ICON_2));
  EXPECT_EQ(LabelText(dialog, "version"), "Version " + CommandLineVersion());
  EXPECT_EQ(LabelText(dialog, "qt"), std::string("Qt ") + qVersion());
  EXPECT_EQ(LabelText(dialog, "modules"), GetParam().Shown);
  // The copyright and the licence, as --version gives them.
  const std::string licence = LabelText(dialog, "licence");
  const std::size_t newline = licence.find('\n');
  // Has to stop the test: with npos, newline + 1 wraps to 0 and the second check would take the
  // whole text.
  ASSERT_NE(newline, std::string::npos) << licence;
  EXPECT_TRUE(CommandLineVersionHasLine(licence.substr(0, newline))) << licence;
  EXPECT_TRUE(CommandLineVersionHasLine(licence.substr(newline + 1))) << licence;
  EXPECT_NE(licence.find("GPLv3+"), std::string::npos) << licence;
  EXPECT_EQ(LabelText(dialog, "settings"),
            "Settings and calibration: /home/l\xc3\xa4"
            "b/.config/Kestrom");
  EXPECT_FALSE(LabelText(dialog, "credit").empty());
}

// Without a name generator the cases are numbered 0 to 3; Name appears only through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Origins, AboutTest,
    ::testing::Values(OriginCase{"Simulated", "simulated (converter-stops)",
                                 "Modules: simulated (converter-stops)"},
                      OriginCase{"OneDirectory", "driver libraries in /opt/lab/drivers",
                                 "Modules: driver libraries in /opt/lab/drivers"},
                      OriginCase{
                          "ThreeDirectories",
                          "driver libraries libkapmod.so in /opt/a, libvoltan.so in /usr/lib, "
                          "libticklib.so in /usr/local/lib",
                          "Modules: driver libraries libkapmod.so in /opt/a, libvoltan.so in "
                          "/usr/lib, libticklib.so in /usr/local/lib"},
                      OriginCase{"Utf8Path",
                                 "driver libraries in /home/l\xc3\xa4"
                                 "b",
                                 "Modules: driver libraries in /home/l\xc3\xa4"
                                 "b"}));

TEST_F(WindowTest, RealAboutBoxClosesByReturn) {
  Make();
  TQtPrompts real;
  TAboutDialog dialog(Modules.Origin, Dir, Window.get());
  bool wasModal = false;
  QTimer poll;
  // RunDialog blocks in its own event loop, so the key has to come from a timer firing inside it.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // Not open yet: the next tick, 10 ms later, looks again.
    if (modal != &dialog) return;
    wasModal = true;
    // Stopped before the key, so that no further tick sends a second Return while the dialog
    // closes.
    poll.stop();
    QTest::keyClick(modal, Qt::Key_Return);
  });
  poll.start(10);
  EXPECT_EQ(real.RunDialog(dialog), QDialog::Accepted);
  EXPECT_TRUE(wasModal);
}

}  // namespace
