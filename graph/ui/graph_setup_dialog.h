// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "GRAPH_SETUP" (caption "Graph setup"): the mark type (radio buttons 103 "none",
// 104 "dots", 105 "dash line", 106 "solid line", which the dialog checks itself; one radio
// group, entered at the selected one, the arrow keys moving and selecting in it), the axis
// partition (edit 101, at most 20 characters), the colour buttons 107 "&Line", 108 "&Mark"
// and 109 "&Background", Cancel (2) and OK (1, the default button), and a sample graph that
// follows every change.
//
// The dialog edits a working copy of the graph block; only OK hands it back (Transfer()), so
// Cancel keeps the block as it was, colours and custom colours chosen meanwhile included.
// The sample is drawn 500 ms after the dialog is first shown (a one-shot timer, so that it is
// drawn when the dialog is on the screen), after every mark type and after every colour dialog,
// onto a picture of the dialog's client area of which the sample's box is shown.

#include <QImage>

#include "graph/graph_setup_block.h"
#include "ui/template_dialog.h"

class QTimer;
class TPrompts;

class TGraphSetupDialog : public TTemplateDialog {
 public:
  static constexpr int SampleDelayMs = 500;

  // block: the graph block of the options, copied. The prompts show the colour dialogs and
  // the message of an invalid partition; they and the parent must outlive the dialog.
  TGraphSetupDialog(const GraphSetupBlock& block, TPrompts& prompts, QWidget* parent = nullptr);

  // The block to store: the working copy as OK took it, else the block given.
  const GraphSetupBlock& Transfer() const { return Result; }
  const GraphSetupBlock& Working() const { return Copy; }

  // Draws the sample graph from the working copy.
  void DrawPreview();
  // The dialog's client pixels the sample is drawn on (the dialog's size), and how often it
  // has been drawn; the timer that draws it first.
  const QImage& SamplePicture() const { return Picture; }
  int SampleDraws() const { return Draws; }
  const QTimer& SampleTimer() const { return *FirstDraw; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SelectMarkType(int id);
  void ChooseColor(ColorRef& color);
  void Confirm();

  GraphSetupBlock Copy;
  GraphSetupBlock Result;
  TPrompts& Prompts;
  QImage Picture;
  QWidget* Sample;
  QTimer* FirstDraw;
  int Draws = 0;
  bool Shown = false;
};

// Runs the graph setup dialog over `parent` on `block` and returns the block to store (the
// given one after Cancel). The caller rebuilds the data pen and repaints whatever it returns.
GraphSetupBlock EditGraphSetup(const GraphSetupBlock& block, TPrompts& prompts, QWidget* parent);
