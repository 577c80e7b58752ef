// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/module_test_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <string>

#include "drivers/modules.h"
#include "ui/text_fit.h"

namespace {

// The order is tied to the fixed indexes in Refresh: 0 Kapmod, 1 Voltan, 2 Ticklib; reorder both
// together.
constexpr const char* RowLabels[3] = {"KAPMOD module:", "VOLTAN module:", "Timer module:"};

// The drivers hand over UTF-8 (plain ASCII in practice); shown as it comes.
QString ModuleText(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString StateText(bool ready) { return ready ? QStringLiteral("OK") : QStringLiteral("not ready"); }

}  // namespace

// An identification field: a driver may send up to 255 characters (model, serial number,
// range), a word as long as that among them. The text wraps within the field's width, at
// spaces where it can and anywhere else where it must, so that it is shown whole in as many
// lines as it needs; its tooltip holds it too.
class TIdentificationText : public QLabel {
 public:
  static constexpr int LeastWidth = 320;

  explicit TIdentificationText(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  void Show(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    setToolTip(text);
    updateGeometry();
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    const QMargins m = contentsMargins();
    return LinesHeight(width - m.left() - m.right()) + m.top() + m.bottom();
  }
  QSize minimumSizeHint() const override { return QSize(LeastWidth, heightForWidth(LeastWidth)); }
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect();
    QTextLayout lines(text(), font());
    Wrap(lines, room.width());
    lines.draw(&painter, room.topLeft());
  }

 private:
  // Lays `lines` out in `width` pixels; returns their height.
  static double Wrap(QTextLayout& lines, int width) {
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lines.setTextOption(option);
    double height = 0;
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
      line.setLineWidth(std::max(1, width));
      line.setPosition(QPointF(0, height));
      height += line.height();
    }
    lines.endLayout();
    return height;
  }

  int LinesHeight(int width) const {
    if (text().isEmpty()) return fontMetrics().height();
    QTextLayout lines(text(), font());
    return static_cast<int>(std::ceil(Wrap(lines, width)));
  }
};

TModuleTestDialog::TModuleTestDialog(ModuleSet& modules, QWidget* parent)
    : QDialog(parent), Modules(modules) {
  setObjectName("DEVICE_TEST_2");
  setWindowTitle("Test of modules");
  auto* grid = new QGridLayout(this);
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(new QLabel(RowLabels[row], this), row, 0);
    // Empty until the first timer message.
    Info[row] = new TIdentificationText(this);
    Info[row]->setObjectName(QString::number(101 + 2 * row));
    grid->addWidget(Info[row], row, 1);
    State[row] = new QLabel(this);
    State[row]->setObjectName(QString::number(102 + 2 * row));
    State[row]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    State[row]->setMinimumWidth(80);
    grid->addWidget(State[row], row, 2);
  }
  Ok = new QPushButton("OK", this);
  Ok->setObjectName("1");
  Ok->setDefault(true);
  grid->addWidget(Ok, 3, 0, 1, 3, Qt::AlignHCenter);
  KeepCaptionWhole(*this);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);

  Timer = new QTimer(this);
  Timer->setObjectName("refresh");
  Timer->setInterval(RefreshMs);
  // A coarse timer may come up to 5 % late; a converter that answers again is to be shown
  // within the interval.
  Timer->setTimerType(Qt::PreciseTimer);
  connect(Timer, &QTimer::timeout, this, &TModuleTestDialog::Refresh);
}

void TModuleTestDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events can repeat while the timer runs, and start() would then begin the interval anew
  // and delay the next refresh.
  if (!Timer->isActive()) Timer->start();
}

void TModuleTestDialog::hideEvent(QHideEvent* event) {
  Timer->stop();
  QDialog::hideEvent(event);
}

void TModuleTestDialog::Refresh() {
  Info[0]->Show(ModuleText(Modules.Kapmod->KapmodInfo()));
  State[0]->setText(StateText(Modules.Kapmod->KapmodReady()));
  Info[1]->Show(ModuleText(Modules.Voltan->VoltanInfo()));
  State[1]->setText(StateText(Modules.Voltan->VoltanReady()));
  Info[2]->Show(ModuleText(Modules.Ticklib->TicklibInfo()));
  State[2]->setText(StateText(Modules.Ticklib->TicklibReady()));
  // Wrapped identifications may need more lines than the dialog has room for.
  layout()->activate();
  const int height = layout()->totalHeightForWidth(width());
  if (height > this->height()) resize(width(), height);
}
