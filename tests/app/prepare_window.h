// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The window on the simulated modules for the commands that prepare a measurement: the
// measuring parameters and description dialogs, the calibration and the graph setup. Helpers
// to send a command as its menu item does, to script the next dialog of a type, and to tell
// whether the graph was drawn again.

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>

#include "app/main_menu.h"
#include "app/window_graph.h"
#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "run_sim_window.h"

class PrepareWindowTest : public SimWindowTest {
 protected:
  // The command as its menu item sends it.
  void Choose(int command) {
    QAction* item = Menu().Item(command);
    ASSERT_NE(nullptr, item) << command;
    item->trigger();
  }

  // Queues what the user does in the next dialog, which must be a D.
  template <typename D>
  void InDialog(std::function<void(D&)> script) {
    Prompts.DialogScripts.push_back([script](QDialog& dialog) {
      D* typed = dynamic_cast<D*>(&dialog);
      ASSERT_NE(nullptr, typed) << "another dialog opened: " << dialog.windowTitle().toStdString();
      script(*typed);
    });
  }

  // Inverts a patch inside the plot area of the back buffer, as no drawing of the program
  // would; only a repaint of the whole graph takes it away again.
  void Smudge() {
    const CanvasRect plot = Graph().View().PlotRect();
    const int x = (plot.Left + plot.Right) / 2;
    const int y = (plot.Top + plot.Bottom) / 2;
    Graph().ClientCanvas()->InvertRect({x, y, x + 6, y + 6});
  }
  bool Smudged(const QImage& clean) const { return Graph().BackBuffer() != clean; }
};

// Selects the whole field and types `text` over it, as a user does.
inline void Retype(QLineEdit& edit, const std::string& text) {
  edit.selectAll();
  QTest::keyClicks(&edit, QString::fromLatin1(text.c_str()));
}
