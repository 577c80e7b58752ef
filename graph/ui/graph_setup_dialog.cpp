// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/ui/graph_setup_dialog.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "graph/image_canvas.h"
#include "ui/ansi_text.h"
#include "ui/prompts.h"
#include "units/number_text.h"

namespace {

// The graph core, which does not see the templates, numbers the mark type buttons itself.
static_assert(MarkTypeButtons[0].Id == GraphSetupNoMarksId &&
              MarkTypeButtons[1].Id == GraphSetupDotsId &&
              MarkTypeButtons[2].Id == GraphSetupDashLineId &&
              MarkTypeButtons[3].Id == GraphSetupSolidLineId);

// The sample's box of the dialog's picture, in the picture's pixels.
QRect SampleRect() {
  return QRect(SampleBox.Left, SampleBox.Top, SampleBox.Right - SampleBox.Left,
               SampleBox.Bottom - SampleBox.Top);
}

// Shows the sample's box of the dialog's picture, once it has been drawn, at the box's place
// (which moves with the template where the dialog grew for its texts).
class TSampleView : public QWidget {
 public:
  TSampleView(const QImage& picture, const int& draws, QWidget* parent)
      : QWidget(parent), Picture(picture), Draws(draws) {
    setGeometry(SampleRect());
    setAccessibleName("Sample graph");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (Draws == 0) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), Picture, SampleRect());
  }

 private:
  const QImage& Picture;
  const int& Draws;
};

}  // namespace

TGraphSetupDialog::TGraphSetupDialog(const GraphSetupBlock& block, TPrompts& prompts,
                                     QWidget* parent)
    : TTemplateDialog(GraphSetupTemplate, parent),
      Copy(block),
      Result(block),
      Prompts(prompts),
      Picture(size(), QImage::Format_RGB32) {
  Picture.fill(palette().color(QPalette::Window));
  Sample = new TSampleView(Picture, Draws, this);
  Sample->raise();

  SetFieldText(GraphSetupPartitionId, FormatWhole(Copy.AxisPartition.Get()));
  const int selected = MarkTypeButtonOf(Copy.MarkType.Get());
  for (const MarkTypeButton& b : MarkTypeButtons) {
    QRadioButton& radio = Radio(b.Id);
    // The dialog selects the mark type itself on every click; as one exclusive group the
    // four are also a radio group to the keyboard (the arrow keys move and select within
    // it, Tab enters it at the selected one) and to screen readers.
    radio.setAutoExclusive(true);
    radio.setChecked(b.Id == selected);
    connect(&radio, &QRadioButton::clicked, this, [this, id = b.Id] { SelectMarkType(id); });
  }
  // The dialog opens in the group at the mark type selected, where Tab enters it.
  if (selected != 0) Radio(selected).setFocus();
  connect(&Button(GraphSetupLineColorId), &QPushButton::clicked, this,
          [this] { ChooseColor(Copy.LineColor); });
  connect(&Button(GraphSetupMarkColorId), &QPushButton::clicked, this,
          [this] { ChooseColor(Copy.MarkColor); });
  connect(&Button(GraphSetupBackgroundId), &QPushButton::clicked, this,
          [this] { ChooseColor(Copy.BackgroundColor); });
  connect(&Button(OkId), &QPushButton::clicked, this, [this] { Confirm(); });
  connect(&Button(CancelId), &QPushButton::clicked, this, &QDialog::reject);

  FirstDraw = new QTimer(this);
  FirstDraw->setSingleShot(true);
  FirstDraw->setInterval(SampleDelayMs);
  connect(FirstDraw, &QTimer::timeout, this, [this] { DrawPreview(); });
}

void TGraphSetupDialog::showEvent(QShowEvent* event) {
  TTemplateDialog::showEvent(event);
  // The dialog is laid out for its texts now: the sample keeps its place in the template.
  Sample->move(FromTemplatePixels(SampleRect()).topLeft());
  if (!Shown) {
    Shown = true;
    FirstDraw->start();
  }
}

void TGraphSetupDialog::DrawPreview() {
  TImageCanvas canvas(Picture);
  DrawGraphSample(canvas, Copy);
  ++Draws;
  Sample->update();
}

void TGraphSetupDialog::SelectMarkType(int id) {
  for (const MarkTypeButton& b : MarkTypeButtons) {
    Radio(b.Id).setChecked(b.Id == id);
    if (b.Id == id) Copy.MarkType.Set(b.MarkType);
  }
  DrawPreview();
}

void TGraphSetupDialog::ChooseColor(ColorRef& color) {
  CustomColorSet custom = CustomColorsOf(Copy);
  const std::optional<Color> chosen = Prompts.AskColor(this, color.Get(), custom);
  // Custom colours go back into Copy even when no colour was chosen.
  StoreCustomColors(custom, Copy);
  if (chosen) color.Set(*chosen);
  DrawPreview();
}

void TGraphSetupDialog::Confirm() {
  const std::optional<std::int16_t> parts = ReadAxisPartition(FieldText(GraphSetupPartitionId));
  if (!parts) {
    Prompts.AskMessage(this, MessageBoxRequest{"Graph setup", "Invalid value of parts",
                                               MessageIcon::Exclamation, MessageButtons::Ok});
    Edit(GraphSetupPartitionId).setFocus();
    return;
  }
  Copy.AxisPartition.Set(*parts);
  Result = Copy;
  accept();
}

GraphSetupBlock EditGraphSetup(const GraphSetupBlock& block, TPrompts& prompts, QWidget* parent) {
  TGraphSetupDialog dialog(block, prompts, parent);
  prompts.RunDialog(dialog);
  return dialog.Transfer();
}
