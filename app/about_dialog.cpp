// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/about_dialog.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QtGlobal>

#include "app/program_info.h"
#include "resources/icon_resource.h"
#include "resources/licence_notice.h"
#include "ui/text_fit.h"

namespace {

constexpr const char* CreditText =
    "Kestrom records the capacitance of a lipid bilayer membrane\n"
    "against time while it forms, from the capacitance converter\n"
    "of a modular laboratory measuring system.\n"
    "\n"
    "Written by the Kestrom developers for the electrochemistry laboratory.";

// The parent owns the label and deletes it. The object name gives each icon a handle by which it
// can be found among the dialog's children.
QLabel* IconLabel(const char* const* xpm, const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setPixmap(QPixmap(xpm));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// Builds a grid of three columns: icons on both sides of the title in row 0, then the credit, the
// text lines and OK, each spanning the full width. Every widget gets the dialog as its parent, so
// none needs deleting here.
TAboutDialog::TAboutDialog(std::string_view moduleOrigin,
                           const std::filesystem::path& settingsDirectory, QWidget* parent)
    : QDialog(parent) {
  setObjectName("ABOUT");
  setWindowTitle(ProgramName);
  auto* grid = new QGridLayout(this);
  grid->addWidget(IconLabel(ICON_1, "ICON_1", this), 0, 0);
  auto* title = new QLabel(ProgramName, this);
  QFont big = title->font();
  big.setBold(true);
  // The title is sized relative to the font it starts with, so it follows the user's font setting:
  // 10 points become 15.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  title->setFont(big);
  title->setAlignment(Qt::AlignCenter);
  grid->addWidget(title, 0, 1);
  grid->addWidget(IconLabel(ICON_2, "ICON_2", this), 0, 2);

  auto* credit = new QLabel(CreditText, this);
  credit->setObjectName("credit");
  credit->setFrameStyle(QFrame::Box | QFrame::Plain);
  credit->setMargin(8);
  grid->addWidget(credit, 1, 0, 1, 3);

  // The texts and the object names below run in parallel, and their order is the order on screen.
  // A new line needs an entry in both arrays and a higher lineCount.
  const QString lines[] = {VersionText(), QtVersionText(), ModulesText(moduleOrigin),
                           SettingsText(settingsDirectory), LicenceText()};
  const char* names[] = {"version", "qt", "modules", "settings", "licence"};
  // Also places the OK button: with 5, the lines take rows 2 to 6 and OK row 7.
  constexpr int lineCount = 5;
  for (int i = 0; i < lineCount; ++i) {
    auto* label = new QLabel(lines[i], this);
    label->setObjectName(names[i]);
    label->setWordWrap(true);
    // Lets the user mark and copy a line, such as a path or the version.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, 2 + i, 0, 1, 3);
  }

  Ok = new QPushButton("OK", this);
  Ok->setObjectName("1");
  Ok->setDefault(true);
  grid->addWidget(Ok, 2 + lineCount, 0, 1, 3, Qt::AlignHCenter);
  KeepCaptionWhole(*this);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString TAboutDialog::VersionText() {
  return QStringLiteral("Version ") + QString::fromLatin1(ProgramVersion());
}

// qVersion() is answered by the loaded library at run time; the macro QT_VERSION_STR would give
// the version compiled against.
QString TAboutDialog::QtVersionText() {
  return QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
}

QString TAboutDialog::LicenceText() {
  return QString::fromLatin1(CopyrightLine) + QLatin1Char('\n') + QString::fromLatin1(LicenceLine);
}

// A string_view need not end in a null character, so its length is passed along with the pointer.
QString TAboutDialog::ModulesText(std::string_view moduleOrigin) {
  // The origin names directories: bytes in the system's file name encoding.
  return QStringLiteral("Modules: ") +
         QFile::decodeName(
             QByteArray(moduleOrigin.data(), static_cast<qsizetype>(moduleOrigin.size())));
}

// The path is turned into file name bytes and decoded as such, so that directory names with
// letters outside ASCII stay readable.
QString TAboutDialog::SettingsText(const std::filesystem::path& settingsDirectory) {
  return QStringLiteral("Settings and calibration: ") +
         QFile::decodeName(QByteArray::fromStdString(settingsDirectory.string()));
}
