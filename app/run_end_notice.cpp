// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/run_end_notice.h"

#include <QLabel>
#include <QWidget>

#include "acquisition/run_control.h"
#include "ui/ansi_text.h"

// Shows in a label why a run ended by itself. TickDone reads the end that run control reports, so
// it must come after the tick; the text then stays until Hide.
TRunEndNotice::TRunEndNotice(const TRunControl& run, QWidget& client, const QLabel& figures)
    : Run(run), Notice(new QLabel(&client)) {
  Notice->setObjectName(QStringLiteral("run end"));
  Notice->setTextFormat(Qt::PlainText);
  Notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Notice->setAutoFillBackground(false);
  Notice->setAccessibleName(QStringLiteral("Why the run stopped"));
  // Copied once: the notice does not follow `figures` if that label moves later.
  Notice->setGeometry(figures.geometry());
  Notice->hide();
}

void TRunEndNotice::TickDone() {
  const std::optional<RunEnd>& end = Run.EndedByItself();
  if (!end) return;
  Notice->setText(FromAnsi(RunEndText(*end)));
  Notice->show();
}

void TRunEndNotice::Hide() { Notice->hide(); }
