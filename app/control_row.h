#pragma once
// The controls of the main window's top rows, built from the control layout resource on
// the client widget: five black frames, the five status fields 901..905 and the nine push
// buttons, in that creation order. Positions are logical pixels, scaled by the toolkit.

#include <QString>
#include <functional>
#include <map>

#include "resources/control_layout.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class TControlRow {
 public:
  // Creates the controls as children of `client` (which owns them); `pressed` gets the
  // command number of every button the user presses.
  TControlRow(QWidget& client, std::function<void(int command)> pressed);

  // The status field's text, replaced as a whole; shown as plain text. Unknown ids are
  // ignored (SetText) or read as empty (Text).
  void SetText(int id, const QString& text);
  QString Text(int id) const;

  QLabel* StatusField(int id) const;       // nullptr for an unknown id
  QPushButton* Button(int command) const;  // nullptr when no button sends the command
  QFrame* Frame(int index) const;          // 0..StatusFrameCount - 1, creation order

 private:
  QFrame* Frames[StatusFrameCount] = {};
  std::map<int, QLabel*> Fields;
  std::map<int, QPushButton*> Buttons;
};
