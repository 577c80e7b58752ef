#pragma once
// The dialog "PAGE_SETUP" (caption "Page setup"): the size of the printed frame and the
// margins in centimetres (edit boxes 101 width, 102 height, 103 left, 104 top, shown with one
// decimal), the print font (button 105 "&Select font", the font dialog), the colour of the
// texts (button 107 "&Text color": the toolkit's font dialog has no colour, so the colour
// the old font dialog offered has a button of its own) and of the curve (button 106
// "&Line color"), OK (1) and Cancel (2).
//
// The dialog works on its own copy of the page setup block; only OK hands it back, with the
// frame sizes below 1 cm ignored and unreadable margins taken as 0. Cancel (the button,
// Escape, closing) keeps the block as it was, a font or colour chosen meanwhile included.
// Each colour dialog opens with 16 custom colours that are all white, made afresh for every
// opening and dropped afterwards.
//
// The controls carry their numbers as object names ("101", "105", "1"...), for scripts and
// tests that find them by name.

#include <QDialog>

#include "printing/page_setup.h"

class QLineEdit;
class QPushButton;
class QWidget;
class TPrompts;

class TPageSetupDialog : public QDialog {
 public:
  // Size of the dialog in dialog units, and the pixels a unit takes here.
  static constexpr int WidthUnits = 137;
  static constexpr int HeightUnits = 101;
  static constexpr int PixelsPerUnit = 2;

  // block: the block to start from. prompts: answers the font and colour dialogs; it and
  // the parent (may be null, owns nothing of the dialog) must outlive the dialog.
  TPageSetupDialog(const PageSetupBlock& block, TPrompts& prompts, QWidget* parent = nullptr);

  // The working copy: the block as it came in, with the fonts and colours chosen so far;
  // after OK also the four numbers taken.
  const PageSetupBlock& Block() const { return Working; }

  QLineEdit& Edit(int id) const;      // 101..104
  QPushButton& Button(int id) const;  // 105, 106, 107, 1, 2

 private:
  void ChooseFont();
  void ChooseTextColor();
  void ChooseLineColor();
  void TakeFields();

  TPrompts& Prompts;
  PageSetupBlock Working;
};

// Runs the dialog on the page setup block of `options` through `prompts`, over `parent`;
// the block changes only when the dialog is closed with OK. Nothing else changes, the
// screen graph included.
void EditPageSetup(OptionsRecord& options, QWidget* parent, TPrompts& prompts);
