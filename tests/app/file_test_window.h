// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The window of the File and Methods command tests: the fake modules, the scripted
// prompts and a free-space seam the test sets, every handler running. Helpers to fill
// the method dialogs and to read the Methods menu as the user sees it.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "files/free_space.h"
#include "window_fixture.h"

namespace filewindow {

namespace fs = std::filesystem;

// The names in a directory, sorted.
inline std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One method entry of the Methods menu, from the top.
struct MenuMethodItem {
  int Command;
  std::string Text;
  bool Checked;
  friend bool operator==(const MenuMethodItem&, const MenuMethodItem&) = default;
  friend std::ostream& operator<<(std::ostream& os, const MenuMethodItem& m) {
    return os << "{" << m.Command << ", \"" << m.Text << "\", " << m.Checked << "}";
  }
};

// The entries below the separator of the Methods menu, top first.
inline std::vector<MenuMethodItem> MethodItems(TMainWindow& w) {
  std::vector<MenuMethodItem> items;
  const QMenu* menu = Access::Menu(w).PopupOf(501);
  if (!menu) return items;
  bool below = false;
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      below = true;
    } else if (below) {
      items.push_back({a->data().toInt(), a->text().toStdString(), a->isChecked()});
    }
  }
  return items;
}

// A dialog script that types `text` into the edit field 101 and presses OK.
inline TScriptedPrompts::DialogScript Type(std::string text) {
  return [text](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("101");
    auto* ok = d.findChild<QPushButton*>("1");
    ASSERT_TRUE(edit && ok);
    QTest::keyClicks(edit, QString::fromLatin1(text.c_str()));
    QTest::mouseClick(ok, Qt::LeftButton);
  };
}

// A dialog script that presses Cancel.
inline TScriptedPrompts::DialogScript PressCancel() {
  return [](QDialog& d) {
    auto* cancel = d.findChild<QPushButton*>("2");
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
  };
}

// The answer of a file dialog: the file chosen under the filter `filter` (1-based).
inline std::optional<FileDialogAnswer> Chose(const fs::path& file, int filter = 1) {
  return FileDialogAnswer{file, filter};
}

// A fixed free space that can also look at the window while a file is written.
class TTestFreeSpace : public TFixedFreeSpace {
 public:
  using TFixedFreeSpace::TFixedFreeSpace;
  std::optional<std::uint64_t> AvailableBytes(const fs::path& directory) override {
    if (During) During();
    return TFixedFreeSpace::AvailableBytes(directory);
  }
  std::function<void()> During;  // called when a save or export asks
};

class FileWindowTest : public WindowTest {
 protected:
  // The window with every handler running and the free space of Space.
  TMainWindow& MakeWindow() {
    Window.reset();
    Modules = MakeFakeModules();
    Window = std::make_unique<TMainWindow>(
        MainWindowEnvironment{Modules, Prompts, Clock, Dir, JournalDir, Space});
    Access::SetCommandHook(*Window, [this](int command) {
      Sent.push_back(command);
      return true;
    });
    return *Window;
  }

  // Unsaved points, as a run leaves them.
  void Record(std::initializer_list<TDataPoint> points) {
    // Told to the experiment's observers, as the tick stores them.
    for (const TDataPoint& p : points) Exp().StorePoint(p);
    Exp().DataModified = true;
    Exp().Untitled = true;
  }

  // Open (102) with `file` chosen in its dialog.
  void OpenFile(const fs::path& file) {
    Prompts.FileAnswers.push_back(FileDialogAnswer{file, 1});
    Window->Dispatch(102);
  }

  std::string Caption() const { return Window->windowTitle().toStdString(); }

  TTestFreeSpace Space{std::uint64_t{1} << 40};
};

}  // namespace filewindow
