// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/ui/membrane_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "ui/ansi_text.h"
#include "ui/prompts.h"
#include "units/number_text.h"

namespace {

// Builds the membrane dialog and turns its texts back into parameters. The constructor fills the
// fields from the parameters it is given, which Result holds from the start. On OK, accept has
// Read parse and check the texts into a copy, and only a copy without a problem replaces Result.
// Read and accept both reach the edits through Field, so a problem found for a field leads back to
// the edit its text came from.
QLineEdit* NumberField(QWidget& parent, const char* name, const std::string& text) {
  auto* field = new QLineEdit(FromAnsi(text), &parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setMaxLength(20);
  return field;
}

QLabel* LabelFor(QWidget& parent, const char* text, QWidget& buddy) {
  auto* label = new QLabel(FromAnsi(text), &parent);
  label->setBuddy(&buddy);
  return label;
}

}  // namespace

TMembraneDialog::TMembraneDialog(const MembraneParameters& parameters, TPrompts& prompts,
                                 QWidget* parent)
    : QDialog(parent), Result(parameters), Prompts(prompts) {
  setWindowTitle(QStringLiteral("Membrane"));
  const MembraneAperture& a = parameters.Aperture;
  const MembraneDetection& d = parameters.Detection;

  Kind = new QComboBox(this);
  Kind->setObjectName(QStringLiteral("aperture kind"));
  // The order of the two entries is fixed: index 0 is the diameter and index 1 the area, both in
  // the selection set below and in Read.
  Kind->addItem(FromAnsi("Diameter (\xB5m)"));
  Kind->addItem(FromAnsi("Area (mm\xB2)"));
  Kind->setCurrentIndex(a.How == MembraneAperture::Given::Area ? 1 : 0);
  // An unknown aperture opens as an empty text, which lets the placeholder show and which Read
  // turns back into an unknown aperture.
  Aperture = NumberField(*this, "aperture", a.Known() ? FormatShortest(a.Value) : "");
  Aperture->setPlaceholderText(QStringLiteral("unknown"));
  Permittivity = NumberField(*this, "permittivity", FormatShortest(parameters.Permittivity));
  Window = NumberField(*this, "plateau window", FormatShortest(d.PlateauWindowSeconds));
  Limit = NumberField(*this, "plateau limit", FormatShortest(d.PlateauLimitPercentPerMinute));
  Drop = NumberField(*this, "rupture drop", FormatShortest(d.RuptureDropPercent));

  auto* form = new QFormLayout;
  form->addRow(LabelFor(*this, "Aperture &given as:", *Kind), Kind);
  form->addRow(LabelFor(*this, "&Aperture (blank: unknown):", *Aperture), Aperture);
  form->addRow(LabelFor(*this, "&Relative permittivity of the core:", *Permittivity), Permittivity);
  form->addRow(LabelFor(*this, "Plateau &window (s):", *Window), Window);
  form->addRow(LabelFor(*this, "Plateau &limit (% of the value per minute):", *Limit), Limit);
  form->addRow(LabelFor(*this, "Rupture &drop (% from one point to the next):", *Drop), Drop);

  auto* note = new QLabel(
      FromAnsi("The area is the aperture's: the bilayer spans less (the annulus is part of "
               "it), so the specific capacitance shown is a lower bound and the thickness an "
               "upper bound."),
      this);
  note->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so OK runs the override with its checks; reject is not overridden and
  // leaves Result alone.
  connect(buttons, &QDialogButtonBox::accepted, this, &TMembraneDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TMembraneDialog::reject);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(buttons);
  Aperture->setFocus(Qt::OtherFocusReason);
}

// Both aperture kinds share one edit, since the list decides how its number is meant. The rupture
// drop leaves the switch by break, so the function has a reference to return on every path.
QLineEdit& TMembraneDialog::Field(MembraneField field) const {
  switch (field) {
    case MembraneField::ApertureDiameter:
    case MembraneField::ApertureArea:
      return *Aperture;
    case MembraneField::Permittivity:
      return *Permittivity;
    case MembraneField::PlateauWindow:
      return *Window;
    case MembraneField::PlateauLimit:
      return *Limit;
    case MembraneField::RuptureDrop:
      break;
  }
  return *Drop;
}

// Checks the fields from top to bottom and stops at the first problem. By then the fields before
// it are already written to `into`, so a caller must drop `into` when a problem comes back.
std::optional<MembraneParameterProblem> TMembraneDialog::Read(MembraneParameters& into) const {
  const bool area = Kind->currentIndex() == 1;
  const MembraneField apertureField =
      area ? MembraneField::ApertureArea : MembraneField::ApertureDiameter;
  // A text that is no number is out of every range: the range's message says what to type.
  auto value = [this](MembraneField field, double& out) -> std::optional<MembraneParameterProblem> {
    const std::optional<double> read = ReadRealText(ToAnsi(Field(field).text().trimmed()));
    const double v = read ? *read : std::numeric_limits<double>::quiet_NaN();
    // The check comes before the store, so neither the NaN of an unreadable text nor a refused
    // number gets into `out`.
    if (std::optional<std::string> problem = MembraneFieldProblem(field, v)) {
      return MembraneParameterProblem{field, std::move(*problem)};
    }
    out = v;
    return std::nullopt;
  };
  // Only the aperture may be blank; the other fields put a blank text through the number check
  // like any other text.
  if (Aperture->text().trimmed().isEmpty()) {
    into.Aperture = {};
  } else {
    double v = 0;
    if (auto problem = value(apertureField, v)) return problem;
    // Changing the list converts nothing: 150 typed as a diameter is checked and stored as 150
    // square millimetres once the area is chosen.
    into.Aperture = area ? MembraneAperture::Area(v) : MembraneAperture::Diameter(v);
  }
  if (auto problem = value(MembraneField::Permittivity, into.Permittivity)) return problem;
  MembraneDetection& d = into.Detection;
  if (auto problem = value(MembraneField::PlateauWindow, d.PlateauWindowSeconds)) return problem;
  if (auto problem = value(MembraneField::PlateauLimit, d.PlateauLimitPercentPerMinute)) {
    return problem;
  }
  if (auto problem = value(MembraneField::RuptureDrop, d.RuptureDropPercent)) return problem;
  return std::nullopt;
}

void TMembraneDialog::accept() {
  // With a bad plateau limit, say, this copy already has the new aperture, permittivity and
  // window, while Result still has the old ones.
  MembraneParameters read = Result;
  if (const std::optional<MembraneParameterProblem> problem = Read(read)) {
    Prompts.AskMessage(this, MessageBoxRequest{"Kestrom", problem->Message,
                                               MessageIcon::Exclamation, MessageButtons::Ok});
    QLineEdit& field = Field(problem->Field);
    field.setFocus(Qt::OtherFocusReason);
    // With the whole text selected, typing replaces the refused value.
    field.selectAll();
    return;
  }
  // Result is set before the base class closes the dialog, so code that reacts to the closing
  // already reads the new values from Parameters().
  Result = read;
  QDialog::accept();
}
