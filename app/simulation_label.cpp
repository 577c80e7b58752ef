// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/simulation_label.h"

#include <QFile>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include "drivers/modules.h"
#include "resources/control_layout.h"

namespace {

// Inside the strip that the graph frame paints at (540, 22)-(1300, 47), clear of its
// outline and of the buttons.
constexpr int LabelX = 548;
constexpr int LabelMargin = 2;

QString Native(const std::string& text) {
  // The texts name directories: bytes in the system's file name encoding.
  return QFile::decodeName(QByteArray::fromStdString(text));
}

}  // namespace

QString SimulationToolTip(const ModuleSet& modules) {
  return Native(modules.SimulatedBecause.empty() ? modules.Origin : modules.SimulatedBecause);
}

QLabel* MakeSimulationLabel(QWidget& client, const ModuleSet& modules) {
  auto* label = new QLabel(QString::fromLatin1(SimulationLabelText), &client);
  label->setObjectName(QStringLiteral("simulation"));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  // No background of its own: the strip's button face shows through.
  label->setAutoFillBackground(false);
  const int height = ButtonHeight - 2 * LabelMargin;
  label->setGeometry(LabelX, ButtonY + LabelMargin, label->sizeHint().width(), height);
  label->setToolTip(SimulationToolTip(modules));
  label->setAccessibleDescription(label->toolTip());
  label->setVisible(modules.Simulated);
  return label;
}
