/*
 * Lays out a three-row grid of labels and fills it by polling the modules. The constructor only
 * builds the widgets; showing the dialog starts the timer, each timeout runs Refresh, which
 * overwrites the labels through the held module reference, and hiding stops the polling.
 */
#include "app/module_test_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "drivers/modules.h"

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

TModuleTestDialog::TModuleTestDialog(ModuleSet& modules, QWidget* parent)
    : QDialog(parent), Modules(modules) {
  setObjectName("DEVICE_TEST_2");
  setWindowTitle("Test of modules");
  auto* grid = new QGridLayout(this);
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(new QLabel(RowLabels[row], this), row, 0);
    // Empty until the first timer message.
    Info[row] = new QLabel(this);
    // Info fields get odd numbers and state fields even ones: row 0 gives 101 and 102, row 2 gives
    // 105 and 106.
    Info[row]->setObjectName(QString::number(101 + 2 * row));
    Info[row]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Info[row]->setMinimumWidth(320);
    Info[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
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

// Dereferences all three module pointers, so each must be set whenever the timer fires. The calls
// run on the UI thread, which waits for each answer.
void TModuleTestDialog::Refresh() {
  Info[0]->setText(ModuleText(Modules.Kapmod->KapmodInfo()));
  State[0]->setText(StateText(Modules.Kapmod->KapmodReady()));
  Info[1]->setText(ModuleText(Modules.Voltan->VoltanInfo()));
  State[1]->setText(StateText(Modules.Voltan->VoltanReady()));
  Info[2]->setText(ModuleText(Modules.Ticklib->TicklibInfo()));
  State[2]->setText(StateText(Modules.Ticklib->TicklibReady()));
}
