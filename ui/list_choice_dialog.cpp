// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "ui/list_choice_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "ui/ansi_text.h"
#include "ui/text_fit.h"

namespace {

// Rows shown without scrolling when there are that many.
constexpr int VisibleRows = 12;

}  // namespace

// Builds the box from its own copy of the request, which the handlers go on reading after
// construction. Button clicks, double clicks and Escape all end in storing an answer and closing;
// the caller reads that answer once the box has closed. Selection changes run back through the
// button states, so a button's index must mean the same in the request and in the widget list.
TListChoiceDialog::TListChoiceDialog(const ListChoiceRequest& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(FromAnsi(request.Caption));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(FromAnsi(request.Text), this);
  text->setWordWrap(true);
  // Keeps markup characters in the text literal; the label would otherwise guess whether it holds
  // rich text.
  text->setTextFormat(Qt::PlainText);
  layout->addWidget(text);

  Rows = new QTreeWidget(this);
  Rows->setObjectName("list");
  Rows->setAccessibleName(FromAnsi(request.ListName));
  Rows->setAccessibleDescription(FromAnsi(request.Text));
  Rows->setRootIsDecorated(false);
  Rows->setUniformRowHeights(true);
  Rows->setAllColumnsShowFocus(true);
  Rows->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
  QStringList columns;
  for (const std::string& column : request.Columns) columns << FromAnsi(column);
  Rows->setHeaderLabels(columns);
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(request.Rows.size()));
  for (const std::vector<std::string>& row : request.Rows) {
    QStringList texts;
    for (const std::string& cell : row) texts << FromAnsi(cell);
    items << new QTreeWidgetItem(texts);
  }
  // Items go in as one batch in request order, so an item's top-level index is the row number the
  // answer reports.
  Rows->addTopLevelItems(items);
  for (int c = 0; c < Rows->columnCount(); ++c) Rows->resizeColumnToContents(c);
  text->setBuddy(Rows);
  layout->addWidget(Rows, 1);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (std::size_t i = 0; i < request.Buttons.size(); ++i) {
    auto* button = new QPushButton(FromAnsi(request.Buttons[i].Label), this);
    button->setObjectName("button" + QString::number(i));
    const int index = static_cast<int>(i);
    connect(button, &QPushButton::clicked, this, [this, index] { Press(index); });
    row->addWidget(button);
    Buttons.push_back(button);
  }
  layout->addLayout(row);
  KeepCaptionWhole(*this);
  if (request.DefaultButton >= 0 && request.DefaultButton < static_cast<int>(Buttons.size())) {
    Buttons[static_cast<std::size_t>(request.DefaultButton)]->setDefault(true);
  }

  connect(Rows, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(Rows, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // A double click with Ctrl may leave other rows selected. Reducing the selection to this row
    // also updates the buttons at once, so the enabled test below judges this row alone.
    Rows->clearSelection();
    item->setSelected(true);
    const int index = Request.DefaultButton;
    if (index >= 0 && index < static_cast<int>(Buttons.size()) &&
        Buttons[static_cast<std::size_t>(index)]->isEnabled()) {
      Press(index);
    }
  });
  // Selected of -1, or past the last row, leaves the list without an initial selection.
  if (request.Selected >= 0 && request.Selected < Rows->topLevelItemCount()) {
    QTreeWidgetItem* first = Rows->topLevelItem(request.Selected);
    Rows->setCurrentItem(first);
    Rows->scrollToItem(first);
  }
  // Needed even when no row was selected above, since then no selection signal has set the button
  // states.
  UpdateButtons();
  Rows->setFocus();

  // Wide enough for the columns, high enough for a dozen rows.
  int width = 0;
  for (int c = 0; c < Rows->columnCount(); ++c) width += Rows->columnWidth(c);
  // An empty list has no row to measure and gives -1, so the font height stands in.
  const int rowHeight = std::max(Rows->sizeHintForRow(0), fontMetrics().height());
  // 1 row reserves room for 3, 8 rows for 8, and 5000 rows for 12.
  const int shown = std::clamp(Rows->topLevelItemCount(), 3, VisibleRows);
  Rows->setMinimumSize(
      width + 2 * Rows->frameWidth() + 24,
      Rows->header()->sizeHint().height() + shown * rowHeight + 2 * Rows->frameWidth() + 4);
}

// A valid escape button goes through Press, which ends in done() and so does not come back here.
// Otherwise the answer carries -1 with the current selection.
void TListChoiceDialog::reject() {
  if (Request.EscapeButton >= 0 && Request.EscapeButton < static_cast<int>(Buttons.size())) {
    Press(Request.EscapeButton);
    return;
  }
  Chosen = ListChoiceAnswer{-1, SelectedRows()};
  QDialog::reject();
}

// The answer is stored before done() ends the modal loop. The escape button gives Rejected even
// when clicked with the mouse.
void TListChoiceDialog::Press(int index) {
  Chosen = ListChoiceAnswer{index, SelectedRows()};
  done(index == Request.EscapeButton ? QDialog::Rejected : QDialog::Accepted);
}

// With two rows selected, buttons needing Nothing or Some are enabled and those needing One are
// disabled.
void TListChoiceDialog::UpdateButtons() {
  const std::size_t selected = static_cast<std::size_t>(Rows->selectedItems().size());
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    bool enabled = true;
    switch (Request.Buttons[i].Selection) {
      case ListChoiceButton::Needs::Nothing:
        break;
      case ListChoiceButton::Needs::One:
        enabled = selected == 1;
        break;
      case ListChoiceButton::Needs::Some:
        enabled = selected >= 1;
        break;
    }
    Buttons[i]->setEnabled(enabled);
  }
}

// Walks the list from the top, so selecting row 5 and then row 2 still gives {2, 5}.
std::vector<int> TListChoiceDialog::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < Rows->topLevelItemCount(); ++i) {
    if (Rows->topLevelItem(i)->isSelected()) rows.push_back(i);
  }
  return rows;
}
