#include "printing/ui/page_setup_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <array>
#include <cstdlib>

#include "app/ansi_text.h"
#include "app/prompts.h"
#include "graph/canvas.h"
#include "printing/print_font.h"

namespace {

constexpr int P = TPageSetupDialog::PixelsPerUnit;

QRect Place(int x, int y, int width, int height) {
  return QRect(x * P, y * P, width * P, height * P);
}

// A colour dialog of the page setup: its custom colours all white, each time anew.
std::optional<Color> AskPageColor(TPrompts& prompts, QWidget* owner, Color initial) {
  std::array<Color, 16> custom;
  custom.fill(0x00FFFFFF);
  return prompts.AskColor(owner, initial, custom);
}

constexpr int EditIds[PageSetupFieldCount] = {101, 102, 103, 104};

}  // namespace

TPageSetupDialog::TPageSetupDialog(const PageSetupBlock& block, TPrompts& prompts, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Working(block) {
  setWindowTitle("Page setup");
  setFixedSize(WidthUnits * P, HeightUnits * P);
  if (parent) move(parent->mapToGlobal(QPoint(17 * P, 23 * P)));

  // The two frames lie behind the controls.
  for (const QRect& r : {Place(6, 6, 67, 43), Place(6, 53, 67, 42)}) {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(r);
  }
  const auto label = [this](const char* text, QRect place) {
    auto* l = new QLabel(text, this);
    l->setGeometry(place);
    return l;
  };
  const auto edit = [this](int id, QRect place, QLabel* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    e->setGeometry(place);
    name->setBuddy(e);
    e->setAccessibleName(name->text());
    return e;
  };
  const auto button = [this](int id, const char* text, QRect place) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
  };

  label("Size of frame [cm]:", Place(9, 8, 61, 8));
  QLineEdit* width = edit(101, Place(39, 19, 24, 12), label("width", Place(11, 21, 18, 8)));
  QLineEdit* height = edit(102, Place(39, 32, 24, 12), label("height", Place(10, 34, 21, 8)));
  label("Margins [cm]:", Place(10, 55, 45, 8));
  QLineEdit* left = edit(103, Place(39, 67, 24, 12), label("left", Place(11, 70, 14, 8)));
  QLineEdit* top = edit(104, Place(39, 80, 24, 12), label("top", Place(11, 82, 13, 8)));
  // The text colour's button comes between the two of the old dialog, which move up.
  QPushButton* font = button(105, "&Select font", Place(83, 8, 47, 14));
  QPushButton* textColor = button(107, "&Text color", Place(83, 25, 47, 14));
  QPushButton* lineColor = button(106, "&Line color", Place(83, 42, 47, 14));
  QPushButton* ok = button(1, "&OK", Place(83, 63, 47, 14));
  QPushButton* cancel = button(2, "&Cancel", Place(83, 81, 47, 14));
  ok->setDefault(true);

  const PageSetupTexts texts = PageSetupFieldTexts(Working);
  QLineEdit* edits[] = {width, height, left, top};
  for (int i = 0; i < PageSetupFieldCount; ++i) edits[i]->setText(FromAnsi(texts[i]));
  width->setFocus();

  connect(font, &QPushButton::clicked, this, [this] { ChooseFont(); });
  connect(textColor, &QPushButton::clicked, this, [this] { ChooseTextColor(); });
  connect(lineColor, &QPushButton::clicked, this, [this] { ChooseLineColor(); });
  connect(ok, &QPushButton::clicked, this, [this] {
    TakeFields();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit& TPageSetupDialog::Edit(int id) const {
  auto* e = findChild<QLineEdit*>(QString::number(id), Qt::FindDirectChildrenOnly);
  if (!e) std::abort();
  return *e;
}

QPushButton& TPageSetupDialog::Button(int id) const {
  auto* b = findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
  if (!b) std::abort();
  return *b;
}

void TPageSetupDialog::ChooseFont() {
  const std::optional<QFont> chosen = Prompts.AskFont(this, DialogFontOf(Working.PrintFont));
  if (chosen) SetDialogFont(Working.PrintFont, *chosen);
}

void TPageSetupDialog::ChooseTextColor() {
  if (const auto c = AskPageColor(Prompts, this, Working.FontColor.Get()))
    Working.FontColor.Set(*c);
}

void TPageSetupDialog::ChooseLineColor() {
  if (const auto c = AskPageColor(Prompts, this, Working.PrintLineColor.Get()))
    Working.PrintLineColor.Set(*c);
}

void TPageSetupDialog::TakeFields() {
  PageSetupTexts texts;
  for (int i = 0; i < PageSetupFieldCount; ++i) texts[i] = ToAnsi(Edit(EditIds[i]).text());
  ApplyPageSetupTexts(Working, texts);
}

void EditPageSetup(OptionsRecord& options, QWidget* parent, TPrompts& prompts) {
  // The transfer: the dialog starts from a copy, and only OK copies its result back.
  TPageSetupDialog dialog(PageSetupOf(options), prompts, parent);
  if (prompts.RunDialog(dialog) == QDialog::Accepted) SetPageSetup(options, dialog.Block());
}
