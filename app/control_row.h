// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The controls of the main window's top rows, built from the control layout resource on
// the client widget: five black frames, the five status fields 901..905 and the nine push
// buttons, in that creation order. Positions are logical pixels, scaled by the toolkit.
//
// Every control is at least as wide as the layout makes it and as its whole text needs at
// the font in use: a status field as its longest texts (status_field_texts.h), a button as
// its caption. A field whose text is wider still widens for it; the fields and frames to its
// right move along. The last field, 905, takes the rest of the row up to the window's edge
// and ends a text it has no room for with "…", the whole text its tooltip. The row follows
// every change of the font and of the client's width.

#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "resources/control_layout.h"

class QFrame;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

class TControlRow {
 public:
  // Creates the controls as children of `client` (which owns them); `pressed` gets the
  // command number of every button the user presses.
  TControlRow(QWidget& client, std::function<void(int command)> pressed);
  ~TControlRow();
  TControlRow(const TControlRow&) = delete;
  TControlRow& operator=(const TControlRow&) = delete;

  // The status field's text, replaced as a whole; shown as plain text. Unknown ids are
  // ignored (SetText) or read as empty (Text). Text gives the whole text as set, also
  // while the field shows it ended with "…".
  void SetText(int id, const QString& text);
  QString Text(int id) const;

  QLabel* StatusField(int id) const;       // nullptr for an unknown id
  QPushButton* Button(int command) const;  // nullptr when no button sends the command
  QFrame* Frame(int index) const;          // 0..StatusFrameCount - 1, creation order

  // The part of the client area the rows need for every button and status field to be
  // whole: to the right edge of the farthest of them (field 905 at the width of its longest
  // texts, with its margin on the right), down to the buttons' lower edge.
  QSize Extent() const;
  // Called with the new Extent whenever it changes (a field widened or narrowed again for
  // its text, another font).
  std::function<void(QSize extent)> ExtentChanged;

 private:
  struct Field {
    int Id;
    QLabel* Label;
    QString Text;   // as set
    int Least = 0;  // the width of its longest texts, at least the layout's
  };

  // The widths of the longest texts at the current font, then the layout.
  void Measure();
  // Places the fields, their frames and the buttons for the texts they show now.
  void Layout();

  QWidget& Client;
  QFrame* Frames[StatusFrameCount] = {};
  Field Fields[StatusFieldCount] = {};
  std::map<int, QPushButton*> Buttons;
  std::unique_ptr<QObject> Watcher;  // tells of font and size changes of the client
  QSize LastExtent;
};
