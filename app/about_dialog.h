// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The About box ("ABOUT", caption "Kestrom"): the program icons ICON_1 and ICON_2, a
// framed credit text, the version (the one --version prints), the Qt version the program
// runs on, where its modules come from (the simulated modules and their scenario, or the
// driver libraries with their paths), the directory of the settings and the calibration,
// the copyright and the licence, and OK.

#include <QDialog>
#include <QString>
#include <filesystem>
#include <string_view>

class QPushButton;

class TAboutDialog : public QDialog {
 public:
  // moduleOrigin: ModuleSet::Origin of the modules in use; settingsDirectory: where the
  // settings file and the calibration file are read and written. The parent (may be null)
  // owns nothing of the dialog.
  TAboutDialog(std::string_view moduleOrigin, const std::filesystem::path& settingsDirectory,
               QWidget* parent = nullptr);

  // The lines under the credit text, as shown.
  static QString VersionText();    // "Version 0.1.0"
  static QString QtVersionText();  // "Qt 6.4.2", the library in use, not the one built on
  static QString ModulesText(std::string_view moduleOrigin);  // "Modules: simulated (normal)"
  static QString LicenceText();  // "Copyright (C) ...\nLicense GPLv3+: ...", as --version
  // "Settings and calibration: /home/lab/.config/Kestrom"
  static QString SettingsText(const std::filesystem::path& settingsDirectory);

  QPushButton& OkButton() { return *Ok; }

 private:
  QPushButton* Ok;
};
