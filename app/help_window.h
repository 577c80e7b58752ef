// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program's help: the manual (HTML pages compiled into the program as Qt resources
// under :/help/) in a window of its own, with a contents list, Back and Forward, and a
// search within the shown page. The window is not modal: the main window and its run go
// on while it is open. There is one help window for the whole program; asking for help
// again shows it at the page asked for and brings it to the front.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <span>
#include <string_view>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSplitter;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// Page names: a page's file name without ".html", perhaps with "#anchor".
inline constexpr std::string_view HelpIndexPage = "index";
inline constexpr std::string_view HelpCalibrationPage = "calibration";

struct HelpPage {
  const char* Name;   // "recording": the file :/help/recording.html
  const char* Title;  // as the contents list shows it
};
// The pages of the manual in the order of its contents.
std::span<const HelpPage> HelpPages();

// The address of a page, "qrc:/help/recording.html#pause" for "recording#pause".
QUrl HelpUrl(std::string_view page);

class THelpWindow : public QWidget {
 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows `page` (see HelpUrl); the previous page stays in the Back history.
  void ShowPage(std::string_view page);

  // Searches the shown page for `text` (case ignored) from the cursor on, or backwards,
  // going round at the end; the match is selected and scrolled into view. False when the
  // page does not hold the text (the search field then says so).
  bool Find(const QString& text, bool backwards = false);

  QTextBrowser& Browser() { return *View; }
  QLineEdit& SearchField() { return *Search; }
  QTreeWidget& Contents() { return *ContentsList; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Actions;
  Actions MakeActions();
  QHBoxLayout* MakeSearchBar(const Actions& actions);
  QSplitter* MakeContentsAndPage();
  void Connect(const Actions& actions);
  void PageChanged(const QUrl& url);
  void ContentsChosen(QTreeWidgetItem* item);

  QTextBrowser* View;
  QTreeWidget* ContentsList;
  QLineEdit* Search;
  QLabel* SearchResult;
};

// The one help window of the program, made at the first call (not shown by that): shown
// at `page`, raised and activated. It lives until the application object ends.
THelpWindow& ShowHelp(std::string_view page = HelpIndexPage);
// The help window when one has been made, else null.
THelpWindow* ExistingHelpWindow();
